/*
 * Serves every draw from one Mersenne Twister, built on first use, so floats, integers and sphere
 * points all advance the same sequence.
 */
#include "platform/core/random.h"

#include <random>

namespace platform {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(0x5EEDu);
    return engine;
}
// [0, 1] inclusive: 24 random bits over 2^24 - 1.
float Unit() { return static_cast<float>(Engine()() >> 8) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

float Random::Range(float min, float max) { return min + (max - min) * Unit(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

float Random::value() { return Unit(); }

Vector3 Random::insideUnitSphere() {
    // Rejection sampling from the enclosing cube keeps points even over the volume, so one call
    // uses three draws per attempt.
    for (;;) {
        Vector3 p(Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1);
        if (Vec3::SqrMagnitude(p) <= 1.0f) return p;
    }
}

}  // namespace platform
