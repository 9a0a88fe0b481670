/*
 * Turns a sound file into an AudioClip and keeps the mixer's decoded chunk for it. LoadFile reads
 * the whole file into memory, has ReadWav or ReadOgg work out rate, channels and length, and with
 * an open device decodes it through MixerChunk as well. The chunks live in a map keyed by clip
 * address, shared by MixerChunk, the clip's destructor and ReleaseAllChunks. Damage found on the
 * way ends in Damaged, which throws.
 */
#include "platform/audio/audio_clip.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_sound.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Sound files bigger than this are not ours (the longest track is a few megabytes).
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Reads little-endian bytes whatever the machine's own order: 44 AC 00 00 gives 0xAC44 = 44100.
// The top byte is widened to unsigned before its shift, since a value of 128 or more would not fit
// a signed int.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t U64(const unsigned char* p) { return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32); }

[[noreturn]] void Damaged(const std::string& file, const std::string& why) {
    throw ResourceLoadError("The audio file \"" + file + "\" cannot be read: " + why);
}

struct Header {
    int frequency = 0;
    int channels = 0;
    long samples = 0;
    double seconds = 0;
};

// Walks the chunks in file order, gathering the format, fact and data fields, and computes the
// length only afterwards, so the chunks may come in different orders.
Header ReadWav(const std::vector<unsigned char>& d, const std::string& file) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        Damaged(file, "not a RIFF/WAVE file");
    Header h;
    bool haveFormat = false, haveData = false;
    std::uint16_t format = 0, blockAlign = 0;
    std::uint32_t byteRate = 0, dataBytes = 0, factSamples = 0;
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const unsigned char* c = d.data() + pos;
        std::uint32_t size = U32(c + 4);
        std::size_t body = pos + 8;
        // Cannot wrap below zero, because the loop condition guarantees that the 8 header bytes
        // are inside the file.
        std::size_t avail = d.size() - body;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) Damaged(file, "its format chunk is too short");
            format = U16(d.data() + body);
            h.channels = U16(d.data() + body + 2);
            h.frequency = static_cast<int>(U32(d.data() + body + 4));
            byteRate = U32(d.data() + body + 8);
            blockAlign = U16(d.data() + body + 12);
            haveFormat = true;
        } else if (std::memcmp(c, "fact", 4) == 0 && avail >= 4) {
            factSamples = U32(d.data() + body);
        } else if (std::memcmp(c, "data", 4) == 0) {
            // A data chunk cut short by a truncated file still plays what is there.
            dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, avail));
            haveData = true;
        }
        // A chunk claiming more than what remains is the last one that can be read; stepping over
        // it would leave the buffer.
        if (size > avail) break;
        // Chunks are padded to an even length: a chunk of size 5 takes 6 bytes, and without the
        // extra one the next header would be read off by one.
        pos = body + size + (size & 1u);
    }
    if (!haveFormat) Damaged(file, "it has no format chunk");
    if (!haveData) Damaged(file, "it has no sound data");
    // Also protects the divisions below by blockAlign and by frequency.
    if (h.channels < 1 || h.channels > 8 || h.frequency < 1 || h.frequency > 384000 || blockAlign == 0)
        Damaged(file, "its format values are out of range");
    // For these formats a block is one sample for each channel, so 176400 data bytes with
    // blockAlign 4 make 44100 samples. Other formats use the fact chunk's count, or failing that
    // an estimate from the byte rate.
    if (format == 1 || format == 3 || format == 0xFFFE) {
        h.samples = static_cast<long>(dataBytes / blockAlign);
    } else if (factSamples > 0) {
        h.samples = static_cast<long>(factSamples);
    } else {
        if (byteRate == 0) Damaged(file, "its byte rate is 0");
        // 32000 bytes at 16000 bytes per second and 22050 Hz are 2 seconds, or 44100 samples. The
        // division is done in double to keep fractions of a second.
        h.samples = static_cast<long>(static_cast<double>(dataBytes) / byteRate * h.frequency);
    }
    h.seconds = static_cast<double>(h.samples) / h.frequency;
    return h;
}

