// The interface's frame picture, shared by layout, hit testing and drawing (event_system.cpp).
// Internal to platform/ui.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/draw2d.h"

namespace platform {
class Canvas;
}

namespace platform::ui {

// One element of a root canvas, in drawing order.
struct Node {
    Ref<GameObject> object;
    ScreenRect screen;     // pixels
    float alpha = 1;       // canvas groups above multiplied
    bool blocks = true;    // no canvas group above hides it from the hit test
    float scale = 1;       // pixels per canvas unit
    float rotation = 0;    // degrees
    Vector2 origin{0, 0};  // the element's Transform origin (its pivot) in pixels
};

struct CanvasPass {
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    std::vector<Node> nodes;  // a parent before its children, siblings in order
};

// Bumped by every layout; a RectTransform laid out by the latest one carries its number.
std::uint64_t CurrentLayoutPass();
// Lays out every root canvas and keeps the picture; passes in drawing order.
const std::vector<CanvasPass>& LayoutAll();
const std::vector<CanvasPass>& LastLayout();

// The first component of type T on the object (no message built when there is none).
template <class T>
T* Find(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
}

}  // namespace platform::ui
