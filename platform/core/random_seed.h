// RandomSeed: restarts the shared random stream from a fixed seed when its object is created.
//
// A scene whose behaviours draw from the shared generator (an enemy's patrol, say) places one so that
// every visit draws the same sequence, whatever the scenes before it drew: its runs repeat, and a
// scripted run of the scene plays out the same whether it starts from boot or from the scene itself.
//
// Scene field: "seed".
#pragma once

#include <cstdint>

#include "platform/core/mono_behaviour.h"

namespace platform {

class ClassBuilder;

class RandomSeed : public MonoBehaviour {
public:
    std::uint32_t seed = 1;

    static void Describe(ClassBuilder& c);

protected:
    void Awake() override;
};

}  // namespace platform
