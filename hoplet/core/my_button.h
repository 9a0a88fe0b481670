// MyButton: the jumper's button. On top of the interface button's own handling it raises the input
// layer's button events, each with the button's own object:
//   press (pointer down)  → onButtonDown
//   click (press and release over the button) → onButtonUp
//   pointer exit          → onButtonHoverExit
//   pointer enter, while touches are active → onButtonHover with the finger id of the touch at the
//     place in this frame's touch list that the pointer id gives
// Each handler runs the base's handling first, then tests the button's own interactable flag (not the
// canvas groups: a button on a screen whose canvas group blocks interaction still raises its events).
// They react to any pointer button. The enter handler swallows an engine failure (no touch at that
// place, as for the mouse's negative pointer ids, or a failing listener) without a message.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class MyButton : public platform::Button {
public:
    void OnPointerDown(const platform::PointerEventData& eventData) override;
    void OnPointerEnter(const platform::PointerEventData& eventData) override;
    void OnPointerExit(const platform::PointerEventData& eventData) override;
    void OnPointerClick(const platform::PointerEventData& eventData) override;

    static void Describe(platform::ClassBuilder& c);
};

}  // namespace Hoplet
