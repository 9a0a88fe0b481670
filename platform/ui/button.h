// Button: a selectable that calls its onClick listeners when clicked (pressed and released over it
// with the primary button) while effectively interactable.
#pragma once

#include "platform/ui/click_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button : public Selectable {
  public:
    ButtonClickedEvent onClick;

    void OnPointerClick(const PointerEventData& eventData) override;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
