/*
 * Checks PlayerPrefs, a typed key and value store kept as one JSON object on disk. The first
 * access in a run loads the file, and each change is written straight away, so Reload can stand in
 * for a restart by discarding memory and reading the disk again. The tests follow values through
 * that cycle and look at the file itself. They also cover damaged files, which are moved aside,
 * and failed writes, which stay in memory until Save tries again.
 */
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/log.h"
#include "support/temp_data_folder.h"

namespace {

using platform::PlayerPrefs;

class PlayerPrefsTest : public testsupport::TempDataFolder {
  protected:
    std::string File() const { return PathOf(PlayerPrefs::kFileName); }
    // Parses the file independently of PlayerPrefs, so a fault shared by its reading and writing
    // cannot hide.
    nlohmann::json FileJson() const { return nlohmann::json::parse(ReadText(File())); }
};

TEST_F(PlayerPrefsTest, ValuesAreKeptAcrossTwoRunsWithoutAnExplicitSave) {
    PlayerPrefs::SetInt("buttonlock1", 7);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("whole", 2.0f);
    PlayerPrefs::SetString("unlockbtnlock", "true");
    PlayerPrefs::SetString("label", "édsqdq");

    PlayerPrefs::Reload();  // a second run reads only what is on the disk

    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock1"), 7);
    // Exact equality is intended: the text written for 0.1f must read back as the very same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("unlockbtnlock"), "true");
    EXPECT_EQ(PlayerPrefs::GetString("label"), "édsqdq");
    EXPECT_EQ(Entries(), std::set<std::string>{PlayerPrefs::kFileName});
}

TEST_F(PlayerPrefsTest, FileIsPlainJsonWithTheTypesVisible) {
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 2.0f);
    PlayerPrefs::SetString("s", "3");
    nlohmann::json doc = FileJson();
    EXPECT_TRUE(doc["i"].is_number_integer());
    // A whole float such as 2.0f has to be stored in a form that parses as a float. Written as a
    // bare 2, it would come back as an integer and GetFloat would return its default.
    EXPECT_TRUE(doc["f"].is_number_float());
    EXPECT_TRUE(doc["s"].is_string());
}

TEST_F(PlayerPrefsTest, AbsentKeysAndValuesOfAnotherTypeReadAsTheDefault) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 1.5f);
    PlayerPrefs::SetString("string", "5");
    // The same checks run on the values in memory and on those parsed from the file, so both paths
    // must keep the types apart.
    for (bool reloaded : {false, true}) {
        if (reloaded) PlayerPrefs::Reload();
        SCOPED_TRACE(reloaded ? "after reload" : "in memory");
        EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
        EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);

        // There is no conversion between types: the integer 5 does not read as 5.0, nor does the
        // string "5" read as 5.
        EXPECT_EQ(PlayerPrefs::GetFloat("int"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("float"), "");
        EXPECT_EQ(PlayerPrefs::GetInt("string"), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat("string", 4.0f), 4.0f);
    }
}

TEST_F(PlayerPrefsTest, KeysAreCaseSensitive) {
    PlayerPrefs::SetString("IronId", "capital");
    EXPECT_EQ(PlayerPrefs::GetString("ironId"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("ironId"));
    EXPECT_TRUE(PlayerPrefs::HasKey("IronId"));
}

TEST_F(PlayerPrefsTest, SettingAKeyReplacesAValueOfAnyType) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "one");
    PlayerPrefs::Reload();
    // A key holds one value of one type. Setting the string removed the integer 1, so GetInt falls
    // back to 0.
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "one");
}

TEST_F(PlayerPrefsTest, DeletedKeysStayDeletedInTheNextRun) {
    for (const char* key : {"buttonlock1", "buttonlock2", "buttonlock3"}) PlayerPrefs::SetInt(key, 4);
    PlayerPrefs::SetString("unlockbtnlock", "true");
    for (const char* key : {"buttonlock1", "buttonlock3", "buttonlock2", "unlockbtnlock"})
        PlayerPrefs::DeleteKey(key);
    // Deleting a key that does not exist is allowed and must not disturb the others.
    PlayerPrefs::DeleteKey("never set");
    PlayerPrefs::SetInt("other", 1);
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("buttonlock1"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unlockbtnlock"));
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock2"), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("other"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    // DeleteAll leaves a valid file holding an empty object, not a missing or blank one.
    EXPECT_EQ(FileJson(), nlohmann::json::object());
}

TEST_F(PlayerPrefsTest, ReadsAFileWrittenByAnotherProgram) {
    // Planted before the test touches the store, because the first access is what loads the file.
    WriteText(File(), R"({"admobinter": "ca-app-pub-1/2", "version": "1.0.3", "count": 12, "ratio": 0.25})");
    EXPECT_EQ(PlayerPrefs::GetString("admobinter"), "ca-app-pub-1/2");
    EXPECT_EQ(PlayerPrefs::GetString("version"), "1.0.3");
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 0.25f);
}

