// AudioSource: plays clips on its object — one main clip (Play/Stop/Pause, looping or not) and any
// number of overlapping one-shots (PlayOneShot).
//
// Play() starts the clip from its beginning, restarting it if it plays. isPlaying() is true while the
// main clip has not reached its end (always, when looping) or a one-shot still sounds, and not while
// paused. Time is real time: sound goes on at time scale 0. volume is clamped to 0..1 here; a one-shot
// sounds at volume × its volume scale. Stop() ends the main clip and the one-shots; Pause()/UnPause()
// hold and resume both where they are. Changing the clip stops the main clip.
//
// With playOnAwake set, the source starts its clip whenever it becomes active and enabled (its object
// activated, or the source enabled). Disabling or deactivating stops it. Playing a disabled source or
// one on an inactive object logs a warning and does nothing; it never stops the caller's step.
//
// The audio system (audio_system.h) advances the sources each frame and drives the mixer when a device
// is open; without one the same state is kept silently.
//
// Scene fields: "clip" (resource path), "volume", "loop", "playOnAwake", "mute".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace platform {

class World;

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;
    static void Describe(ClassBuilder& c);

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    // Seconds into the main clip (0 when it is not playing).
    float time() const;
    // One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Moves the sounds on by `seconds` of real time (the audio system calls it every frame).
    void Advance(float seconds);
    // Gives every sounding voice without a mixer channel one, from its beginning (the device has
    // just opened).
    void StartSilentVoices();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float time = 0;
        float scale = 1;
        bool loop = false;
        int channel = -1;  // the mixer's channel, when a device is open
    };
    bool CanPlay(const char* what) const;
    void StartVoice(Voice& v);
    void StopVoice(Voice& v);
    void ApplyVolume(const Voice& v) const;
    void StopAll();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool mute_ = false;
    bool paused_ = false;
    bool hasMain_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
    World* world_ = nullptr;
    bool listed_ = false;
};

}  // namespace platform
