// Random: the one shared generator the games draw from. Draw order matters (the games' results depend
// on which call came first), so every draw goes through this one stream; tests seed it.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max): the top is excluded (Range(0, 2) gives 0 or 1). min >= max gives min.
    static int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    static float value();
    // A uniform point inside the unit sphere.
    static Vector3 insideUnitSphere();
};

}  // namespace platform