Header ReadOgg(const std::vector<unsigned char>& d, const std::string& file) {
    if (d.size() < 28 || std::memcmp(d.data(), "OggS", 4) != 0) Damaged(file, "not an Ogg file");
    std::size_t segments = d[26];
    // The page header is 27 bytes plus one byte per segment, so with one segment the payload
    // starts at byte 28.
    std::size_t payload = 27 + segments;
    // 19 bytes cover the furthest field read below, the Vorbis rate in payload bytes 12 to 15.
    if (payload + 19 > d.size()) Damaged(file, "its first page is cut short");
    Header h;
    long preSkip = 0;
    const unsigned char* p = d.data() + payload;
    if (p[0] == 0x01 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        h.channels = p[11];
        h.frequency = static_cast<int>(U32(p + 12));
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        h.channels = p[9];
        preSkip = U16(p + 10);
        h.frequency = 48000;  // Opus positions always count at 48 kHz
    } else {
        Damaged(file, "it holds neither Vorbis nor Opus sound");
    }
    if (h.channels < 1 || h.frequency < 1) Damaged(file, "its format values are out of range");
    // The last page's granule position is the stream's length in samples.
    // The first page holds only the stream's header, so a stream with sound has a later one.
    std::int64_t granule = -1;
    // Searches backwards so that the last page is met first. Starting 27 bytes from the end keeps
    // the 8-byte position inside the buffer, and stopping before 0 leaves out the first page. A
    // negative position is passed over in favour of an earlier page.
    for (std::size_t i = d.size() - 27; i > 0; --i) {
        if (std::memcmp(d.data() + i, "OggS", 4) == 0) {
            granule = static_cast<std::int64_t>(U64(d.data() + i + 6));
            if (granule >= 0) break;
        }
    }
    if (granule < 0) Damaged(file, "it has no sound pages");
    // Opus counts its pre-skip samples in the position: 48312 with a pre-skip of 312 is 48000
    // samples, 1 second. A position below the pre-skip gives length 0.
    h.samples = static_cast<long>(std::max<std::int64_t>(0, granule - preSkip));
    h.seconds = static_cast<double>(h.samples) / h.frequency;
    return h;
}

// The mixer's sounds of the clips that have one, and the clips the mixer refused.
struct MixerState {
    Mix_Chunk* chunk = nullptr;
    bool failed = false;
};
std::unordered_map<const AudioClip*, MixerState>& Chunks() {
    static std::unordered_map<const AudioClip*, MixerState> map;
    return map;
}

}  // namespace

AudioClip::~AudioClip() {
    auto it = Chunks().find(this);
    if (it == Chunks().end()) return;
    if (it->second.chunk && AudioSystem::deviceOpen()) Mix_FreeChunk(it->second.chunk);
    // The key is an address, so a stale entry could be taken for that of a later clip created at
    // the same place.
    Chunks().erase(it);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) Damaged(file, ec.message());
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxFileBytes) Damaged(file, "it is too large");
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) Damaged(file, "reading failed");
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension alone picks the reader, in any letter case; whatever is not ".ogg" is read as
    // WAV.
    Header h = ext == ".ogg" ? ReadOgg(data, file) : ReadWav(data, file);
    auto clip = std::make_shared<AudioClip>();
    clip->file_ = file;
    clip->name_ = std::filesystem::path(file).stem().string();
    clip->frequency_ = h.frequency;
    clip->channels_ = h.channels;
    clip->samples_ = h.samples;
    clip->length_ = static_cast<float>(h.seconds);
    // With a device, the mixer decodes it now: data the header check cannot see is checked too.
    if (AudioSystem::deviceOpen() && !MixerChunk(*clip))
        Damaged(file, std::string("the mixer refused it: ") + Mix_GetError());
    return clip;
}

// Decodes at most once per clip while the device stays open. A refusal is remembered as a null
// chunk and not tried again, whereas a call without a device stores nothing, so a later call can
// still decode.
Mix_Chunk* MixerChunk(AudioClip& clip) {
    auto& chunks = Chunks();
    if (auto it = chunks.find(&clip); it != chunks.end()) return it->second.chunk;
    if (!AudioSystem::deviceOpen()) return nullptr;
    // The final 1 makes the mixer close the file stream itself.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(clip.file().c_str(), "rb"), 1);
    chunks[&clip] = MixerState{chunk, chunk == nullptr};
    return chunk;
}

// Must run before the mixer is closed, and after its channels are halted, since they play from
// these chunks.
void AudioClip::ReleaseAllChunks() {
    // A clip the mixer refused stays refused; the others decode again when the device reopens.
    std::erase_if(Chunks(), [](const auto& entry) {
        if (entry.second.failed) return false;
        Mix_FreeChunk(entry.second.chunk);
        return true;
    });
}

void RegisterAudioClipLoader() {
    Resources::RegisterLoader(typeid(AudioClip), {".wav", ".ogg"}, [](const std::string& file, const std::string&) {
        return std::static_pointer_cast<Resource>(AudioClip::LoadFile(file));
    });
}

}  // namespace platform
