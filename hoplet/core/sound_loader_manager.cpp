/*
 * Plays music and effects through two lazily created sources and moves their volumes frame by
 * frame. The public calls mostly load a clip, start a source or set flags; Update reads those
 * flags, runs the fades, starts a waiting clip and applies changed volumes. InitializeSoundManager
 * has to come before the first AddMusic or AddFxSound, since both add their source to soundHost.
 * The flags are shared by all these steps, so a change to one affects the order in which Update
 * lets the others act.
 */
#include "hoplet/core/sound_loader_manager.h"

#include <charconv>

#include "platform/core/failure.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"

namespace Hoplet {

using platform::AudioClip;
using platform::AudioSource;
using platform::Ref;

namespace {

// A volume as a plain number, as short as it reads back exactly ("0.96", "1").
std::string PlainNumber(float v) {
    // The shortest form of a float fits easily in 32 characters, so the error code is not tested.
    // to_chars writes no terminating zero, hence the string built from the end pointer.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

void SoundLoaderManager::Start() {
    fxAllowed = true;
    // FadeIn and FadeOut divide by these times, so neither may be 0 while a fade runs.
    fadeInTime = 0.5f;
    fadeOutTime = 0.5f;
}

void SoundLoaderManager::InitializeSoundManager(platform::GameObject* host, float effectsVolume, float musicVolumeValue) {
    soundHost = Ref<platform::GameObject>(host);
    fxVolume = effectsVolume;
    musicVolume = musicVolumeValue;
    // Lets Update pass the new volumes to sources that already exist; one created later takes its
    // volume when it is added.
    volumesChanged = true;
}

std::shared_ptr<AudioClip> SoundLoaderManager::LoadSound(const std::string& name, const std::string& folder) {
    try {
        // A path with no file gives nullptr without a word; the callers report it.
        return platform::Resources::Load<AudioClip>(folder.empty() ? name : folder + "/" + name);
    } catch (const platform::ResourceLoadError&) {
        // A resource that fails to load ends as nullptr, like one that is absent, so callers need
        // a single test; the log then holds this line and the caller's own.
        if (folder.empty()) platform::Debug::LogError("Error loading " + name);
        else platform::Debug::LogError("Error loading sound " + name + " in folder " + folder);
        return nullptr;
    }
}

// Needs musicSource to exist: AddMusic creates it before calling here or setting musicPending, and
// Update calls only for a pending clip.
void SoundLoaderManager::PlayMusicClip(bool loop) {
    musicSource->SetClip(musicClip);
    musicSource->SetLoop(loop);
    musicSource->SetPlayOnAwake(true);
    musicSource->Play();
}

void SoundLoaderManager::AddMusic(const std::string& name, bool fade, bool loop) {
    musicClip = LoadSound(name, "Sounds");
    if (!musicClip) {
        // Whatever the music source plays goes on.
        platform::Debug::LogError(name + " Could not be loaded");
        return;
    }
    if (!musicSource) musicSource = soundHost->AddComponent<AudioSource>();
    // During a pause the volume is left alone; ResumeAllSounds sets it from musicVolume.
    if (!paused) musicSource->SetVolume(musicVolume);
    if (!fade) {
        // At once at the music volume: any fade or waiting clip of an earlier call is dropped.
        fadeInMusic = false;
        fadeOutMusic = false;
        musicPending = false;
        musicFadedOut = false;
        PlayMusicClip(loop);
        return;
    }
    if (musicSource->isPlaying()) {
        // A change of music: the old one fades out first, the new clip starts from the per-frame step.
        fadeOutMusic = true;
        musicPending = true;
        // An earlier fade-out with no clip waiting leaves this flag set. Without the reset, the
        // next Update would start the new clip at once instead of after the old one has faded.
        musicFadedOut = false;
        return;
    }
    // Overrides the music volume set above, so that FadeIn climbs from silence.
    musicSource->SetVolume(0);
    fadeInMusic = true;
    PlayMusicClip(loop);
}

void SoundLoaderManager::AddFxSound(const std::string& name, bool loop) {
    // Loaded before fxAllowed is tested, so a missing clip is reported even while effects are
    // refused.
    std::shared_ptr<AudioClip> clip = LoadSound(name, "Sounds");
    if (!clip) {
        platform::Debug::LogError(name + " Could not be loaded");
        return;
    }
    if (!fxAllowed) return;  // before Start, or while sound is being stopped with a fade
    if (!fxSource) fxSource = soundHost->AddComponent<AudioSource>();
    if (!paused) fxSource->SetVolume(fxVolume);
    // A looping effect occupies the source's only clip slot, so a second one replaces the first;
    // one-shots leave that slot alone.
    if (loop) {
        fxSource->SetClip(clip);
        fxSource->SetLoop(true);
        fxSource->SetPlayOnAwake(true);
        fxSource->Play();
    } else {
        fxSource->PlayOneShot(clip, fxSource->volume());
    }
}

void SoundLoaderManager::SetFXVoulme(float volume) {
    fxVolume = platform::Mathf::Clamp01(volume);
    // Only marks the change; the flag stays set through fades and pauses until Update can apply
    // it.
    volumesChanged = true;
}

void SoundLoaderManager::SetMusicVoulme(float volume) {
    musicVolume = platform::Mathf::Clamp01(volume);
    volumesChanged = true;
}

// Fade flags and a waiting clip are untouched, so a change of music under way still completes.
void SoundLoaderManager::StopMusic() {
    if (musicSource) musicSource->Stop();
}

void SoundLoaderManager::StopFxSounds() {
    if (fxSource) fxSource->Stop();
}

void SoundLoaderManager::StopAllSounds() {
    try {
        // Only the sources go to 0. The stored volumes keep their values and are used again by
        // later calls.
        musicSource->SetVolume(0);
        if (musicSource->isPlaying()) {
            musicSource->Stop();
            musicSource->SetClip(nullptr);
        }
        fxSource->SetVolume(0);
        if (fxSource->isPlaying()) fxSource->Stop();
    } catch (const platform::EngineFailure&) {
        // A source not made yet: the operation ends where it stands, without a message.
    }
}

void SoundLoaderManager::PauseAllSounds() {
    // FadeIn and the volume step in Update both test this flag, so neither raises the volume again
    // during the pause.
    paused = true;
    for (AudioSource* source : {musicSource.TryGet(), fxSource.TryGet()}) {
        if (!source) continue;
        source->SetVolume(0);
        if (source->isPlaying()) source->Pause();
    }
}

void SoundLoaderManager::ResumeAllSounds() {
    // Without this test, a resume with no pause before it would call Play on sources that were
    // never paused.
    if (!paused) return;
    paused = false;
    if (musicSource) {
        // Goes straight to the full volume: a fade-in that Update met during the pause has already
        // been ended by FadeIn.
        musicSource->SetVolume(musicVolume);
        musicSource->Play();
    }
    if (fxSource) {
        fxSource->SetVolume(fxVolume);
        fxSource->Play();
    }
}

void SoundLoaderManager::FadeOutMusic() { fadeOutMusic = true; }

void SoundLoaderManager::StopSoundsWithFade() {
    fxAllowed = false;
    // The flag is set only for a source that exists. FadeOut returns early without one and never
    // clears the flag, which would hold back the volume step in Update.
    if (musicSource) fadeOutMusic = true;
    if (fxSource) fadeOutFx = true;
}

void SoundLoaderManager::Update() {
    // Fade-outs run before the check for a waiting clip, so the new music starts in the same frame
    // in which the old one ends. Its first fade-in step follows a frame later, because FadeIn has
    // already had its turn.
    if (fadeOutMusic) FadeOut(musicSource, fadeOutTime);
    if (fadeOutFx) FadeOut(fxSource, fadeOutTime);
    if (fadeInMusic) FadeIn(musicSource, fadeInTime);
    // musicPending keeps a plain FadeOutMusic, which also ends with musicFadedOut set, from
    // starting a clip.
    if (musicFadedOut && musicPending) {
        // The waiting clip always loops, from volume 0 where the fade-out left the source.
        musicPending = false;
        musicFadedOut = false;
        fadeInMusic = true;
        PlayMusicClip(true);
    }
    // Applying a volume in the middle of a fade would make the sound jump, so the change waits
    // until no fade runs.
    if (!fadeInMusic && !fadeOutMusic && !paused && !fadeOutFx && volumesChanged) {
        if (fxSource) fxSource->SetVolume(fxVolume);
        if (musicSource) musicSource->SetVolume(musicVolume);
        volumesChanged = false;
    }
}

// Lowers the volume by one linear step per call and finishes the fade once it is at 0.1 or below.
// With time 0.5 and a frame of 0.02 s the step is 0.04: from 1, 23 calls lead to about 0.08, and
// the next call stops the source.
void SoundLoaderManager::FadeOut(const Ref<AudioSource>& source, float time) {
    if (!source) return;
    if (static_cast<double>(source->volume()) > 0.1) {
        platform::Debug::Log(PlainNumber(source->volume()));
        const float dt = platform::Time::deltaTime();
        // While game time stands still the fade goes on by a fixed 0.02 a frame.
        source->SetVolume(source->volume() - (dt != 0 ? dt / time : 0.02f / time));
        return;
    }
    fxAllowed = true;
    source->SetVolume(0);
    musicFadedOut = true;
    source->Stop();
    source->SetClip(nullptr);
    // The flag has to be cleared here. Left set, it would make the next Update find the volume at
    // 0 and stop the clip that has just begun to fade in.
    if (source == musicSource) fadeOutMusic = false;
    else if (source == fxSource) fadeOutFx = false;
}

// Raises the volume by one step per call until it reaches the target. With time 0.5, a frame of
// 0.02 s and a target of 0.5, each step adds 0.04, so the target is passed after 13 steps and the
// following call ends the fade.
void SoundLoaderManager::FadeIn(const Ref<AudioSource>& source, float time) {
    const float target = source == musicSource ? musicVolume : fxVolume;
    if (paused || source->volume() >= target) {
        fadeInMusic = false;  // the fade ends where it stands; the volume step sets the exact value
        return;
    }
    source->SetVolume(source->volume() + platform::Time::deltaTime() / time);
}

// Names are given as strings beside the member pointers, so renaming a member in C++ leaves its
// described name as it was, and a new field is absent from the description until it gets a line
// here.
void SoundLoaderManager::Describe(platform::ClassBuilder& c) {
    c.Field("soundHost", &SoundLoaderManager::soundHost);
    c.Field("musicClip", &SoundLoaderManager::musicClip);
    c.Field("musicSource", &SoundLoaderManager::musicSource);
    c.Field("fxSource", &SoundLoaderManager::fxSource);
    c.Field("fxVolume", &SoundLoaderManager::fxVolume);
    c.Field("musicVolume", &SoundLoaderManager::musicVolume);
    c.Field("fadeInTime", &SoundLoaderManager::fadeInTime);
    c.Field("fadeOutTime", &SoundLoaderManager::fadeOutTime);
    c.Field("fadeOutMusic", &SoundLoaderManager::fadeOutMusic);
    c.Field("fadeInMusic", &SoundLoaderManager::fadeInMusic);
    c.Field("musicFadedOut", &SoundLoaderManager::musicFadedOut);
    c.Field("musicPending", &SoundLoaderManager::musicPending);
    c.Field("paused", &SoundLoaderManager::paused);
    c.Field("fadeOutFx", &SoundLoaderManager::fadeOutFx);
    c.Field("fxAllowed", &SoundLoaderManager::fxAllowed);
    c.Field("volumesChanged", &SoundLoaderManager::volumesChanged);
    c.Method("StopMusic", &SoundLoaderManager::StopMusic);
    c.Method("StopFxSounds", &SoundLoaderManager::StopFxSounds);
    c.Method("StopAllSounds", &SoundLoaderManager::StopAllSounds);
    c.Method("PauseAllSounds", &SoundLoaderManager::PauseAllSounds);
    c.Method("ResumeAllSounds", &SoundLoaderManager::ResumeAllSounds);
    c.Method("FadeOutMusic", &SoundLoaderManager::FadeOutMusic);
    c.Method("StopSoundsWithFade", &SoundLoaderManager::StopSoundsWithFade);
    c.Method("SetFXVoulme", &SoundLoaderManager::SetFXVoulme);
    c.Method("SetMusicVoulme", &SoundLoaderManager::SetMusicVoulme);
}

}  // namespace Hoplet

