// Saves cut short by the process dying: a child process saves over and over and is killed with
// SIGKILL at a random moment, many times; each time the file holds, whole, either the record before
// the interrupted save or the one it was writing, and the temporary files the kills leave go when the
// store opens again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <nlohmann/json.hpp>

#include "hoplet/core/game_status_store.h"
#include "platform/core/log.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/prefs.h"
#include "support/probe.h"

using namespace platform;

namespace {

class SaveKill : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(dataDir_);
    }

    // Starts `saveForever` in a child, lets it save for a moment of up to `maxMicros` and kills it.
    template <class F>
    void KillDuringSaves(F saveForever, int maxMicros) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            Log::SetConsole(false);
            DataPaths::SetOverride(dataDir_);
            saveForever([&] {
                static bool told = false;
                if (!told) {
                    told = true;
                    char c = 1;
                    (void)!::write(ready[1], &c, 1);
                }
            });
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        (void)!::read(ready[0], &c, 1);  // the first save is done, the next ones under way
        ::close(ready[0]);
        std::uniform_int_distribution<int> wait(0, maxMicros);
        ::usleep(static_cast<useconds_t>(wait(random_)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was killed while saving";
    }

    nlohmann::json ReadRecord(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "a whole record, not a cut one: " << text;
        return j;
    }

    int Temporaries(const std::string& name) const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dataDir_))
            n += e.path().filename().string().rfind("." + name + ".tmp.", 0) == 0 ? 1 : 0;
        return n;
    }

    bool AnyCopyAside() const {
        for (const auto& e : std::filesystem::directory_iterator(dataDir_))
            if (e.path().filename().string().find(".corrupt") != std::string::npos) return true;
        return false;
    }

    // Kills that landed inside a write (its temporary file was left), for the test's record: how many
    // do depends on the machine's timing.
    void TearDown() override {
        RecordProperty("writesCutShort", cutShort_);
        std::printf("writes cut short by a kill: %d of %d\n", cutShort_, kRounds);
        EngineTest::TearDown();
    }
    int cutShort_ = 0;
    std::mt19937 random_{20261230};
    static constexpr int kRounds = 40;
};

TEST_F(SaveKill, TheJumperRecordIsAlwaysTheOldOrTheNewOne) {
    const std::string file = dataDir_ + "/GameValues";
    int lastScore = -1;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        KillDuringSaves(
            [](const auto& started) {
                Hoplet::GameStatusStore store;
                store.Load();
                // Each record tells its score in all three values, so a mix of two records shows.
                for (std::int32_t k = store.UpdateHighScore(0) + 1;; ++k) {
                    store.SetMusicVolume(static_cast<float>(k % 2));
                    store.SetFxVolume(static_cast<float>((k + 1) % 2));
                    store.UpdateHighScore(k);
                    started();
                }
            },
            round % 4 == 0 ? 300 : 3000);
        ASSERT_TRUE(std::filesystem::exists(file));
        nlohmann::json j = ReadRecord(file);
        ASSERT_TRUE(j.is_object());
        int k = j.at("highScore").get<int>();
        EXPECT_EQ(j.at("musicVolume").get<double>(), k % 2);
        EXPECT_EQ(j.at("fxVolume").get<double>(), (k + 1) % 2);
        EXPECT_GE(k, lastScore) << "never an older record than one already on the disk";
        lastScore = k;
        cutShort_ += Temporaries("GameValues");
    }
    EXPECT_GT(lastScore, 0);
    Log::ClearCapture();
    Hoplet::GameStatusStore store;
    store.Load();
    EXPECT_EQ(store.UpdateHighScore(0), lastScore);
    EXPECT_EQ(Log::Lines().size(), 0u) << "a clean record, nothing mended";
    EXPECT_EQ(Temporaries("GameValues"), 0);
    EXPECT_FALSE(AnyCopyAside());
}

TEST_F(SaveKill, ThePreferenceFileIsAlwaysTheOldOrTheNewOne) {
    const std::string file = dataDir_ + "/" + PlayerPrefs::kFileName;
    int lastCounter = -1;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        KillDuringSaves(
            [](const auto& started) {
                PlayerPrefs::Reload();
                // Every change writes the whole file: first the counter, then its mirror.
                for (int k = PlayerPrefs::GetInt("counter") + 1;; ++k) {
                    PlayerPrefs::SetInt("counter", k);
                    PlayerPrefs::SetString("mirror", std::to_string(k));
                    started();
                }
            },
            round % 4 == 0 ? 300 : 3000);
        ASSERT_TRUE(std::filesystem::exists(file));
        nlohmann::json j = ReadRecord(file);
        ASSERT_TRUE(j.is_object());
        int counter = j.at("counter").get<int>();
        std::string mirror = j.value("mirror", std::string("0"));
        EXPECT_TRUE(mirror == std::to_string(counter) || mirror == std::to_string(counter - 1))
            << counter << " / " << mirror;
        EXPECT_GE(counter, lastCounter);
        lastCounter = counter;
        cutShort_ += Temporaries(PlayerPrefs::kFileName);
    }
    EXPECT_GT(lastCounter, 0);
    Log::ClearCapture();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), lastCounter);
    EXPECT_EQ(Log::Lines().size(), 0u);
    EXPECT_EQ(Temporaries(PlayerPrefs::kFileName), 0);
    EXPECT_FALSE(AnyCopyAside());
    PlayerPrefs::Reload();
}

}  // namespace
