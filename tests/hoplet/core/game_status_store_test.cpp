/*
 * Runs GameStatusStore against real files in the test's data folder and checks what it answers,
 * what it logs and what is left on disk. A second store over the same folder plays the next launch
 * of the game. The values can be read only after Load or LoadComplete has filled the store.
 * UpdateHighScore doubles as the way to read the best score: a number that is not higher, such as
 * 0 or -1, gives back the best one and saves nothing.
 */
#include "hoplet/core/game_status_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/failure.h"
#include "support/probe.h"

using namespace platform;
using Hoplet::GameStatusStore;
using Hoplet::SavedProperties;
using Hoplet::SaveResult;

namespace {

// A store over an empty data folder.
class Status : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With an error code these calls do not throw when the folder is missing or cannot be
        // removed.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);  // a folder left by an earlier run of the tests
        std::filesystem::create_directories(dataDir_, ec);
        // Cleared last, so that tests counting every captured line start from none.
        Log::ClearCapture();
    }
    std::string File() const { return dataDir_ + "/GameValues"; }
    void Write(const std::string& text) const {
        // Binary mode keeps the bytes as given, since tests compare them with the copy kept aside.
        // The stream closes on return, so a Load that follows sees the whole text.
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A file that cannot be opened reads as empty text, so a missing copy fails the comparison
    // instead of throwing.
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::size_t Infos(const std::string& text) { return Log::Count(LogLevel::Info, text); }
    static std::size_t LoadFailedLines() {
        std::size_t n = 0;
        // Searching backwards from position 0 can match only at the start of the message, so the
        // words further inside a line are not counted.
        for (const LogLine& l : Log::Lines()) n += l.message.rfind("Load failed ", 0) == 0 ? 1 : 0;
        return n;
    }

    // Made with the fixture, before SetUp empties the folder, so the tests rely on Load and not on
    // the constructor to read the record.
    GameStatusStore store;
};

TEST_F(Status, FirstLaunchGivesTheDefaultsWithOneLoadFailedLine) {
    store.Load();
    ASSERT_TRUE(store.savedProperties().has_value()) << "the answer came before Load returned";
    EXPECT_EQ(store.MusicVolume(), 1.0f);
    EXPECT_EQ(store.FxVolume(), 1.0f);
    EXPECT_EQ(store.UpdateHighScore(0), 0);
    EXPECT_EQ(LoadFailedLines(), 1u);
    // The failed load is the only line of any level: a first launch gives no warning or error.
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(store.SavePath(), File());
}

TEST_F(Status, ASavedRecordLoadsBackWithItsThreeValues) {
    store.Load();
    // The setters change only the values in memory; the higher score below is what writes all
    // three to the file.
    store.SetFxVolume(0);
    store.SetMusicVolume(0);
    EXPECT_EQ(store.UpdateHighScore(42), 42);  // saves
    GameStatusStore relaunch;
    relaunch.Load();
    EXPECT_EQ(relaunch.FxVolume(), 0.0f) << "silent start: the volumes 0 came back";
    EXPECT_EQ(relaunch.MusicVolume(), 0.0f);
    EXPECT_EQ(relaunch.UpdateHighScore(0), 42);
    EXPECT_EQ(LoadFailedLines(), 1u) << "only the first, empty load failed";
}

TEST_F(Status, SettingAVolumeWithoutASaveLeavesTheFileAlone) {
    store.Load();
    store.SetFxVolume(0.25f);
    store.Save();
    // Stays in memory: the file still holds the 0.25 saved before it, and that is what the
    // relaunch reads.
    store.SetFxVolume(0.75f);
    GameStatusStore relaunch;
    relaunch.Load();
    EXPECT_EQ(relaunch.FxVolume(), 0.25f);
}

