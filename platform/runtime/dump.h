// The dump: a JSON picture of the running game for black-box checks.
//   {"frame": N, "timeScale": S, "scene": {"index": I, "name": "..."},
//    "objects": [{"path": "Root/Child", "name", "active", "activeSelf", "tag", "layer",
//                 "position": [x,y,z], "rotation": [world Euler degrees], "scale": [local],
//                 "components": [{"type", "enabled", "fields": {...}}]}],
//    "log": [{"level": "info"|"warning"|"error", "message": "..."}],
//    "sounds": [{"clip", "object", "oneShot", "mixedFrames"}],  every start of a sound so far
//    "mixedFrames": M}  the audio output's position (sample frames mixed; 0 without a device)
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class World;

nlohmann::json DumpWorld(World& world, int frame);
// Writes the dump atomically; logs and returns false when the file cannot be written.
bool WriteDump(World& world, int frame, const std::string& file);

}  // namespace platform
