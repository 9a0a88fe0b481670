/*
 * Checks how a JSON record is written to and read back from a file inside the fixture's temporary
 * data folder. SavePackage reports through callbacks, so the fixture's Load and Save turn each
 * request into a plain value and expect exactly one callback before the request returns. The tests
 * then compare three things: the reported result, the message, and what is left on disk. A missing
 * file, a damaged file and a refused record have different outcomes, and the tests keep them
 * apart.
 */
#include "platform/storage/save_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "support/temp_data_folder.h"

namespace {

using platform::SavePackage;
using platform::SaveResult;

// One answer of the package, captured by the callback.
struct LoadAnswer {
    int calls = 0;
    std::optional<nlohmann::json> record;  // empty when the callback got null
    // Starts as Error, so an answer whose callback never ran cannot pass for a successful load.
    SaveResult result = SaveResult::Error;
    std::string message;
};

class SavePackageTest : public testsupport::TempDataFolder {
  protected:
    std::string Path() const { return PathOf("GameValues"); }

    // The lambda captures the local answer by reference, which works because the callback runs
    // before Load returns. A callback arriving later would write to a local that is gone.
    LoadAnswer Load() const {
        LoadAnswer answer;
        SavePackage::Load(Path(),
                          [&](const nlohmann::json* record, SaveResult result, const std::string& message) {
                              ++answer.calls;
                              // Copies the record, so the test does not depend on how long the
                              // pointer stays valid after the callback.
                              if (record) answer.record = *record;
                              answer.result = result;
                              answer.message = message;
                          });
        // The answer must already be there when Load returns.
        EXPECT_EQ(answer.calls, 1);
        return answer;
    }

    SaveResult Save(const nlohmann::json& record, std::string* message = nullptr) const {
        int calls = 0;
        // Starts as EmptyData, a result no test here expects from a save. If the callback never
        // ran, comparisons with Success and Error would both fail.
        SaveResult got = SaveResult::EmptyData;
        SavePackage::Save(Path(), record, [&](SaveResult result, const std::string& text) {
            ++calls;
            got = result;
            if (message) *message = text;
        });
        EXPECT_EQ(calls, 1);
        return got;
    }