TEST_F(Status, UpdateHighScoreKeepsTheHigherAndSavesOnlyForAHigherScore) {
    // An equal score is not a higher one. For {10, 11, 11, true} the store is first raised to 10,
    // the file that made is deleted, and 11 then has to write it again.
    struct Case {
        std::int32_t stored, score, answer;
        bool saves;
    } cases[] = {{0, 0, 0, false}, {10, 10, 10, false}, {10, 3, 10, false}, {10, 11, 11, true}, {0, 7, 7, true}};
    for (const Case& c : cases) {
        std::filesystem::remove(File());
        GameStatusStore s;
        // Hands the store an empty answer directly, which gives it the defaults without reading or
        // writing a file.
        s.LoadComplete(nullptr, SaveResult::EmptyData, "none");
        if (c.stored > 0) {
            s.UpdateHighScore(c.stored);
            // Raising the score to its starting value saved a file; without this removal the check
            // below would find that one and not the result of the tested call.
            std::filesystem::remove(File());
        }
        EXPECT_EQ(s.UpdateHighScore(c.score), c.answer) << c.stored << " vs " << c.score;
        EXPECT_EQ(std::filesystem::exists(File()), c.saves) << c.stored << " vs " << c.score;
        EXPECT_EQ(s.UpdateHighScore(-1), c.answer);
    }
}

TEST_F(Status, ADamagedFileIsKeptAsideAndTheLaunchSaveCannotDestroyIt) {
    const std::string damaged = R"({"musicVolume": 1, "fxVolume": 1, "highScore": 9)";  // cut short
    Write(damaged);
    store.Load();
    // Nothing is taken from the cut record, not even the values that can still be read in it: the
    // best score is 0, not 9.
    EXPECT_EQ(store.UpdateHighScore(0), 0);
    EXPECT_EQ(LoadFailedLines(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error, "GameValues.corrupt"), 1u) << "the package names where it went";
    store.Save();  // the title popup's save at launch
    EXPECT_EQ(Read(File() + ".corrupt"), damaged) << "the only copy of the high score survives";
    EXPECT_NE(Read(File()).find("\"highScore\""), std::string::npos);
}

TEST_F(Status, AMendedRecordIsKeptAsItWasBeforeTheLaunchSaveWritesOverIt) {
    // A volume out of range goes to the nearer end, so 1.7 becomes 1 and -0.3 becomes 0; one of
    // the wrong type or missing becomes 1. A best score that is missing, not a whole number or
    // above 2147483647 becomes 0. Good values beside a bad one are kept, as 0.5 is in the second
    // row.
    struct Case {
        const char* text;
        float music, fx;
        std::int32_t high;
        bool mended;  // one warning naming the file, and the file as it was kept as GameValues.corrupt
    } cases[] = {
        {R"({"musicVolume": 1.7, "fxVolume": -0.3, "highScore": 5})", 1.0f, 0.0f, 5, true},
        {R"({"musicVolume": "loud", "fxVolume": 0.5, "highScore": 5.5})", 1.0f, 0.5f, 0, true},
        {R"({"musicVolume": 0.5, "highScore": 99999999999})", 0.5f, 1.0f, 0, true},
        {R"({"musicVolume": null, "fxVolume": true, "highScore": "12"})", 1.0f, 1.0f, 0, true},
        // A best score of the wrong type, out of range or missing: the copy keeps it.
        {R"({"musicVolume": 1, "fxVolume": 1, "highScore": "57"})", 1.0f, 1.0f, 0, true},
        {R"({"musicVolume": 1, "fxVolume": 1, "highScore": 3000000000})", 1.0f, 1.0f, 0, true},
        {R"({"musicVolume": 1, "fxVolume": 1})", 1.0f, 1.0f, 0, true},
        // A whole number written with a decimal point is that number: nothing to mend.
        {R"({"musicVolume": 1, "fxVolume": 1, "highScore": 57.0})", 1.0f, 1.0f, 57, false},
        {R"({"musicVolume": 0.5, "fxVolume": 0, "highScore": 3})", 0.5f, 0.0f, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::error_code ec;
        // An existing copy is never replaced, so one left by the previous row would push this
        // row's copy to a numbered name.
        std::filesystem::remove(File() + ".corrupt", ec);
        Log::ClearCapture();
        Write(c.text);
        GameStatusStore s;
        s.Load();
        EXPECT_EQ(s.MusicVolume(), c.music);
        EXPECT_EQ(s.FxVolume(), c.fx);
        EXPECT_EQ(s.UpdateHighScore(-1), c.high);
        // A mended record counts as loaded: it gives a warning, not the first launch's line.
        EXPECT_EQ(LoadFailedLines(), 0u);
        EXPECT_EQ(Log::Lines().size(), c.mended ? 1u : 0u);
        EXPECT_EQ(Log::Count(LogLevel::Warning, File()), c.mended ? 1u : 0u);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "kept as " + File() + ".corrupt"), c.mended ? 1u : 0u);
        s.Save();  // the title popup's save at launch
        if (c.mended) EXPECT_EQ(Read(File() + ".corrupt"), c.text) << "the record as it was survives the save";
        else EXPECT_FALSE(std::filesystem::exists(File() + ".corrupt"));
        GameStatusStore next;
        next.Load();
        // The save wrote the mended values, so this launch reads a whole record with the same best
        // score.
        EXPECT_EQ(next.UpdateHighScore(-1), c.high) << "the next launch reads what was saved";
    }
}

