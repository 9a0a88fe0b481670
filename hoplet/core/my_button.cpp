#include "hoplet/core/my_button.h"

#include "hoplet/core/user_input_manager.h"
#include "platform/core/failure.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace Hoplet {

void MyButton::OnPointerDown(const platform::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (interactable()) UserInputManager::TriggerButtonDownEvent(gameObject());
}

void MyButton::OnPointerEnter(const platform::PointerEventData& eventData) {
    Button::OnPointerEnter(eventData);
    try {
        if (interactable() && platform::Input::touchCount() > 0) {
            // The pointer id read as a place in the touch list; a mouse pointer's negative id, or one
            // beyond the list, throws IndexOutOfRange and the hover is dropped.
            const platform::Touch touch = platform::Input::GetTouch(eventData.pointerId);
            UserInputManager::TriggerButtonHoverEvent(gameObject(), touch.fingerId);
        }
    } catch (const platform::EngineFailure&) {
        // A hover that cannot be told is not worth a message.
    }
}

void MyButton::OnPointerExit(const platform::PointerEventData& eventData) {
    Button::OnPointerExit(eventData);
    if (interactable()) UserInputManager::TriggerButtonHoverExitEvent(gameObject());
}

void MyButton::OnPointerClick(const platform::PointerEventData& eventData) {
    Button::OnPointerClick(eventData);
    if (interactable()) UserInputManager::TriggerButtonUpEvent(gameObject());
}

void MyButton::Describe(platform::ClassBuilder& c) { Button::Describe(c); }

}  // namespace Hoplet

