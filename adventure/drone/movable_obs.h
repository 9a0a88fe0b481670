// MovableObs: moves its object back and forth along a world axis (X when `horizontal`, else Z),
// between the point where it was created and `distance` beyond it, at `speed` units per second of
// game time (so it stands still while the game is paused).
//
// When the object is created — whether or not the behaviour is enabled — it remembers its position
// and then shifts by `offset` along the axis, once. While enabled, each frame either turns at an end
// (and does not move in that frame) or moves one step; nothing clamps the position, so the last step
// before a turn may pass the end by up to one step. The drone chain enables it on "MovingWood".
#pragma once

#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class MovableObs : public platform::MonoBehaviour {
public:
    float distance = 5;
    bool horizontal = true;
    float speed = 3;
    float offset = 0;

    void Update() override;

    static void Describe(platform::ClassBuilder& c);

protected:
    void Awake() override;

private:
    platform::Vector3 Axis() const;
    float Along(const platform::Vector3& v) const { return horizontal ? v.x : v.z; }

    bool movingAway = true;
    platform::Vector3 startPosition{0, 0, 0};
};
