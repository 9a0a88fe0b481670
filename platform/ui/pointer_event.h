// Pointer events of the interface: what the event system tells an element about one pointer.
//
// A pointer is the mouse (pointer ids −1, −2, −3 for its left, right and middle buttons) or one touch
// (pointer id = its finger id). The event system (event_system.h) finds the topmost raycast target
// under each pointer and calls the handlers below on it, or on its nearest ancestor that has one:
// press (OnPointerDown), release (OnPointerUp, on the element that took the press), click (press and
// release over the same element), enter and exit. Any component can take pointer events by deriving
// from PointerHandler as well as from its engine base; every enabled handler component of the
// receiving object is called, each call a guarded step.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace platform {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = -1;  // −1/−2/−3 mouse left/right/middle; a touch's finger id
    PointerButton button = PointerButton::Left;  // touches are always Left
    bool isTouch = false;
    Vector2 position{0, 0};           // pixels, origin bottom-left, this frame
    Vector2 pressPosition{0, 0};      // where the current press began
    Ref<GameObject> pointerEnter;     // the raycast target under the pointer (set by the system)
    Ref<GameObject> pointerPress;     // the object that took the current press, until its release
    Ref<GameObject> rawPointerPress;  // the raycast target the press began on
    bool eligibleForClick = false;    // a press is under way
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) {}
    virtual void OnPointerUp(const PointerEventData& eventData) {}
    virtual void OnPointerClick(const PointerEventData& eventData) {}
    virtual void OnPointerEnter(const PointerEventData& eventData) {}
    virtual void OnPointerExit(const PointerEventData& eventData) {}
};

}  // namespace platform
