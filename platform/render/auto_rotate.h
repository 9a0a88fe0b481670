// AutoRotate: spins its object continuously while the component is enabled on an active object.
//
// Each frame the object turns by degreesPerSecond × the frame's game time (so it stands still while
// the time scale is 0), about its own axes (Space::Self) or the world's. Scenes place it disabled on
// objects that start spinning when game code enables it.
//
// Scene fields: "degreesPerSecond" ([x, y, z] Euler degrees per second), "worldSpace".
#pragma once

#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"

namespace platform {

class ClassBuilder;

class AutoRotate : public MonoBehaviour {
public:
    Vector3 degreesPerSecond{0, 90, 0};
    bool worldSpace = false;  // false: about the object's own axes

    void Update() override;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
