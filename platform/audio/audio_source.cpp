/*
 * Keeps the playing state of one source as voices: main_, valid while hasMain_ is set, and a list
 * of one-shots. Each voice has its own clock, moved by Advance, and a mixer channel that is -1
 * when it has none, so the state runs the same whether or not anything is heard. StartVoice,
 * StopVoice and ApplyVolume handle the channels of both kinds of voice. Enabling lists the source
 * with AudioSystem; disabling or destroying it stops the voices and takes it off.
 */
#include "platform/audio/audio_source.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_sound.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() {
    // The audio system lists sources by raw pointer, so a listed source has to leave before its
    // memory goes.
    if (listed_) AudioSystem::Remove(*this);
}

void AudioSource::Describe(ClassBuilder& c) {
    c.Property("clip", &AudioSource::clip, &AudioSource::SetClip);
    c.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    c.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
    c.Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
    c.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
    c.Method("Play", &AudioSource::Play);
    c.Method("Stop", &AudioSource::Stop);
    c.Method("Pause", &AudioSource::Pause);
    c.Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again lets it play on.
    if (clip == clip_) return;
    if (hasMain_) {
        StopVoice(main_);
        hasMain_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let a NaN through, so it is turned into silence first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (hasMain_) ApplyVolume(main_);
    for (const Voice& v : oneShots_) ApplyVolume(v);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    main_.loop = loop;
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // Storing the same volume again pushes the new mute state to every voice's channel.
    SetVolume(volume_);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("Can not play a disabled audio source (") + what + " on \"" + gameObject()->name() + "\").");
    return false;
}

void AudioSource::ApplyVolume(const Voice& v) const {
    if (v.channel < 0 || !AudioSystem::deviceOpen()) return;
    float level = mute_ ? 0.0f : volume_ * v.scale;
    // Volume 0.5 with scale 0.5 gives 0.25, or 32 of the mixer's 128 steps. A scale above 1 can
    // raise a quiet source, but the product stops at full level.
    Mix_Volume(v.channel, static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSource::StartVoice(Voice& v) {
    v.channel = -1;
    if (!AudioSystem::deviceOpen()) return;
    Mix_Chunk* chunk = MixerChunk(*v.clip);
    if (!chunk) return;
    // Channel -1 asks for the first free one; a loop count of -1 repeats without end and 0 plays
    // once.
    v.channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
    if (v.channel < 0) return;  // every channel busy: this sound stays silent
    ApplyVolume(v);
}

void AudioSource::StopVoice(Voice& v) {
    // Only halt the channel while it still plays this clip (a finished channel may serve another).
    if (v.channel >= 0 && AudioSystem::deviceOpen() && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == MixerChunk(*v.clip))
        Mix_HaltChannel(v.channel);
    v.channel = -1;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) return;
    if (hasMain_) StopVoice(main_);
    // Starting a sound ends the pause for the whole source, so held one-shots resume too. The old
    // main voice has lost its channel by now and is not heard again.
    if (paused_) UnPause();
    main_ = Voice{clip_, 0, 1, loop_, -1};
    hasMain_ = true;
    StartVoice(main_);
    AudioSystem::Record({clip_->path, gameObject()->name(), volume_, 1, false, loop_});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip (on \"" + gameObject()->name() + "\").");
        return;
    }
    if (paused_) UnPause();
    Voice v{clip, 0, std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale), false, -1};
    StartVoice(v);
    // Kept even when no channel was found, so its clock still runs and isPlaying() counts it.
    oneShots_.push_back(std::move(v));
    AudioSystem::Record({clip->path, gameObject()->name(), volume_, oneShots_.back().scale, true, false});
}

void AudioSource::StopAll() {
    if (hasMain_) StopVoice(main_);
    hasMain_ = false;
    for (Voice& v : oneShots_) StopVoice(v);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::Pause() {
    if (paused_) return;
    // Set before the device check, because the flag also stops the clocks in Advance when there is
    // no device.
    paused_ = true;
    if (!AudioSystem::deviceOpen()) return;
    if (hasMain_ && main_.channel >= 0) Mix_Pause(main_.channel);
    for (const Voice& v : oneShots_)
        if (v.channel >= 0) Mix_Pause(v.channel);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (!AudioSystem::deviceOpen()) return;
    if (hasMain_ && main_.channel >= 0) Mix_Resume(main_.channel);
    for (const Voice& v : oneShots_)
        if (v.channel >= 0) Mix_Resume(v.channel);
}

bool AudioSource::isPlaying() const { return !paused_ && (hasMain_ || !oneShots_.empty()); }

float AudioSource::time() const { return hasMain_ ? main_.time : 0.0f; }

void AudioSource::Advance(float seconds) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (paused_ || !(seconds > 0)) return;
    if (hasMain_) {
        const float len = main_.clip->length();
        main_.time += seconds;
        if (loop_) {
            // With a 2 second clip, 1.5 + 0.75 = 2.25 wraps to 0.25. A clip of length 0 stays at
            // 0, as fmod by zero would give NaN.
            main_.time = len > 0 ? std::fmod(main_.time, len) : 0.0f;
        } else if (main_.time >= len) {
            // The mixer's channel ends by itself.
            hasMain_ = false;
            main_.time = 0;
            main_.channel = -1;
        }
    }
    for (Voice& v : oneShots_) v.time += seconds;
    // Finished one-shots are dropped without halting their channels, which are left to end by
    // themselves.
    std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->length(); });
}

// The new channels play from the clip's start, while each voice's time keeps the value it had.
void AudioSource::StartSilentVoices() {
    if (hasMain_ && main_.channel < 0) StartVoice(main_);
    for (Voice& v : oneShots_)
        if (v.channel < 0) StartVoice(v);
    if (paused_) {
        // Pause() returns at once when the flag is set, so it is cleared first to let the new
        // channels be paused.
        paused_ = false;
        Pause();
    }
}

void AudioSource::OnEnable() {
    AudioSystem::Add(*this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    StopAll();
    AudioSystem::Remove(*this);
}

void AudioSource::OnDestroy() {
    // Harmless after OnDisable: with no voices left StopAll has nothing to halt, and Remove
    // ignores an unlisted source.
    StopAll();
    AudioSystem::Remove(*this);
}

}  // namespace platform
