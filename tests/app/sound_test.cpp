// Sound as it leaves the game: the offscreen runner opens the audio device when asked, and SDL's
// "disk" audio driver writes everything mixed into a file (raw 16-bit stereo). The jumper's title
// must have its music in it; the click of its play button and the adventure's pick-up sound must
// appear in it exactly where the output stood when their trigger frame started them, and nowhere
// before.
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

#include "platform/audio/audio_system.h"
#include "platform/core/resources.h"
#include "platform/runtime/window_runner.h"
#include "support/probe.h"

namespace {

using namespace platform;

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

const AudioPlayRecord* FirstStart(const std::string& clip) {
    for (const AudioPlayRecord& r : AudioSystem::PlayLog())
        if (r.clip == clip) return &r;
    return nullptr;
}

class DiskSound : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        file = dataDir_ + "-sound.raw";
        std::filesystem::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file);
        EngineTest::TearDown();
    }
    // Runs the scene offscreen with sound; false when there is no GL here.
    bool Run(const std::string& scene, const std::string& script, int frames) {
        EXPECT_TRUE(runner->Start(scene));
        std::string error;
        auto parsed = Script::Parse(script, "sound", error);
        EXPECT_TRUE(parsed) << error;
        runner->SetScript(*parsed);
        runner->beforeFrame = [this](int) { frameStart.push_back(AudioSystem::MixedFrames()); };
        WindowOptions options;
        options.offscreen = true;
        options.sound = true;
        options.frames = frames;
        int code = RunWindowed(*runner, options);
        runner->beforeFrame = nullptr;
        if (code == kWindowStartFailed) return false;
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(AudioSystem::deviceOpen()) << "the run closes the device it opened";
        EXPECT_EQ(Log::Count(LogLevel::Info, "Sound: audio driver \"disk\""), 1u);
        return true;
    }
    std::vector<float> Clip(const std::string& path) {
        int rate = 0;
        auto samples = ReadWav(Resources::AssetsFolder() + "/resources/" + path + ".wav", rate);
        EXPECT_EQ(rate, 44100) << path << ": an effect at the device's rate, so its samples reach the output as they are";
        return samples;
    }

    // Where the output stood as each frame began.
    ::testing::AssertionResult DuringFrame(long long at, int frame) const {
        if (frame + 1 >= static_cast<int>(frameStart.size())) return ::testing::AssertionFailure() << "no frame " << frame;
        // The mixer starts a sound with the first buffer it mixes after the call: up to one buffer on.
        long long from = frameStart[static_cast<std::size_t>(frame)], to = frameStart[static_cast<std::size_t>(frame) + 1] + 1024;
        if (at >= from && at <= to) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "heard from sample " << at << ", frame " << frame << " covers " << from
                                             << " to " << to;
    }

    std::string file;
    std::vector<long long> frameStart;  // MixedFrames() at the start of each frame
};

TEST_F(DiskSound, TheJumpersTitlePlaysItsMusicAndThePlayButtonsClickFromItsFrameOn) {
    if (!Run("Hoplet", "at 100 tap-object PlayButton\n", 160))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    std::vector<float> out = ReadOutput(file);
    ASSERT_GT(out.size(), 44100u * 2) << "about 2.7 s of sound: the run keeps real time";

    const AudioPlayRecord* music = FirstStart("Sounds/Music");
    const AudioPlayRecord* click = FirstStart("Sounds/Button");
    ASSERT_TRUE(music && click);
    ASSERT_GE(music->mixedFrames, 0);
    EXPECT_LT(music->mixedFrames, 44100 / 2) << "the music starts with the title";
    // Once faded in (0.5 s) the music is well above silence (about −40 dBFS and less).
    EXPECT_GT(Rms(out, music->mixedFrames + 30000, music->mixedFrames + 74100), 0.03) << "the music is heard";

    Match m = FindClip(out, Clip("Sounds/Button"), click->mixedFrames);
    EXPECT_GT(m.best, 0.5) << "the click stands out over the music";
    EXPECT_NEAR(static_cast<double>(m.at), static_cast<double>(click->mixedFrames), 64.0)
        << "heard from where the output stood when the release started it";
    EXPECT_TRUE(DuringFrame(m.at, 101)) << "the release, one frame after the press";
    EXPECT_LT(m.before, 0.2) << "and not before";
}

TEST_F(DiskSound, TakingTheRemoteInTheFirstPlaySceneSoundsItsPickUpAfterSilence) {
    if (!Run("2", "at 40 tap-object Remote\n", 100))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    std::vector<float> out = ReadOutput(file);
    const AudioPlayRecord* pickUp = FirstStart("Sounds/Adventure/PickUp");
    ASSERT_TRUE(pickUp);
    ASSERT_GT(pickUp->mixedFrames, 0);
    ASSERT_GT(static_cast<long long>(out.size()), pickUp->mixedFrames + 22050);

    EXPECT_LT(Rms(out, 0, pickUp->mixedFrames), 1e-4) << "nothing sounds before the remote is taken";
    Match m = FindClip(out, Clip("Sounds/Adventure/PickUp"), pickUp->mixedFrames);
    EXPECT_GT(m.best, 0.8) << "the pick-up sound over the drone's hum";
    EXPECT_NEAR(static_cast<double>(m.at), static_cast<double>(pickUp->mixedFrames), 64.0);
    EXPECT_TRUE(DuringFrame(m.at, 40)) << "the tap";
    EXPECT_GT(Rms(out, pickUp->mixedFrames + 11025, pickUp->mixedFrames + 22050), 0.01)
        << "the drone it woke hums on";
}

}  // namespace
