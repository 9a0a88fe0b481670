// The mixer's decoded sound of a clip, for the audio folder's own sources (game code never includes
// this header: the mixer's types stay inside the audio folder).
#pragma once

struct Mix_Chunk;

namespace platform {

class AudioClip;

// The clip's mixer sound, decoded on first use while the device is open; nullptr without an open
// device or when the mixer refused the clip (a refused clip is not tried again).
Mix_Chunk* MixerChunk(AudioClip& clip);

}  // namespace platform
