// AudioClip: a sound loaded from a WAV or OGG file under assets/resources ("Sounds/Jump").
//
// Loading always reads the file's header (a WAV's RIFF chunks; an OGG's first and last pages) to
// check it and learn the clip's length, so the headless runs know how long each sound plays. A file
// that is not a readable WAV or OGG throws ResourceLoadError; a path with no file gives nullptr
// (Resources::Load). The mixer's decoded copy is made on first play while the audio device is open
// (and at load, which also checks OGG data the header reading cannot), and dropped when it closes.
#pragma once

#include <string>

#include "platform/core/resources.h"

namespace platform {

class AudioClip : public Resource {
public:
    ~AudioClip() override;

    float length() const { return length_; }        // seconds
    int frequency() const { return frequency_; }    // samples per second
    int channels() const { return channels_; }
    long samples() const { return samples_; }       // per channel
    const std::string& file() const { return file_; }
    const std::string& name() const { return name_; }  // the file name without folder and extension

    // Reads a clip's header from `file`; throws ResourceLoadError naming the file when it is damaged.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);

    // Frees every clip's mixer sound (the device is closing). The sounds themselves are kept by the
    // audio folder's sources (audio/mixer_sound.h), so no mixer type shows here.
    static void ReleaseAllChunks();

private:
    std::string file_;
    std::string name_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    long samples_ = 0;
};

// Registers the loader of sounds (".wav", ".ogg" under the resources folder).
void RegisterAudioClipLoader();

}  // namespace platform
