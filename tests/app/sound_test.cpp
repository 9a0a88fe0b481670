// Sound as it leaves the game: the executable's offscreen run with --sound opens the audio device,
// and SDL's "disk" audio driver writes everything mixed into a file (raw 16-bit stereo). The jumper's
// title must have its music in it; the click of its play button and the adventure's pick-up sound
// must appear in it where the output stood during the frame that started them, and nowhere before.
// Dumps taken at the start of the trigger frame and of the next one say where the output stood.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Sample frames the mixer mixes at a time (the audio device is opened with buffers of 1,024).
constexpr long long kMixBuffer = 1024;

// One channel of a 16-bit PCM WAV file (the first, for a stereo one).
std::vector<float> ReadWav(const std::string& file, int& rate) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](std::size_t at) { std::uint32_t v; std::memcpy(&v, d.data() + at, 4); return v; };
    auto u16 = [&](std::size_t at) { std::uint16_t v; std::memcpy(&v, d.data() + at, 2); return v; };
    std::vector<float> out;
    int channels = 1;
    rate = 0;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        std::uint32_t size = u32(at + 4);
        if (std::memcmp(d.data() + at, "fmt ", 4) == 0) {
            channels = u16(at + 10);
            rate = static_cast<int>(u32(at + 12));
        } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
            for (std::size_t i = at + 8; i + 2 * channels <= at + 8 + size && i + 2 <= d.size(); i += 2 * channels)
                out.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) / 32768.0f);
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

// The left channel of what the disk driver wrote (16-bit stereo).
std::vector<float> ReadOutput(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> out(d.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int16_t v;
        std::memcpy(&v, d.data() + i * 4, 2);
        out[i] = static_cast<float>(v) / 32768.0f;
    }
    return out;
}

