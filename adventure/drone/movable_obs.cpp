/*
 * Moves an object to and fro along one world axis, comparing only the coordinate on that axis with
 * the start that Awake recorded.
 */
#include "adventure/drone/movable_obs.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

using namespace platform;

Vector3 MovableObs::Axis() const {
    return horizontal ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
}

void MovableObs::Awake() {
    // Recorded before the shift, so the offset changes where the motion begins but not its ends:
    // start 10, offset 2 and distance 5 begin at 12 and turn at 15 and 10.
    startPosition = transform()->position();
    transform()->Translate(Axis() * offset, Space::World);
}

void MovableObs::Update() {
    const float c = Along(transform()->position());
    const float s = Along(startPosition);
    if (movingAway) {
        if (c >= s + distance) {
            movingAway = false;
            return;
        }
        transform()->Translate(Axis() * (speed * Time::deltaTime()), Space::World);
    } else {
        if (c <= s) {
            movingAway = true;
            return;
        }
        transform()->Translate(-Axis() * (speed * Time::deltaTime()), Space::World);
    }
}

void MovableObs::Describe(ClassBuilder& c) {
    c.Field("distance", &MovableObs::distance);
    c.Field("horizontal", &MovableObs::horizontal);
    c.Field("speed", &MovableObs::speed);
    c.Field("offset", &MovableObs::offset);
}

