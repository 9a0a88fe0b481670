/*
 * Moves a wall by state flags: Update slides it until it passes an end, then ReverseAfter flips
 * isDown, and HoldAtTop can keep canDescend_ off to delay the way down.
 */
#include "adventure/utilities/wall_movable.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

using namespace platform;

void WallMovable::Awake() {
    travel_ = transform()->localScale().x;
    float y = transform()->position().y;
    // The start height is the bottom or the top by isDown: at y = 5 with travel 3, bottom_ is 5 or
    // 2.
    bottom_ = isDown ? y : y - travel_;
}

void WallMovable::Update() {
    float y = transform()->position().y;
    if (isDown) {
        if (y < bottom_ + travel_) {
            transform()->Translate(Vec3::Up * (speed * Time::deltaTime()), Space::World);
            return;
        }
    } else {
        if (!canDescend_) return;
        if (y > bottom_) {
            transform()->Translate(Vec3::Down * (speed * Time::deltaTime()), Space::World);
            return;
        }
    }
    // At an end: turn back after a short wait (the wall is not clamped to the end).
    if (!isTurning_) StartCoroutine(ReverseAfter(0.25f));
}

Routine WallMovable::ReverseAfter(float time) {
    // Stops Update from starting a second turn during the wait.
    isTurning_ = true;
    co_await WaitForSeconds{time};
    isTurning_ = false;
    // isDown true meant rising, so the wall is now at the top.
    bool wasUp = isDown;
    isDown = !isDown;
    if (wasUp && isRandom && Random::Range(0, 2) == 1) StartCoroutine(HoldAtTop(1.5f));
}

Routine WallMovable::HoldAtTop(float time) {
    canDescend_ = false;
    co_await WaitForSeconds{time};
    if (Random::Range(0, 2) == 1) StartCoroutine(HoldAtTop(1.25f));
    else canDescend_ = true;
}

void WallMovable::Describe(ClassBuilder& c) {
    c.Field("isDown", &WallMovable::isDown);
    c.Field("isRandom", &WallMovable::isRandom);
    c.Field("speed", &WallMovable::speed);
}

