#include "platform/render/auto_rotate.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

void AutoRotate::Update() {
    float dt = Time::deltaTime();
    if (dt == 0) return;  // paused: leave the transform untouched (no change count bump)
    transform()->Rotate(degreesPerSecond * dt, worldSpace ? Space::World : Space::Self);
}

void AutoRotate::Describe(ClassBuilder& c) {
    c.Field("degreesPerSecond", &AutoRotate::degreesPerSecond);
    c.Field("worldSpace", &AutoRotate::worldSpace);
}

}  // namespace platform
