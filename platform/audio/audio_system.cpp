/*
 * Holds the list of enabled sources, the mixer device and the log of started sounds in one shared
 * state. Sources enter and leave the list through Add and Remove, and BeforeUpdate moves the
 * clocks of those in the current world. OpenDevice and CloseDevice switch the output on and off
 * beneath them, giving voices channels or taking them away. The mixer's thread adds to an atomic
 * frame counter, which Record stamps on each log entry.
 */
#include "platform/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_systems.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace {

struct AudioState {
    bool deviceOpen = false;
    int frequency = 0;
    int channels = 0;
    int bytesPerFrame = 4;
    std::vector<AudioSource*> sources;
    std::vector<AudioPlayRecord> log;
};
AudioState& State() {
    static AudioState s;
    return s;
}

// Advanced by the mixer's thread after each buffer it mixes.
std::atomic<long long> gMixedFrames{0};

// Runs on the mixer's thread. A buffer of 4096 bytes at 4 bytes per frame adds 1024 frames.
void CountMixed(void*, Uint8*, int bytes) {
    gMixedFrames.fetch_add(bytes / State().bytesPerFrame, std::memory_order_relaxed);
}

// Enough channels for every one-shot the games overlap.
constexpr int kMixChannels = 64;
// The log keeps the latest records only.
constexpr std::size_t kLogLimit = 100000;

}  // namespace

AudioSystem::AudioSystem() { ClearPlayLog(); }

void AudioSystem::BeforeUpdate() {
    World* w = World::CurrentOrNull();
    if (!w) return;
    const float dt = Time::unscaledDeltaTime();
    // A snapshot of the sources, in a list kept between frames (cleared again after use).
    static std::vector<Ref<AudioSource>> spare;
    // Moving the spare list out reuses its memory from frame to frame.
    std::vector<Ref<AudioSource>> list = std::move(spare);
    list.clear();
    // Sources enabled under another world are left where they are.
    for (AudioSource* s : State().sources)
        if (s->world_ == w) list.emplace_back(s);
    for (const Ref<AudioSource>& r : list)
        if (AudioSource* s = r.TryGet()) s->Advance(dt);
    list.clear();
    spare = std::move(list);
}

bool AudioSystem::OpenDevice() {
    AudioState& s = State();
    if (s.deviceOpen) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No audio device: ") + SDL_GetError() + "; sound stays silent.");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("No audio device: ") + Mix_GetError() + "; sound stays silent.");
        // Undoes the steps above, so that a later call starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    Uint16 format = 0;
    // Asks what the device really opened with, which may differ from the values requested.
    Mix_QuerySpec(&s.frequency, &format, &s.channels);
    // 16-bit stereo gives 2 × 2 = 4 bytes. The minimum of 1 keeps CountMixed from dividing by
    // zero.
    s.bytesPerFrame = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * s.channels);
    gMixedFrames.store(0);
    // Installed only after the frame size and counter are set, since the hook may run at once on
    // the other thread.
    Mix_SetPostMix(CountMixed, nullptr);
    // Has to come before StartSilentVoices, because StartVoice gives out no channels while this is
    // false.
    s.deviceOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Debug::Log(std::string("Sound: audio driver \"") + (driver ? driver : "?") + "\", " + std::to_string(s.frequency) +
               " Hz, " + std::to_string(s.channels) + " channels.");
    // Sounds that began while there was no device: heard from now on.
    for (AudioSource* src : s.sources) src->StartSilentVoices();
    return true;
}

// The order matters: channels are halted before the chunks they play are freed, and the chunks are
// freed before the mixer closes.
void AudioSystem::CloseDevice() {
    AudioState& s = State();
    if (!s.deviceOpen) return;
    Mix_HaltChannel(-1);
    for (AudioSource* src : s.sources) {
        // The voices themselves stay and keep their clocks; without a channel they are picked up
        // by StartSilentVoices when the device opens again.
        src->main_.channel = -1;
        for (auto& v : src->oneShots_) v.channel = -1;
    }
    AudioClip::ReleaseAllChunks();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.deviceOpen = false;
    s.frequency = 0;
}

bool AudioSystem::deviceOpen() { return State().deviceOpen; }
long long AudioSystem::MixedFrames() { return State().deviceOpen ? gMixedFrames.load(std::memory_order_relaxed) : 0; }
const std::vector<AudioPlayRecord>& AudioSystem::PlayLog() { return State().log; }
void AudioSystem::ClearPlayLog() { State().log.clear(); }

int AudioSystem::PlayCount(const std::string& clipPath) {
    return static_cast<int>(std::count_if(State().log.begin(), State().log.end(),
                                          [&](const AudioPlayRecord& r) { return r.clip == clipPath; }));
}

void AudioSystem::Add(AudioSource& src) {
    // Updated even for a source already listed, so it follows the world current at its latest
    // enabling.
    src.world_ = World::CurrentOrNull();
    if (src.listed_) return;
    src.listed_ = true;
    State().sources.push_back(&src);
}

void AudioSystem::Remove(AudioSource& src) {
    if (!src.listed_) return;
    src.listed_ = false;
    std::erase(State().sources, &src);
}

void AudioSystem::Record(AudioPlayRecord r) {
    // -1 sets a start without a device apart from one at output position 0.
    r.mixedFrames = State().deviceOpen ? gMixedFrames.load(std::memory_order_relaxed) : -1;
    auto& log = State().log;
    // At 100000 records the oldest 50000 go at once, so the costly shift happens once in 50000
    // starts rather than at each one. PlayCount then no longer sees the dropped starts.
    if (log.size() >= kLogLimit) log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(kLogLimit / 2));
    log.push_back(std::move(r));
}

}  // namespace platform
