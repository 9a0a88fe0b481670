// WallMovable: a wall that slides up and down between two heights at `speed`, waiting 0.25 s at each
// end and, in random mode, sometimes holding at the top (1.5 s, then 1.25 s more each time with
// probability 1/2). Its travel is its local scale along x, read once at creation. It moves on game
// time: at time scale 0 it stands still and its waits do not run down.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class WallMovable : public platform::MonoBehaviour {
public:
    bool isDown = true;   // true: moving up toward the top (and starting at the bottom)
    bool isRandom = true;
    float speed = 2;

    void Awake() override;
    void Update() override;

    platform::Routine ReverseAfter(float time);
    platform::Routine HoldAtTop(float time);

    float travel() const { return travel_; }
    float bottom() const { return bottom_; }
    bool isTurning() const { return isTurning_; }
    bool canDescend() const { return canDescend_; }

    static void Describe(platform::ClassBuilder& c);

private:
    float travel_ = 0;
    float bottom_ = 0;
    bool isTurning_ = false;
    bool canDescend_ = true;
};
