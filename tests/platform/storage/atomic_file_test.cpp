/*
 * Checks AtomicFile against real files: whole-file replacement through a temporary file and a
 * rename, size-limited reads with a separate status for each outcome, and moving a damaged file
 * out of the way. Failures are reported through return values, and where a test asks for it, a
 * problem text gives the reason. The folder listing is compared too, to catch leftover temporary
 * files.
 */
#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_data_folder.h"

namespace {

using platform::AtomicFile;
using platform::FileReadStatus;

class AtomicFileTest : public testsupport::TempDataFolder {};

TEST_F(AtomicFileTest, WriteReplacesWholeFileAndLeavesNoTemporaryFile) {
    std::string path = PathOf("record");
    ASSERT_TRUE(AtomicFile::Write(path, "a much longer first content"));
    // The second content is shorter on purpose: overwriting in place without truncating would
    // leave the tail of the first.
    ASSERT_TRUE(AtomicFile::Write(path, "short"));
    EXPECT_EQ(ReadText(path), "short");
    EXPECT_EQ(Entries(), std::set<std::string>{"record"});
}

TEST_F(AtomicFileTest, WriteCreatesMissingFolders) {
    std::string path = PathOf("a/b/record");
    ASSERT_TRUE(AtomicFile::Write(path, "x"));
    EXPECT_EQ(ReadText(path), "x");
}

TEST_F(AtomicFileTest, FailedWriteKeepsOldContentAndRemovesItsTemporaryFile) {
    // A folder in the way: the final rename fails after the temporary file was written.
    std::filesystem::create_directory(PathOf("busy"));
    WriteText(PathOf("busy/inside"), "old");
    std::string problem;
    EXPECT_FALSE(AtomicFile::Write(PathOf("busy"), "new", &problem));
    EXPECT_NE(problem.find("rename"), std::string::npos) << problem;
    EXPECT_EQ(ReadText(PathOf("busy/inside")), "old");
    // Entries names only the top level here, so a temporary file left next to the folder would
    // show up.
    EXPECT_EQ(Entries(), std::set<std::string>{"busy"});
}

TEST_F(AtomicFileTest, WriteKeepsThePermissionsOfTheReplacedFile) {
    std::string path = PathOf("private");
    WriteText(path, "old");
    ::chmod(path.c_str(), 0600);
    // The rename puts a new file in place of the old one, so the mode 0600 has to be carried over
    // explicitly.
    ASSERT_TRUE(AtomicFile::Write(path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, ReadTellsMissingTooLargeAndUnusableApart) {
    WriteText(PathOf("ten"), "0123456789");
    WriteText(PathOf("empty"), "");
    std::filesystem::create_directory(PathOf("folder"));

    // The limit is inclusive: 10 bytes pass a limit of 10 and fail a limit of 9 below.
    auto ok = AtomicFile::Read(PathOf("ten"), 10);
    EXPECT_EQ(ok.status, FileReadStatus::Ok);
    EXPECT_EQ(ok.content, "0123456789");

    auto empty = AtomicFile::Read(PathOf("empty"), 10);
    EXPECT_EQ(empty.status, FileReadStatus::Ok);
    EXPECT_EQ(empty.content, "");

    auto big = AtomicFile::Read(PathOf("ten"), 9);
    EXPECT_EQ(big.status, FileReadStatus::TooLarge);
    // A file over the limit yields no content at all, not a shortened piece that could pass for
    // the whole.
    EXPECT_TRUE(big.content.empty());

    EXPECT_EQ(AtomicFile::Read(PathOf("none"), 10).status, FileReadStatus::Missing);

    auto folder = AtomicFile::Read(PathOf("folder"), 10);
    EXPECT_EQ(folder.status, FileReadStatus::Failed);
    EXPECT_FALSE(folder.problem.empty());
}

TEST_F(AtomicFileTest, ReadOfAPipeDoesNotBlock) {
    // Opening a pipe for reading normally waits for a writer. There is none here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
    auto read = AtomicFile::Read(PathOf("pipe"), 10);
    EXPECT_EQ(read.status, FileReadStatus::Failed);
    EXPECT_EQ(read.problem, "not a regular file");
}

TEST_F(AtomicFileTest, MoveAsideNeverReplacesAnEarlierCorruptFile) {
    std::string path = PathOf("GameValues");
    for (const char* content : {"first", "second", "third"}) {
        // The previous pass moved the file away, so it is written anew each time.
        WriteText(path, content);
        EXPECT_FALSE(AtomicFile::MoveAside(path).empty());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(path + ".corrupt"), "first");
    EXPECT_EQ(ReadText(path + ".corrupt.1"), "second");
    EXPECT_EQ(ReadText(path + ".corrupt.2"), "third");
}

TEST_F(AtomicFileTest, MoveAsideOfAMissingFileFails) {
    std::string problem;
    // An empty returned name is the sign of failure; on success it is not empty.
    EXPECT_EQ(AtomicFile::MoveAside(PathOf("none"), &problem), "");
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