double Rms(const std::vector<float>& x, long long from, long long to) {
    from = std::max<long long>(from, 0);
    to = std::min<long long>(to, static_cast<long long>(x.size()));
    double sum = 0;
    for (long long i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// How well the clip's opening matches the output at each position: the normalised correlation of
// the first kMatchLength samples of `clip` with the output there (1: the same shape, whatever the
// volume).
constexpr std::size_t kMatchLength = 2048;
struct Match {
    long long at = -1;   // the best position
    double best = 0;     // its correlation
    double before = 0;   // the best correlation of the windows that end before `until`
};
Match FindClip(const std::vector<float>& out, const std::vector<float>& clip, long long until) {
    const std::size_t length = std::min<std::size_t>(clip.size(), kMatchLength);
    double clipEnergy = 0;
    for (std::size_t i = 0; i < length; ++i) clipEnergy += static_cast<double>(clip[i]) * clip[i];
    Match m;
    if (out.size() < length) return m;
    double window = 0;
    for (std::size_t i = 0; i < length; ++i) window += static_cast<double>(out[i]) * out[i];
    for (std::size_t p = 0; p + length <= out.size(); ++p) {
        if (p > 0) {
            window += static_cast<double>(out[p + length - 1]) * out[p + length - 1] -
                      static_cast<double>(out[p - 1]) * out[p - 1];
        }
        double dot = 0;
        for (std::size_t i = 0; i < length; ++i) dot += static_cast<double>(out[p + i]) * clip[i];
        double c = window > 1e-9 ? dot / std::sqrt(window * clipEnergy) : 0.0;
        if (c > m.best) {
            m.best = c;
            m.at = static_cast<long long>(p);
        }
        if (static_cast<long long>(p + length) <= until && c > m.before) m.before = c;
    }
    return m;
}

struct Start {
    long long mixedFrames = -1;
    bool found = false;
};
Start FirstStart(const nlohmann::json& dump, const std::string& clip) {
    for (const auto& s : dump["sounds"])
        if (s["clip"] == clip) return {s["mixedFrames"].get<long long>(), true};
    return {};
}

class DiskSound : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = ::testing::TempDir() + "disk-sound-" + std::to_string(::getpid()) + "-" + info->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the executable offscreen with sound into the disk driver, with the script and a dump at
    // the start of `frame` and of the one after it. False when there is no GL here.
    bool Run(const std::string& scene, const std::string& script, int frame, int frames) {
        std::ofstream(dir + "/run.script") << script << "at " << frame << " dump " << dir << "/before.json\n"
                                           << "at " << frame + 1 << " dump " << dir << "/after.json\n";
        std::string cmd = "env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir + "/sound.raw " + GAMES_EXECUTABLE +
                          " --offscreen --sound --scene " + scene + " --script " + dir + "/run.script --frames " +
                          std::to_string(frames) + " --data-dir " + dir + "/data --dump " + dir + "/end.json > " + dir +
                          "/out.txt 2>&1";
        int status = std::system(cmd.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 3) return false;  // no window or GL context
        EXPECT_EQ(code, 0) << Output();
        EXPECT_EQ(Count(Output(), "Sound: audio driver \"disk\""), 1u) << Output();
        before = Read("before.json");
        after = Read("after.json");
        end = Read("end.json");
        return true;
    }
    nlohmann::json Read(const std::string& name) {
        std::ifstream in(dir + "/" + name);
        EXPECT_TRUE(in) << name << "\n" << Output();
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    }
    std::string Output() const {
        std::ifstream in(dir + "/out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // Whether a sound heard from sample frame `at` was started during the frame the dumps bracket.
    // The mixer starts a sound with the first buffer it mixes after the call: up to a buffer on.
    ::testing::AssertionResult DuringTheFrame(long long at) const {
        long long from = before["mixedFrames"].get<long long>(), to = after["mixedFrames"].get<long long>() + kMixBuffer;
        if (at >= from && at <= to) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "heard from sample " << at << ", the frame covers " << from << " to " << to;
    }
    // Whether a sound heard from sample frame `at` starts where the output stood when it was started
    // (`call`). The mixer takes a new sound into the next buffer it mixes: the one that begins there, or,
    // when the mixer's thread was filling that buffer at the moment of the call, the one after.
    static ::testing::AssertionResult HeardFromTheCall(long long at, long long call) {
        const long long off = at - call;
        if (std::llabs(off) <= 64 || std::llabs(off - kMixBuffer) <= 64) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "heard " << off << " frames from where the output stood at the call";
    }
    static std::vector<float> Clip(const std::string& path) {
        int rate = 0;
        auto samples = ReadWav(std::string(GAMES_ASSETS_DIR) + "/resources/" + path + ".wav", rate);
        EXPECT_EQ(rate, 44100) << path << ": an effect at the device's rate, so its samples reach the output as they are";
        return samples;
    }

    std::string dir;
    nlohmann::json before, after, end;
};

TEST_F(DiskSound, TheJumpersTitlePlaysItsMusicAndThePlayButtonsClickFromItsFrameOn) {
    // The tap presses at 100; the release, which clicks, comes at 101.
    if (!Run("Hoplet", "at 100 tap-object PlayButton\n", 101, 160))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    std::vector<float> out = ReadOutput(dir + "/sound.raw");
    ASSERT_GT(out.size(), 44100u * 2) << "about 2.7 s of sound: the run keeps real time";

    Start music = FirstStart(end, "Sounds/Music");
    Start click = FirstStart(end, "Sounds/Button");
    ASSERT_TRUE(music.found && click.found);
    ASSERT_GE(music.mixedFrames, 0);
    EXPECT_LT(music.mixedFrames, 44100 / 2) << "the music starts with the title";
    // Once faded in (0.5 s) the music is well above silence.
    EXPECT_GT(Rms(out, music.mixedFrames + 30000, music.mixedFrames + 74100), 0.03) << "the music is heard";

    Match m = FindClip(out, Clip("Sounds/Button"), click.mixedFrames);
    // The click's share of the output's energy where it plays, beside the music; a loaded machine
    // (sanitizers, parallel tests) mixes it a little differently, so the bound leaves room.
    EXPECT_GT(m.best, 0.3) << "the click stands out over the music";
    EXPECT_TRUE(HeardFromTheCall(m.at, click.mixedFrames)) << "the release started it";
    EXPECT_TRUE(DuringTheFrame(m.at)) << "the release's frame";
    EXPECT_LT(m.before, 0.2) << "and not before";
}

TEST_F(DiskSound, TakingTheRemoteInTheFirstPlaySceneSoundsItsPickUpAfterSilence) {
    if (!Run("2", "at 40 tap-object Remote\n", 40, 100))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    std::vector<float> out = ReadOutput(dir + "/sound.raw");
    Start pickUp = FirstStart(end, "Sounds/Adventure/PickUp");
    ASSERT_TRUE(pickUp.found);
    ASSERT_GT(pickUp.mixedFrames, 0);
    ASSERT_GT(static_cast<long long>(out.size()), pickUp.mixedFrames + 22050);

    EXPECT_LT(Rms(out, 0, pickUp.mixedFrames), 1e-4) << "nothing sounds before the remote is taken";
    Match m = FindClip(out, Clip("Sounds/Adventure/PickUp"), pickUp.mixedFrames);
    EXPECT_GT(m.best, 0.8) << "the pick-up sound over the drone's hum";
    EXPECT_TRUE(HeardFromTheCall(m.at, pickUp.mixedFrames));
    EXPECT_TRUE(DuringTheFrame(m.at)) << "the tap's frame";
    EXPECT_GT(Rms(out, pickUp.mixedFrames + 11025, pickUp.mixedFrames + 22050), 0.01) << "the drone it woke hums on";
}

}  // namespace
