/*
 * Steps a SoundLoaderManager frame by frame and checks its flags, its two audio sources, the play
 * log and the message log. Music and effects have a source each on the host, and the effects
 * source appears only with the first effect that is accepted and loaded. Volume setters store a
 * value at once, but a running fade or a pause holds it back from the sources. Many expected
 * numbers are frame counts, so they depend on the fixed time step and on the fade rates.
 */
#include "hoplet/core/sound_loader_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "support/probe.h"

using namespace platform;
using Hoplet::SoundLoaderManager;

namespace {

// A sound loader on the host object, set up as the game manager does it: created, handed the host and
// the volumes, and the music "Music" started with a fade-in, all before the loader's Start.
class Sound : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = Make("GameManager");
        sound = Add<SoundLoaderManager>(host);
        // The play log is kept by AudioSystem itself, so entries from earlier would otherwise
        // count in this test.
        AudioSystem::ClearPlayLog();
    }
    // Runs no frame, so the loader's Start is still to come when this returns. Tests that need
    // effects must step once first.
    void StartUp(float fx, float music) {
        sound->InitializeSoundManager(host, fx, music);
        sound->AddMusic("Music", true, true);
    }
    // Frames until the music's fade-in ends, at most `limit`.
    int RunFadeIn(int limit = 200) {
        // At least one frame runs even when no fade is active. The limit ends the loop if the flag
        // never drops.
        int frames = 0;
        do {
            runner->Step(1);
            ++frames;
        } while (sound->fadeInMusic && frames < limit);
        return frames;
    }
    static std::size_t Infos() { return Log::Count(LogLevel::Info, ""); }

    GameObject* host = nullptr;
    SoundLoaderManager* sound = nullptr;
};

TEST_F(Sound, TheMusicFadesInFromZeroAndThenStandsAtExactlyTheMusicVolume) {
    struct Case {
        float music;
        int fadeFrames;  // frames until the fade-in has ended
        float highest;   // the loudest step of the fade (it may pass the target by less than a step)
    } cases[] = {{1.0f, 31, 1.0f}, {0.55f, 18, 17.0f / 30.0f}, {0.0f, 1, 0.0f}};
    // Each frame adds 1/30. For 1.0, frame 30 reaches the target and frame 31 ends the fade. For
    // 0.55, 16/30 is still below, 17/30 (about 0.567) passes it, and frame 18 sets exactly 0.55.
    // For 0 the first frame already ends the fade.
    for (const Case& c : cases) {
        // The test framework has already called SetUp and will call TearDown at the end, so this
        // order keeps the calls paired. The host and sound pointers are new after it.
        TearDown();  // a fresh runner and loader for each case
        SetUp();
        StartUp(1, c.music);
        ASSERT_TRUE(sound->musicSource);
        EXPECT_EQ(sound->musicSource->volume(), 0.0f);
        EXPECT_TRUE(sound->musicSource->isPlaying());
        EXPECT_TRUE(sound->musicSource->loop());
        int frames = 0;
        float highest = 0;
        std::vector<float> volumes;
        while (sound->fadeInMusic && frames < 200) {
            runner->Step(1);
            ++frames;
            volumes.push_back(sound->musicSource->volume());
            // Counts a volume only while the fade is still on, which leaves out the final exact
            // value and lets the slight overshoot show.
            if (sound->fadeInMusic) highest = std::max(highest, sound->musicSource->volume());
        }
        EXPECT_EQ(frames, c.fadeFrames) << c.music;
        EXPECT_NEAR(highest, c.highest, 1e-5f) << c.music;
        // With a target of 0 the fade ends in the first frame, so there is no first step to
        // measure.
        if (c.music > 0) {
            EXPECT_NEAR(volumes[0], 1.0f / 30.0f, 1e-6f) << "time step / 0.5";
        }
        EXPECT_EQ(sound->musicSource->volume(), c.music) << "the exact volume once the fade has ended";
        EXPECT_FALSE(sound->volumesChanged);
        EXPECT_TRUE(sound->musicSource->isPlaying());
    }
}