TEST_F(PlayerPrefsTest, EntriesOfOtherTypesAreKeptWhenTheFileIsRewritten) {
    WriteText(File(), R"({"flag": true, "list": [1, 2], "huge": 9999999999, "keep": "x"})");
    EXPECT_TRUE(PlayerPrefs::HasKey("flag"));
    // An entry of an unsupported type exists for HasKey, yet every typed read of it gives the
    // default.
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("huge", 3), 3);  // does not fit a 32-bit integer
    EXPECT_EQ(PlayerPrefs::GetString("list"), "");

    // Any change rewrites the whole file, so entries the store cannot interpret must be carried
    // along or they would be lost here.
    PlayerPrefs::SetInt("new", 1);
    nlohmann::json doc = FileJson();
    EXPECT_EQ(doc["flag"], true);
    EXPECT_EQ(doc["list"], nlohmann::json::parse("[1, 2]"));
    // The full number survives although GetInt could not return it: 9999999999 is above the 32-bit
    // maximum of 2147483647.
    EXPECT_EQ(doc["huge"], 9999999999LL);
    EXPECT_EQ(doc["keep"], "x");
    EXPECT_EQ(doc["new"], 1);
}

TEST_F(PlayerPrefsTest, UnparsableFileIsKeptAsideReportedOnceAndTheStoreStartsEmpty) {
    const std::string damaged = "{\"buttonlock1\": 3,";  // cut short
    WriteText(File(), damaged);

    EXPECT_FALSE(PlayerPrefs::HasKey("buttonlock1"));
    // The second read finds the store already loaded as empty, so the file is not parsed again and
    // only one error line is expected.
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock1"), 0);

    ASSERT_EQ(platform::Log::Lines().size(), 1u);
    const platform::LogLine& line = platform::Log::Lines()[0];
    EXPECT_EQ(line.level, platform::LogLevel::Error);
    EXPECT_NE(line.message.find(File()), std::string::npos) << line.message;
    EXPECT_NE(line.message.find("parse error"), std::string::npos) << line.message;
    EXPECT_EQ(ReadText(File() + ".corrupt"), damaged);

    // The next change writes a fresh file; the kept copy stays as it was.
    PlayerPrefs::SetInt("buttonlock2", 5);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock2"), 5);
    EXPECT_EQ(ReadText(File() + ".corrupt"), damaged);
    // Still the one line from the first load: the reload parsed the fresh file without complaint.
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
}

TEST_F(PlayerPrefsTest, DamagedFilesOfEveryKindAreKeptAsideWithoutReplacingEarlierOnes) {
    struct Case {
        std::string content;
        const char* problem;
    };
    // One input for each reason to reject: valid JSON that is not an object, an empty file, 200
    // nested arrays, and a file one byte over the size limit.
    const Case cases[] = {
        {"[1, 2, 3]", "not a JSON object"},
        {"", "parse error"},
        {std::string(200, '[') + std::string(200, ']'), "nested deeper"},
        {std::string(PlayerPrefs::kMaxFileBytes + 1, ' '), "larger than"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].problem);
        platform::Log::ClearCapture();
        WriteText(File(), cases[i].content);
        // Reload makes the next access read the newly planted file; HasKey below is that access.
        PlayerPrefs::Reload();
        EXPECT_FALSE(PlayerPrefs::HasKey("x"));
        EXPECT_EQ(ErrorLinesContaining(cases[i].problem), 1u);
        // The first copy has no number, so i = 0 gives ".corrupt", i = 1 gives ".corrupt.1" and i
        // = 3 gives ".corrupt.3". Checking each name shows that no earlier copy was replaced.
        std::string aside = File() + ".corrupt" + (i == 0 ? "" : "." + std::to_string(i));
        EXPECT_EQ(ReadText(aside), cases[i].content);
    }
}

TEST_F(PlayerPrefsTest, NonFiniteFloatIsRefusedWithAWarning) {
    PlayerPrefs::SetFloat("v", 1.0f);
    // JSON has no notation for NaN or infinity, so such a value could not be stored and read back.
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::infinity());
    // A refused value leaves the earlier one in place instead of clearing the key.
    EXPECT_EQ(PlayerPrefs::GetFloat("v"), 1.0f);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning, "not a finite number"), 2u);
}

TEST_F(PlayerPrefsTest, FailedWriteIsReportedOnceAndRetriedAtSave) {
    // Loading has to happen before the obstacle appears; otherwise the folder would be met while
    // reading instead of while writing.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));  // loaded: no file yet
    // A folder appears where the file goes: every write now fails at the rename.
    std::filesystem::create_directory(File());
    WriteText(File() + "/inside", "");

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    // Both changes fail to reach the disk, but the second failure is not reported again.
    EXPECT_EQ(ErrorLinesContaining("could not write " + File()), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);                               // still there in memory
    EXPECT_EQ(Entries(), std::set<std::string>{PlayerPrefs::kFileName});  // no temporary file left

    // With the obstacle gone, Save alone must write both pending values. Reload then drops the
    // memory copy, so what is read below came from the file.
    std::filesystem::remove_all(File());
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

}  // namespace
