// AudioSystem: moves every enabled AudioSource on by the real frame time, and owns the mixer device.
//
// Two backends keep the same state: the SDL_mixer device (opened by the window runner with
// OpenDevice(); tests may open it too with SDL_AUDIODRIVER=dummy) and silence (headless runs, or when
// no device opens). Sources keep their own clocks either way, so isPlaying and time mean the same
// with and without sound. Sounds that began while no device was open (a scene's play-on-awake
// sources load before the window runner opens it) start sounding, from their beginning, when it opens.
//
// Every start of a sound is recorded in PlayLog() (cleared when a runner starts) for tests and the
// headless dump, with the output's position at that moment (MixedFrames()): a sound started then is
// heard from that sample frame of the output on.
#pragma once

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace platform {

class AudioSource;

struct AudioPlayRecord {
    std::string clip;        // the clip's resource path
    std::string object;      // the source's object name
    float volume = 1;        // the source's volume at that moment
    float volumeScale = 1;   // the one-shot's scale (1 for Play)
    bool oneShot = false;
    bool loop = false;
    long long mixedFrames = -1;  // MixedFrames() when it started; −1 without a device
};

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    void BeforeUpdate() override;

    // Opens the mixer on the default output device and logs one line saying which; false (after one
    // warning naming SDL's message) when there is none, and the sources stay silent.
    static bool OpenDevice();
    static void CloseDevice();
    static bool deviceOpen();
    // Sample frames (one sample per channel) the device has mixed since it opened: the output's
    // clock. 0 without a device. Read on the main thread while the mixer's thread advances it.
    static long long MixedFrames();

    static const std::vector<AudioPlayRecord>& PlayLog();
    static void ClearPlayLog();
    // Starts of a clip (by resource path) in the log.
    static int PlayCount(const std::string& clipPath);

private:
    friend class AudioSource;
    static void Add(AudioSource& s);
    static void Remove(AudioSource& s);
    static void Record(AudioPlayRecord r);
};

}  // namespace platform