TEST_F(Sound, AFadeOutWhileTheGameIsPausedLosesFourHundredthsAFrameAndLogsEachVolume) {
    StartUp(1, 1);
    RunFadeIn();
    runner->Step(1);
    ASSERT_EQ(sound->musicSource->volume(), 1.0f);
    // With the time scale at 0, a fade measured in scaled time would stand still; the loss of 0.04
    // a frame shows that this one goes on.
    Time::SetTimeScale(0);
    Log::ClearCapture();
    sound->FadeOutMusic();
    runner->Step(1);
    EXPECT_NEAR(sound->musicSource->volume(), 0.96f, 1e-6f);
    runner->Step(1);
    EXPECT_NEAR(sound->musicSource->volume(), 0.92f, 1e-6f);
    ASSERT_GE(Log::Lines().size(), 2u);
    // The volume is logged before it is lowered: the first frame writes 1 and leaves 0.96, the
    // second writes 0.96 and leaves 0.92.
    EXPECT_EQ(Log::Lines()[0].message, "1");
    EXPECT_EQ(Log::Lines()[1].message, "0.96");
    // Starts at 2 for the two frames already stepped above.
    int frames = 2;
    while (sound->fadeOutMusic && frames < 100) {
        runner->Step(1);
        ++frames;
    }
    Time::SetTimeScale(1);
    // 1 → 0.08 in 23 steps of 0.04, one line each; the 24th cuts to 0 and stops.
    EXPECT_EQ(frames, 24);
    EXPECT_EQ(Infos(), 23u);
    EXPECT_EQ(sound->musicSource->volume(), 0.0f);
    EXPECT_FALSE(sound->musicSource->isPlaying());
    EXPECT_EQ(sound->musicSource->clip(), nullptr);
    EXPECT_TRUE(sound->musicFadedOut);
}

TEST_F(Sound, AnEffectAskedForBeforeTheLoaderStartedIsRefusedSilently) {
    StartUp(1, 1);
    // No frame has run since StartUp, so the loader's Start has not either. The refusal leaves no
    // source, no play record and no message.
    sound->AddFxSound("Woosh", false);  // the title popup's opening sound, in the same step
    EXPECT_FALSE(sound->fxSource);
    EXPECT_EQ(AudioSystem::PlayCount("Sounds/Woosh"), 0);
    EXPECT_EQ(Log::Lines().size(), 0u);
    runner->Step(1);
    sound->AddFxSound("Woosh", false);
    ASSERT_TRUE(sound->fxSource);
    EXPECT_EQ(AudioSystem::PlayCount("Sounds/Woosh"), 1);
    const AudioPlayRecord& played = AudioSystem::PlayLog().back();
    EXPECT_TRUE(played.oneShot);
    EXPECT_EQ(played.object, "GameManager");
}

TEST_F(Sound, EffectsPlayAsOverlappingOneShotsScaledByTheSourceVolume) {
    StartUp(0.5f, 1);
    runner->Step(1);
    sound->AddFxSound("Jump", false);
    sound->AddFxSound("Land", false);
    // Both effects were asked for without a frame between them, and a count of 2 shows that the
    // second did not cut off the first.
    EXPECT_EQ(sound->fxSource->oneShotCount(), 2);
    const AudioPlayRecord& land = AudioSystem::PlayLog().back();
    EXPECT_EQ(land.clip, "Sounds/Land");
    EXPECT_EQ(land.volume, 0.5f);
    // The stored 0.5 is recorded twice, as the volume of the source and as the scale of the
    // one-shot.
    EXPECT_EQ(land.volumeScale, 0.5f);
    EXPECT_NE(sound->fxSource.TryGet(), sound->musicSource.TryGet()) << "two sources on the host";
    EXPECT_EQ(host->GetComponents<AudioSource>().size(), 2u);
}