    static nlohmann::json Record(float music, float fx, int high) {
        return {{"musicVolume", music}, {"fxVolume", fx}, {"highScore", high}};
    }
};

TEST_F(SavePackageTest, ResultValuesAreFixed) {
    // Pins the numbers as well as the names. Reordering the enumerators would still compile
    // wherever the names are used, but it fails here.
    EXPECT_EQ(static_cast<int>(SaveResult::Success), 0);
    EXPECT_EQ(static_cast<int>(SaveResult::Error), 1);
    EXPECT_EQ(static_cast<int>(SaveResult::EmptyData), 2);
    EXPECT_STREQ(platform::SaveResultName(SaveResult::EmptyData), "EmptyData");
}

TEST_F(SavePackageTest, MissingFileAnswersEmptyDataWithoutARecordOrALogLine) {
    LoadAnswer answer = Load();
    EXPECT_EQ(answer.result, SaveResult::EmptyData);
    EXPECT_FALSE(answer.record);
    EXPECT_NE(answer.message.find(Path()), std::string::npos);
    // A missing file is a normal state, so it must leave no log line, and looking for it must not
    // create anything in the folder.
    EXPECT_TRUE(platform::Log::Lines().empty());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SavePackageTest, SavedRecordLoadsBackWithTheSameValues) {
    // The all-zero record shows that zero values are not mistaken for an empty record. The second
    // pass saves over the file of the first.
    for (const nlohmann::json& record : {Record(0.0f, 0.0f, 0), Record(0.3f, 1.0f, 1234)}) {
        SCOPED_TRACE(record.dump());
        ASSERT_EQ(Save(record), SaveResult::Success);
        LoadAnswer answer = Load();
        ASSERT_EQ(answer.result, SaveResult::Success);
        ASSERT_TRUE(answer.record);
        // JSON numbers are held as double, so 0.3f is widened when stored. Reading both sides back
        // as float checks that the text kept enough digits to give the same float again.
        EXPECT_EQ(answer.record->at("musicVolume").get<float>(), record["musicVolume"].get<float>());
        EXPECT_EQ(answer.record->at("fxVolume").get<float>(), record["fxVolume"].get<float>());
        EXPECT_EQ(answer.record->at("highScore").get<int>(), record["highScore"].get<int>());
    }
}

TEST_F(SavePackageTest, SaveReplacesTheWholeRecordAndLeavesNoTemporaryFile) {
    ASSERT_EQ(Save({{"old", 1}, {"highScore", 5}}), SaveResult::Success);
    ASSERT_EQ(Save({{"highScore", 6}}), SaveResult::Success);
    LoadAnswer answer = Load();
    ASSERT_TRUE(answer.record);
    // A save that merged into the existing file would still contain "old" here.
    EXPECT_EQ(*answer.record, nlohmann::json({{"highScore", 6}}));
    EXPECT_EQ(Entries(), std::set<std::string>{"GameValues"});
}

TEST_F(SavePackageTest, RecordThatCouldNotBeLoadedBackIsRefused) {
    ASSERT_EQ(Save(Record(1, 1, 7)), SaveResult::Success);
    // Keeps the text of a good save, so the end of the test can show that three refused saves did
    // not touch it.
    const std::string before = ReadText(Path());
    std::string message;
    EXPECT_EQ(Save(nlohmann::json::array({1, 2}), &message), SaveResult::Error);
    EXPECT_NE(message.find("not a JSON object"), std::string::npos);
    // These two bytes are not valid UTF-8, so the string cannot be written as JSON text.
    EXPECT_EQ(Save({{"name", std::string("\xff\xfe")}}, &message), SaveResult::Error);
    // The string alone fills the limit. The key, quotes and braces around it push the record over.
    EXPECT_EQ(Save({{"big", std::string(SavePackage::kMaxRecordBytes, 'x')}}, &message), SaveResult::Error);
    EXPECT_NE(message.find("larger than"), std::string::npos);
    EXPECT_EQ(ReadText(Path()), before);
}

TEST_F(SavePackageTest, DamagedFileAnswersErrorAndIsKeptAsideNeverOverwritten) {
    struct Case {
        const char* name;
        std::string content;
        const char* problem;
    };
    // The last two contents are well formed, so a parse error cannot be what rejects them. Spaces
    // before "{}" are legal JSON, which leaves size as the problem. The 1000 nested arrays must be
    // reported for their depth, although an array at the top would also fail as "not a JSON
    // object".
    const Case cases[] = {
        {"not JSON", "musicVolume=1", "parse error"},
        {"empty", "", "parse error"},
        {"cut short", R"({"musicVolume": 1, "fxVol)", "parse error"},
        {"not an object", "[1, 1, 0]", "not a JSON object"},
        {"a bare number", "42", "not a JSON object"},
        {"too large", std::string(SavePackage::kMaxRecordBytes + 1, ' ') + "{}", "larger than"},
        {"too deep", std::string(1000, '[') + std::string(1000, ']'), "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the copy kept from the previous case would still hold the name, and the
        // damaged file would go to a numbered one such as ".corrupt.1".
        std::filesystem::remove(Path() + ".corrupt");
        // The count of one log line below is per case, so lines from earlier cases have to go
        // first.
        platform::Log::ClearCapture();
        WriteText(Path(), c.content);

        LoadAnswer answer = Load();
        EXPECT_EQ(answer.result, SaveResult::Error);
        EXPECT_FALSE(answer.record);
        EXPECT_NE(answer.message.find(c.problem), std::string::npos) << answer.message;
        EXPECT_NE(answer.message.find(Path() + ".corrupt"), std::string::npos) << answer.message;
        // One error line naming the file and the problem.
        ASSERT_EQ(platform::Log::Lines().size(), 1u);
        EXPECT_EQ(platform::Log::Lines()[0].level, platform::LogLevel::Error);
        EXPECT_NE(platform::Log::Lines()[0].message.find(Path()), std::string::npos);

        // The damaged file is moved, not copied: its old path is free and the bytes are unchanged
        // under the new name.
        EXPECT_FALSE(std::filesystem::exists(Path()));
        EXPECT_EQ(ReadText(Path() + ".corrupt"), c.content);

        // The launch's save after the failed load writes a fresh file and leaves the kept copy alone.
        EXPECT_EQ(Save(Record(1, 1, 0)), SaveResult::Success);
        EXPECT_EQ(ReadText(Path() + ".corrupt"), c.content);
        EXPECT_EQ(Load().result, SaveResult::Success);
        std::filesystem::remove(Path());
    }
}

TEST_F(SavePackageTest, SecondDamagedFileDoesNotOverwriteTheFirst) {
    WriteText(Path(), "first damage");
    EXPECT_EQ(Load().result, SaveResult::Error);
    WriteText(Path(), "second damage");
    EXPECT_EQ(Load().result, SaveResult::Error);
    EXPECT_EQ(ReadText(Path() + ".corrupt"), "first damage");
    EXPECT_EQ(ReadText(Path() + ".corrupt.1"), "second damage");
    // Both damaged files were moved aside, so the path is vacant and counts as a missing file
    // again.
    EXPECT_EQ(Load().result, SaveResult::EmptyData);
}

TEST_F(SavePackageTest, FolderAtThePathIsAnErrorNotEmptyData) {
    // Something exists at the path but cannot be read as a record. Answering EmptyData would make
    // it look like a first launch.
    std::filesystem::create_directory(Path());
    LoadAnswer answer = Load();
    EXPECT_EQ(answer.result, SaveResult::Error);
    EXPECT_NE(answer.message.find("a folder"), std::string::npos) << answer.message;
}

TEST_F(SavePackageTest, EmptyCallbacksAreAllowed) {
    SavePackage::Save(Path(), Record(1, 1, 3), nullptr);
    SavePackage::Load(Path(), nullptr);
    // Loading the record back proves that the save without a callback still wrote the file.
    EXPECT_EQ(Load().result, SaveResult::Success);
}

}  // namespace