TEST_F(Status, RepeatedMendsAreNumberedAndNoneIsReplaced) {
    // Each text has a best score of the wrong type and no volumes, so each load has to mend it and
    // keep a copy.
    const std::string texts[] = {R"({"highScore": "1"})", R"({"highScore": "2"})", R"({"highScore": "3"})"};
    for (const std::string& t : texts) {
        Write(t);
        GameStatusStore s;
        s.Load();
        // Writes the mended record over the text, which from then on exists only in its copy.
        s.Save();
    }
    EXPECT_EQ(Read(File() + ".corrupt"), texts[0]);
    EXPECT_EQ(Read(File() + ".corrupt.1"), texts[1]);
    EXPECT_EQ(Read(File() + ".corrupt.2"), texts[2]);
}

TEST_F(Status, AFailedSaveLogsOneWarningNamingTheFileAndGoesOn) {
    store.Load();
    // A folder where the record goes: no rename can replace it, whoever runs the test.
    std::filesystem::create_directories(File());
    // Drops the line from the empty load, so the one counted below belongs to the failed save.
    Log::ClearCapture();
    EXPECT_EQ(store.UpdateHighScore(40), 40) << "the new best score stays in memory";
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(Log::Lines()[0].message.find("Could not save " + File()), std::string::npos) << Log::Lines()[0].message;
    // The failed save did not undo the new best score, so 30 is still compared with 40.
    EXPECT_EQ(store.UpdateHighScore(30), 40);
}

TEST_F(Status, TemporaryFilesOfInterruptedSavesGoWhenTheStoreOpens) {
    // A leftover is recognised by its full pattern: a leading dot, the record's name, ".tmp." and
    // six characters.
    const std::string stale[] = {".GameValues.tmp.a1B2c3", ".GameValues.tmp.zzzzzz"};
    // Each name breaks the pattern in one way: eight characters at the end, another record's name,
    // no leading dot. Such files may belong to something else and must stay.
    const std::string kept[] = {".GameValues.tmp.toolong7", ".Other.tmp.a1B2c3", "GameValues.tmp.a1B2c3"};
    for (const std::string& n : stale) std::ofstream(dataDir_ + "/" + n) << "{";
    for (const std::string& n : kept) std::ofstream(dataDir_ + "/" + n) << "{";
    Write(R"({"musicVolume": 1, "fxVolume": 1, "highScore": 9})");
    store.Load();
    EXPECT_EQ(store.UpdateHighScore(0), 9);
    for (const std::string& n : stale) EXPECT_FALSE(std::filesystem::exists(dataDir_ + "/" + n)) << n;
    for (const std::string& n : kept) EXPECT_TRUE(std::filesystem::exists(dataDir_ + "/" + n)) << n;
}

TEST_F(Status, ReadingBeforeTheLoadIsAMissingReference) {
    EXPECT_FALSE(store.savedProperties().has_value());
    // Before a load there is no record to read from, and the store throws instead of answering
    // with a default volume.
    EXPECT_THROW(store.FxVolume(), MissingReference);
}

}  // namespace