TEST_F(Sound, AMissingClipIsReportedByNameAndCreatesNoSource) {
    StartUp(1, 1);
    runner->Step(1);
    sound->AddFxSound("NoSuchSound", false);
    EXPECT_EQ(Errors("NoSuchSound Could not be loaded"), 1u);
    EXPECT_FALSE(sound->fxSource);
    // Missing music leaves the playing music alone.
    sound->AddMusic("NoSuchMusic", true, true);
    EXPECT_EQ(Errors("NoSuchMusic Could not be loaded"), 1u);
    // The failed load leaves musicClip null while the source still plays the old clip, so
    // musicClip does not tell what is being heard.
    EXPECT_EQ(sound->musicClip, nullptr);
    EXPECT_TRUE(sound->musicSource->isPlaying());
    EXPECT_EQ(sound->musicSource->clip()->path, "Sounds/Music");
}

TEST_F(Sound, ADamagedClipIsReportedWithItsFolderAndThenAsNotLoaded) {
    // The resource root is shared state. It is put back before the first check, so an ASSERT that
    // leaves the test early cannot leave the temporary folder in place.
    const std::string root = Resources::Root();
    const std::filesystem::path dir = std::filesystem::path(dataDir_) / "resources";
    std::filesystem::create_directories(dir / "Sounds");
    // The stream is a temporary object, so the file is written and closed by the end of this
    // statement, before the loader opens it.
    std::ofstream(dir / "Sounds" / "Broken.wav") << "not a sound at all";
    Resources::SetRoot(dir.string());
    Resources::ClearCache();
    // Lets the loader's Start run; before that the effect would be refused silently and the
    // damaged file never read.
    runner->Step(1);
    sound->InitializeSoundManager(host, 1, 1);
    sound->AddFxSound("Broken", false);
    Resources::SetRoot(root);
    Resources::ClearCache();
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0].message, "Error loading sound Broken in folder Sounds");
    EXPECT_EQ(Log::Lines()[1].message, "Broken Could not be loaded");
}

TEST_F(Sound, SetVolumesClampAndReachTheSourcesInTheFirstFrameWithoutAFade) {
    StartUp(1, 1);
    runner->Step(5);  // fading in
    // Out-of-range values are clamped as they are stored: 1.7 becomes 1 and -0.3 becomes 0, and
    // the getters show it without a frame.
    sound->SetMusicVoulme(1.7f);
    sound->SetFXVoulme(-0.3f);
    EXPECT_EQ(sound->GetMusicVolume(), 1.0f);
    EXPECT_EQ(sound->GetFxVolume(), 0.0f);
    sound->AddFxSound("Button", false);
    EXPECT_EQ(sound->fxSource->volume(), 0.0f) << "an effect takes the stored volume as it plays";
    // Five frames have brought the fade to 5/30, about 0.167. The next one gives 0.2, still under
    // 0.25, so the fade is running when the flags are checked.
    sound->SetMusicVoulme(0.25f);
    runner->Step(1);
    EXPECT_TRUE(sound->fadeInMusic);
    EXPECT_TRUE(sound->volumesChanged) << "not applied while the fade-in runs";
    RunFadeIn();
    EXPECT_FALSE(sound->volumesChanged);
    EXPECT_EQ(sound->musicSource->volume(), 0.25f);
    // No effect fade is active, so a single frame is enough to bring the new volume to the source.
    sound->SetFXVoulme(0.75f);
    runner->Step(1);
    EXPECT_EQ(sound->fxSource->volume(), 0.75f);
}

