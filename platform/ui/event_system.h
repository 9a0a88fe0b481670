// The interface's engine subsystem: layout, pointer events and drawing of every canvas.
//
// Each frame, in the phase before the behaviours' per-frame steps (so at any time scale, also 0):
// every canvas is laid out, then each pointer is dispatched. The pointers are the mouse (left, right
// and middle button, pointer ids −1, −2, −3) and each touch (by finger id). While touches are down
// the touches are the pointers (the mouse that follows the first touch is ignored until the real
// mouse moves or is pressed again). For each pointer the hit test finds the topmost raycast target
// graphic under it: root canvases from the highest sortingOrder down, and within a canvas the last
// drawn first; subtrees under a canvas group that does not block raycasts are skipped. Then:
// - mouse: enter and exit follow the pointer whether or not a button is held (for the left pointer
//   only); a button that goes down sends OnPointerDown, one that goes up sends OnPointerUp to the
//   object that took the press and, when the release is over that same object, OnPointerClick;
// - touch: when a touch begins, enter and then press; while it moves, enter and exit follow it; when
//   it ends (or is cancelled), release, click when over the same object, then exit.
// Press, release and click go to the hit object or its nearest ancestor that has a pointer handler
// (pointer_event.h); enter and exit go to every object from the hit one up to where the old and the
// new hovered chains meet. Every handler call is one guarded step.
//
// In the render phase the canvases are laid out again and drawn through Draw2D, root canvases in
// order, each element's graphics in tree order, alpha multiplied by the canvas groups above.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace platform {

class EngineSystem;

class EventSystem {
  public:
    // Lays out every canvas now (rectangles, Transform positions).
    static void UpdateLayout();
    // The topmost raycast target under a screen point (pixels), or nullptr; uses the last layout.
    static GameObject* RaycastTop(Vector2 screenPoint);
    // Every raycast target under the point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
};

// The interface's subsystem: it feeds pointer and key events to the elements and draws the canvases.
std::unique_ptr<EngineSystem> MakeUiSystem();

}  // namespace platform
