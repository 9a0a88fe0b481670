/*
 * Checks sound clips, the audio source component and its playback record against sound files that
 * the tests build byte by byte. The fixture writes two silent WAVs, of 0.5 s and 0.1 s, into a
 * scratch resource folder. A test loads clips by path, attaches one to a source on a new object
 * and steps the runner, whose frames last 1/60 s, so 30 frames play the long clip and 6 the short
 * one. Results are read from the source and from the static log and counters of AudioSystem. Only
 * the last two tests open an output device, and they expect the same state with it.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "support/probe.h"

using namespace platform;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends v lowest byte first, whatever the host's byte order, because WAV and Ogg fields are
// little-endian: 8000 (0x1F40) becomes 40 1F 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void PutText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }

// A mono 16-bit PCM WAV of `seconds` of silence at 8000 Hz.
Bytes Wav(float seconds) {
    // Two bytes a sample: 0.5 s gives 4000 samples and 8000 bytes. The cast drops a fraction of a
    // sample before the doubling, so the byte count stays even.
    const std::uint32_t rate = 8000, bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    Bytes b;
    PutText(b, "RIFF");
    // The RIFF size counts what follows this field: 36 more header bytes plus the samples. The
    // damage tests below rely on the offsets of this 44-byte header.
    Put32(b, 36 + bytes);
    PutText(b, "WAVEfmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutText(b, "data");
    Put32(b, bytes);
    b.resize(b.size() + bytes, 0);
    return b;
}

// The header pages of an Ogg Vorbis stream: its identification page and a last page at `samples`.
Bytes OggHeaders(std::uint32_t rate, std::uint64_t samples) {
    Bytes b;
    // Adds one page: 28 header bytes, then the payload as a single segment. The segment's length
    // is one byte, so a payload must stay below 255 bytes; the two used here have 30 and 10.
    auto page = [&](std::uint64_t granule, const Bytes& payload) {
        PutText(b, "OggS");
        b.push_back(0);
        b.push_back(0);
        Put32(b, static_cast<std::uint32_t>(granule));
        Put32(b, static_cast<std::uint32_t>(granule >> 32));
        Put32(b, 1);
        Put32(b, 0);
        Put32(b, 0);
        b.push_back(1);
        b.push_back(static_cast<unsigned char>(payload.size()));
        b.insert(b.end(), payload.begin(), payload.end());
    };
    Bytes id;
    id.push_back(1);
    PutText(id, "vorbis");
    Put32(id, 0);
    id.push_back(2);
    Put32(id, rate);
    Put32(id, 0);
    Put32(id, 0);
    Put32(id, 0);
    id.push_back(0xB8);
    id.push_back(1);
    page(0, id);
    // The clip's length comes from this page's position divided by the rate: 132300 samples at
    // 44100 Hz are 3 s. The payload is filler.
    page(samples, Bytes(10, 0));
    return b;
}

// Gives each test its own resource folder, named by process id and a counter so that test
// processes running side by side do not share files.
class Audio : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = ::testing::TempDir() + "audio-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
        std::filesystem::create_directories(root_ + "/Sounds");
        // Has to come before a clip is loaded: paths such as Sounds/Half are looked up under this
        // root, without the extension.
        Resources::SetRoot(root_);
        Write("Sounds/Half.wav", Wav(0.5f));
        Write("Sounds/Tenth.wav", Wav(0.1f));
    }
    void TearDown() override {
        // The resource folder is shared by the whole process, so it is set back to the game's
        // assets before the scratch folder goes.
        Resources::SetAssetsFolder(GAMES_ASSETS_DIR);
        std::filesystem::remove_all(root_);
        EngineTest::TearDown();
    }
    void Write(const std::string& path, const Bytes& data) {
        std::ofstream(root_ + "/" + path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                                  static_cast<std::streamsize>(data.size()));
    }
    static std::shared_ptr<AudioClip> Clip(const std::string& path) { return Resources::Load<AudioClip>(path); }
    // The clip is set but not started; a test starts it with Play or through the play-on-awake
    // flag.
    AudioSource* Source(GameObject* go, const std::string& clip = "Sounds/Half") {
        auto* s = Add<AudioSource>(go);
        s->SetClip(Clip(clip));
        return s;
    }
    std::string root_;
};

TEST_F(Audio, ClipsLoadByPathWithTheirLength) {
    auto half = Clip("Sounds/Half");
    ASSERT_NE(half, nullptr);
    EXPECT_NEAR(half->length(), 0.5f, 1e-6f);
    EXPECT_EQ(half->frequency(), 8000);
    EXPECT_EQ(half->channels(), 1);
    EXPECT_EQ(half->path, "Sounds/Half");
    Write("Sounds/Theme.ogg", OggHeaders(44100, 44100 * 3));
    auto ogg = Clip("Sounds/Theme");
    ASSERT_NE(ogg, nullptr);
    EXPECT_NEAR(ogg->length(), 3.0f, 1e-5f);
    EXPECT_EQ(ogg->channels(), 2);
    // The game's own sounds.
    Resources::SetAssetsFolder(GAMES_ASSETS_DIR);
    auto jump = Clip("Sounds/Jump");
    ASSERT_NE(jump, nullptr);
    // The file's 26504 bytes less a 44-byte header leave 26460 bytes of samples; at 44100 Hz and 2
    // bytes each that is 0.3 s.
    EXPECT_NEAR(jump->length(), (26504.0f - 44) / (44100 * 2), 1e-4f);
}

TEST_F(Audio, MissingClipIsNullWithoutErrorAndDamagedOneThrows) {
    EXPECT_EQ(Clip("Sounds/Nothing"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
    Bytes truncatedHeader = Wav(0.1f);
    // 20 bytes end right after the size of the fmt chunk, before its body.
    truncatedHeader.resize(20);
    Bytes noData = Wav(0.1f);
    // 36 bytes keep the whole fmt chunk and cut off the data chunk.
    noData.resize(36);
    Bytes badRate = Wav(0.1f);
    // Bytes 24 to 27 hold the sample rate, by which a length would be divided.
    badRate[24] = badRate[25] = badRate[26] = badRate[27] = 0;
    Bytes oggNoEnd = OggHeaders(44100, 100);
    // The first page takes 58 bytes, so 60 leave two bytes of the last page and no end position to
    // read.
    oggNoEnd.resize(60);
    Bytes oggWrongCodec = OggHeaders(44100, 100);
    // Offset 29 is the v of "vorbis": 28 bytes of page header and the packet type come before it.
    oggWrongCodec[29] = 'X';
    struct Case {
        const char* path;
        Bytes data;
    };
    for (const Case& c : {Case{"Sounds/Text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}}, Case{"Sounds/Short.wav", truncatedHeader},
                          Case{"Sounds/NoData.wav", noData}, Case{"Sounds/Rate.wav", badRate},
                          Case{"Sounds/Cut.ogg", oggNoEnd}, Case{"Sounds/Codec.ogg", oggWrongCodec},
                          Case{"Sounds/Empty.ogg", Bytes{}}}) {
        Write(c.path, c.data);
        std::string path = std::filesystem::path(c.path).replace_extension().string();
        EXPECT_THROW(Clip(path), ResourceLoadError) << c.path;
    }
}

TEST_F(Audio, PlayRunsForTheClipsLengthInRealTimeAndRestartsFromTheStart) {
    auto* s = Source(Make("Music"));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    runner->Step(12);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    s->Play();  // from the start again
    EXPECT_FLOAT_EQ(s->time(), 0);
    Time::SetTimeScale(0);  // game time stopped: sound goes on
    // 29 frames reach 0.483 s of the 0.5 s clip; one more reaches its end.
    runner->Step(29);
    EXPECT_TRUE(s->isPlaying());
    runner->Step(1);
    EXPECT_FALSE(s->isPlaying());
    Time::SetTimeScale(1);
    s->SetLoop(true);
    s->Play();
    // 45 frames are 0.75 s: one full pass and 0.25 s of the next.
    runner->Step(45);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f) << "a loop wraps";
    // The count goes up with each Play call, the restart included; the loop's wrap adds nothing.
    EXPECT_EQ(AudioSystem::PlayCount("Sounds/Half"), 3);
}

TEST_F(Audio, OneShotsOverlapOnOneSourceWithTheirScale) {
    auto* s = Source(Make("Fx"));
    s->SetVolume(0.8f);
    // Play is not called in this test, so isPlaying and the counts come from one-shots alone,
    // although the source has a clip.
    s->PlayOneShot(Clip("Sounds/Half"), 0.8f);
    runner->Step(3);
    s->PlayOneShot(Clip("Sounds/Tenth"), 0.5f);
    s->PlayOneShot(Clip("Sounds/Tenth"));
    EXPECT_EQ(s->oneShotCount(), 3);
    EXPECT_TRUE(s->isPlaying());
    // 6 frames end the two 0.1 s sounds, while the long one is only at 9 frames, 0.15 s.
    runner->Step(6);
    EXPECT_EQ(s->oneShotCount(), 1) << "the two short ones ended, the long one goes on";
    const auto& log = AudioSystem::PlayLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].oneShot);
    // The log keeps the source's volume and the call's scale apart, not their product of 0.64.
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(log[0].volumeScale, 0.8f);
    EXPECT_EQ(log[1].clip, "Sounds/Tenth");
    EXPECT_FLOAT_EQ(log[1].volumeScale, 0.5f);
    EXPECT_EQ(log[2].object, "Fx");
    s->Stop();
    EXPECT_FALSE(s->isPlaying()) << "Stop ends the one-shots too";
    s->PlayOneShot(nullptr, 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "null AudioClip"), 1u);
}

TEST_F(Audio, VolumeIsClampedAtTheSource) {
    auto* s = Source(Make("S"));
    struct Case {
        float in, want;
    };
    // NaN needs its own case: it fails both comparisons of an ordinary clamp and would pass
    // through unchanged.
    for (Case c : {Case{1.7f, 1}, Case{-0.3f, 0}, Case{0.25f, 0.25f}, Case{std::nanf(""), 0}}) {
        s->SetVolume(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.want) << c.in;
    }
}

TEST_F(Audio, PlayOnAwakeStartsWhenActivatedOrEnabled) {
    GameObject* drone = Make("Drone100 (1)");
    // The source is added while the object is inactive, so the flag is in place before activation.
    // On an active object Awake and OnEnable run inside Add, before a test could set it.
    drone->SetActive(false);
    auto* s = Source(drone);
    s->SetPlayOnAwake(true);
    s->SetLoop(true);
    EXPECT_FALSE(s->isPlaying());
    drone->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    drone->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "deactivation stops it";
    drone->SetActive(true);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    // Without the flag nothing starts by itself.
    GameObject* quiet = Make("Quiet");
    quiet->SetActive(false);
    auto* q = Source(quiet);
    quiet->SetActive(true);
    EXPECT_FALSE(q->isPlaying());
}

TEST_F(Audio, PlayingADisabledOrInactiveSourceOnlyWarns) {
    GameObject* go = Make("Door");
    auto* s = Source(go);
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(Clip("Sounds/Tenth"));
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    go->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // Three refusals: Play and PlayOneShot on the disabled source, then Play on the inactive
    // object. A refused call leaves no entry in the play log.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Can not play a disabled audio source"), 3u);
    EXPECT_TRUE(AudioSystem::PlayLog().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

TEST_F(Audio, PauseHoldsAndUnPauseResumes) {
    auto* s = Source(Make("S"));
    s->Play();
    s->PlayOneShot(Clip("Sounds/Tenth"));
    runner->Step(3);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // 30 frames would end both the clip and the one-shot, which has 0.05 s left, so this shows
    // that neither advances.
    runner->Step(30);
    EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
    EXPECT_EQ(s->oneShotCount(), 1);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    runner->Step(3);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
}

TEST_F(Audio, ChangingTheClipStopsTheOldOne) {
    auto* s = Source(Make("S"));
    s->Play();
    s->SetClip(Clip("Sounds/Tenth"));
    EXPECT_FALSE(s->isPlaying());
    s->SetClip(nullptr);
    s->Play();  // nothing to play
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, SceneFieldsSetTheSource) {
    auto* s = Add<AudioSource>(Make("S"));
    const ClassInfo* info = ClassRegistry::Find("AudioSource");
    ASSERT_NE(info, nullptr);
    struct NoRefs : ReadContext {
        GameObject* ResolveObject(const Json&) override { return nullptr; }
    } ctx;
    // Fields are found by name in the registry, as scene data names them. The clip is given as a
    // resource path, and the volume is clamped as in SetVolume, so 3 becomes 1.
    info->FindField("clip")->read(*s, Json("Sounds/Half"), ctx);
    info->FindField("volume")->read(*s, Json(3), ctx);
    info->FindField("loop")->read(*s, Json(true), ctx);
    info->FindField("playOnAwake")->read(*s, Json(true), ctx);
    EXPECT_EQ(s->clip()->path, "Sounds/Half");
    EXPECT_FLOAT_EQ(s->volume(), 1);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->playOnAwake());
    // Loading a missing clip directly gives null, but a scene field that names one is an error.
    EXPECT_THROW(info->FindField("clip")->read(*s, Json("Sounds/Nothing"), ctx), DataError);
}

// The mixer backend keeps the same state as the silent one (SDL_AUDIODRIVER=dummy in the tests).
TEST_F(Audio, MixerBackendKeepsTheSameState) {
    // A driver already chosen in the environment is kept; the dummy one needs no sound hardware.
    // This has to be set before the device opens.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioSystem::OpenDevice()) GTEST_SKIP() << "no audio device";
    auto* s = Source(Make("S"));
    s->Play();
    s->PlayOneShot(Clip("Sounds/Tenth"), 0.5f);
    s->SetVolume(0.3f);
    // 9 frames are 0.15 s: past the one-shot's 0.1 s, within the clip's 0.5 s.
    runner->Step(9);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
    s->Pause();
    s->UnPause();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    Write("Sounds/Garbage.wav", Bytes(64, 7));
    EXPECT_THROW(Clip("Sounds/Garbage"), ResourceLoadError);
    AudioSystem::CloseDevice();
    EXPECT_FALSE(AudioSystem::deviceOpen());
    s->Play();  // silent again, same state
    EXPECT_TRUE(s->isPlaying());
}

// A scene's sources may start before the window runner opens the device: they are heard once it
// opens, and the output's clock runs from there.
TEST_F(Audio, SoundsStartedBeforeTheDeviceOpensAreHeardOnceItOpens) {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* loop = Source(Make("Loop"));
    loop->SetLoop(true);
    loop->Play();
    auto* fx = Source(Make("Fx"));
    fx->PlayOneShot(Clip("Sounds/Half"));
    auto* paused = Source(Make("Paused"));
    paused->Play();
    paused->Pause();
    // The entry read here belongs to the paused source, the last one to play.
    EXPECT_EQ(AudioSystem::PlayLog().back().mixedFrames, -1) << "no device, no output position";
    EXPECT_EQ(AudioSystem::MixedFrames(), 0);
    // The mixer takes a pause made in SDL's first millisecond (its clock still at 0) for none; in a
    // run the window has started SDL long before.
    SDL_InitSubSystem(SDL_INIT_TIMER);
    SDL_Delay(2);
    if (!AudioSystem::OpenDevice()) GTEST_SKIP() << "no audio device";
    EXPECT_EQ(Log::Count(LogLevel::Info, "Sound: audio driver"), 1u);
    // Channel -1 asks about all channels, and SDL_mixer counts a paused channel as playing too,
    // hence 3 and not 2.
    EXPECT_EQ(Mix_Playing(-1), 3) << "the loop, the one-shot and the paused clip have channels";
    EXPECT_EQ(Mix_Paused(-1), 1) << "the paused one stays paused";
    loop->Play();
    EXPECT_GE(AudioSystem::PlayLog().back().mixedFrames, 0);
    AudioSystem::CloseDevice();
    // Balances the SDL_InitSubSystem above, since SDL counts the inits of each subsystem.
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