TEST_F(Sound, NewMusicWaitsForTheOldToFadeOutThenFadesInLooping) {
    StartUp(1, 1);
    RunFadeIn();
    runner->Step(1);
    // Music is already playing, so the new clip has to wait. The last argument asks for no loop,
    // which a waiting clip does not follow.
    sound->AddMusic("Highscore", true, false);
    EXPECT_TRUE(sound->musicPending);
    EXPECT_EQ(sound->musicSource->clip()->path, "Sounds/Music") << "the old music plays on while it fades";
    int frames = 0;
    while (sound->musicPending && frames < 100) {
        runner->Step(1);
        ++frames;
    }
    // 0.5 s of fading at 1/30 a frame: above 0.1 for 27 frames, cut in the 28th.
    EXPECT_EQ(frames, 28);
    EXPECT_EQ(sound->musicSource->clip()->path, "Sounds/Highscore");
    EXPECT_TRUE(sound->musicSource->loop()) << "a waiting clip always loops";
    EXPECT_TRUE(sound->musicSource->isPlaying());
    // The clip is exchanged at volume 0 with the fade-in already set, so the new music does not
    // start with a jump in loudness.
    EXPECT_EQ(sound->musicSource->volume(), 0.0f);
    EXPECT_TRUE(sound->fadeInMusic);
    RunFadeIn();
    runner->Step(1);
    EXPECT_EQ(sound->musicSource->volume(), 1.0f);
}

TEST_F(Sound, StopSoundsWithFadeRefusesEffectsUntilTheFirstFadeOutEnds) {
    StartUp(1, 1);
    RunFadeIn();
    // Creates the effects source, so that there is something for the effects fade to work on.
    sound->AddFxSound("Collect", false);
    sound->StopSoundsWithFade();
    EXPECT_TRUE(sound->fadeOutMusic);
    EXPECT_TRUE(sound->fadeOutFx);
    sound->AddFxSound("Jump", false);
    EXPECT_EQ(AudioSystem::PlayCount("Sounds/Jump"), 0);
    int frames = 0;
    // The flag is cleared by StopSoundsWithFade and comes back when a fade-out ends, so the loop
    // waits for the flag and not for a fixed number of frames.
    while (!sound->fxAllowed && frames < 100) {
        runner->Step(1);
        ++frames;
    }
    ASSERT_TRUE(sound->fxAllowed);
    EXPECT_FALSE(sound->musicSource->isPlaying());
    sound->AddFxSound("Jump", false);
    EXPECT_EQ(AudioSystem::PlayCount("Sounds/Jump"), 1);
}

TEST_F(Sound, PauseSilencesBothSourcesAndResumeRestoresTheStoredVolumes) {
    StartUp(0.5f, 0.8f);
    RunFadeIn();
    runner->Step(1);
    sound->AddFxSound("Land", true);  // a looping effect
    sound->PauseAllSounds();
    // Pausing acts inside the call: no frame is stepped before these checks.
    EXPECT_EQ(sound->musicSource->volume(), 0.0f);
    EXPECT_EQ(sound->fxSource->volume(), 0.0f);
    EXPECT_FALSE(sound->musicSource->isPlaying());
    // Stored but held back: the two frames leave the source at 0, and resuming then gives 0.6, not
    // the 0.8 from before the pause.
    sound->SetMusicVoulme(0.6f);
    runner->Step(2);
    EXPECT_EQ(sound->musicSource->volume(), 0.0f) << "volumes wait while paused";
    sound->ResumeAllSounds();
    EXPECT_EQ(sound->musicSource->volume(), 0.6f);
    EXPECT_EQ(sound->fxSource->volume(), 0.5f);
    EXPECT_TRUE(sound->musicSource->isPlaying());
    EXPECT_TRUE(sound->fxSource->isPlaying());
}

TEST_F(Sound, StopAllSoundsBeforeAnyEffectEndsQuietlyAtTheMissingSource) {
    StartUp(1, 1);
    runner->Step(1);
    // No effect has been played, so there is no effects source. The music is silenced, stopped and
    // freed of its clip before the call meets that gap, and the empty log shows that it ends
    // without an error.
    sound->StopAllSounds();
    EXPECT_EQ(sound->musicSource->volume(), 0.0f);
    EXPECT_FALSE(sound->musicSource->isPlaying());
    EXPECT_EQ(sound->musicSource->clip(), nullptr);
    EXPECT_EQ(Log::Lines().size(), 0u);
}

}  // namespace
