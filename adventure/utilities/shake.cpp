/*
 * Runs a coroutine that offsets the object at random each frame and finally puts it back.
 */
#include "adventure/utilities/shake.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

using namespace platform;

void Shake::Update() {
    if (start) {
        // Cleared first, so one raise starts one shake.
        start = false;
        StartCoroutine(Shaking());
    }
}

Routine Shake::Shaking() {
    Vector3 startposition = transform()->position();
    float elapsedTime = 0;
    while (elapsedTime < duration) {
        // Time advances before the curve is read, so the last reading can lie past 1.
        elapsedTime += Time::deltaTime();
        float strength = curve.Evaluate(elapsedTime / duration);
        transform()->SetPosition(startposition + Random::insideUnitSphere() * strength);
        co_await NextFrame{};
    }
    transform()->SetPosition(startposition);
}

void Shake::Describe(ClassBuilder& c) {
    c.Field("start", &Shake::start);
    c.Field("curve", &Shake::curve);
    c.Field("duration", &Shake::duration);
}

