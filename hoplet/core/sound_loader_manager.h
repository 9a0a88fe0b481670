// SoundLoaderManager: the jumper's music and sound effects.
//
// Two audio sources, added on first need to a host object (the game manager's), carry all sound: one
// for the music, which fades in when it starts and fades the old music out before a new one takes
// over, and one shared source on which every effect plays. Clips are loaded from the resource folder
// "Sounds" at every request (nothing is cached). The loader holds the music and effects volumes
// (0..1) and applies them to the sources in the first frame in which no fade runs and sound is not
// paused.
//
// Effects are refused until the component has started (its Start sets the fade times to 0.5 s and
// allows effects), and from StopSoundsWithFade until a fade-out ends. A missing clip is logged as the
// name followed by " Could not be loaded"; a damaged one first as "Error loading sound ..."; a refused
// effect is silent.
//
// Fades run on game time; while the time scale is 0 a fade-in stands still and a fade-out loses
// 0.02 / fadeOutTime a frame. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class SoundLoaderManager : public platform::MonoBehaviour {
public:
    // ---- used by the game ----------------------------------------------------------------------
    // The host of the two sources and the volumes, stored as given (no clamping); marks the volumes
    // as changed.
    void InitializeSoundManager(platform::GameObject* host, float effectsVolume, float musicVolumeValue);
    // Loads "Sounds/<name>" and starts it as the music. With fade: from volume 0 up to the music
    // volume, or, while music plays, after the old music has faded out (the new one then loops).
    void AddMusic(const std::string& name, bool fade, bool loop);
    // Loads "Sounds/<name>" and plays it on the effects source: once, overlapping (loop off), or as
    // the source's looping clip (loop on).
    void AddFxSound(const std::string& name, bool loop);
    // Clamp to 0..1 and store; the sources follow in the next frame without a fade.
    void SetFXVoulme(float volume);
    void SetMusicVoulme(float volume);

    // ---- further operations --------------------------------------------------------------------
    float GetFxVolume() const { return fxVolume; }
    float GetMusicVolume() const { return musicVolume; }
    void StopMusic();
    void StopFxSounds();
    void StopAllSounds();
    void PauseAllSounds();
    void ResumeAllSounds();
    void FadeOutMusic();
    void StopSoundsWithFade();

    void Start() override;
    // In order: the music's fade-out, the effects' fade-out, the music's fade-in, a waiting music clip,
    // then the volumes when nothing fades.
    void Update() override;

    static void Describe(platform::ClassBuilder& c);

    // ---- state (fields of the class description; zero, false or empty at creation) -------------
    platform::Ref<platform::GameObject> soundHost;    // where the two sources are added
    std::shared_ptr<platform::AudioClip> musicClip;    // last loaded by AddMusic; the waiting one in a change
    platform::Ref<platform::AudioSource> musicSource;  // added by the first AddMusic that loads a clip
    platform::Ref<platform::AudioSource> fxSource;     // added by the first AddFxSound that may play
    float fxVolume = 0;
    float musicVolume = 0;
    float fadeInTime = 0;   // seconds from volume 0 to 1; 0.5 once started
    float fadeOutTime = 0;  // seconds from volume 1 to 0; 0.5 once started
    bool fadeOutMusic = false;
    bool fadeInMusic = false;
    bool musicFadedOut = false;  // set when a fade-out ends
    bool musicPending = false;   // a new clip waits for the old music's fade-out
    bool paused = false;
    bool fadeOutFx = false;
    bool fxAllowed = false;      // set by Start and at the end of a fade-out; cleared by StopSoundsWithFade
    bool volumesChanged = false;

private:
    std::shared_ptr<platform::AudioClip> LoadSound(const std::string& name, const std::string& folder);
    void PlayMusicClip(bool loop);
    void FadeIn(const platform::Ref<platform::AudioSource>& source, float time);
    void FadeOut(const platform::Ref<platform::AudioSource>& source, float time);
};

}  // namespace Hoplet
