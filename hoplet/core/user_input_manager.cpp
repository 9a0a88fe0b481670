#include "hoplet/core/user_input_manager.h"

#include <limits>

#include "hoplet/core/game_utilities.h"
#include "platform/core/reflect.h"
#include "platform/core/settings.h"
#include "platform/render/camera.h"

namespace Hoplet {

using platform::GameObject;
using platform::Input;
using platform::TouchPhase;
using platform::Vector2;

void UserInputManager::TriggerButtonPressedEvent(GameObject* button, Vector2 position) {
    onButtonPressed.Raise(button, position);
}
void UserInputManager::TriggerButtonDownEvent(GameObject* button) { onButtonDown.Raise(button); }
void UserInputManager::TriggerButtonUpEvent(GameObject* button) { onButtonUp.Raise(button); }
void UserInputManager::TriggerButtonHoverEvent(GameObject* button, std::int32_t id) { onButtonHover.Raise(button, id); }
void UserInputManager::TriggerButtonHoverExitEvent(GameObject* button) { onButtonHoverExit.Raise(button); }
void UserInputManager::TriggerScreenTouchEvent(Vector2 position) { onScreenTouch.Raise(position); }
void UserInputManager::TriggerBeginScreenTouchEvent() { onBeginScreenTouch.Raise(); }
void UserInputManager::TriggerEndScreenTouchEvent() { onEndScreenTouch.Raise(); }
void UserInputManager::TriggerBackButtonPressedEvent() { onBackButtonPressed.Raise(); }

void UserInputManager::Update() {
    // Escape (27) is also what the platform reports for the phone's back key.
    if (Input::GetKeyDown(platform::KeyCode::Escape)) TriggerBackButtonPressedEvent();
    if (GameUtilities::IsTouchInput()) PollTouches();
    else PollMouse();
}

void UserInputManager::PollTouches() {
    if (Input::touchCount() == 0) return;
    // Only the first touch drives the begin and end events.
    if (Input::GetTouch(0).phase == TouchPhase::Began) TriggerBeginScreenTouchEvent();
    if (Input::GetTouch(0).phase == TouchPhase::Ended) TriggerEndScreenTouchEvent();
    for (int i = 0; i < Input::touchCount(); ++i) {
        touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began) TriggerScreenTouchEvent(touch.position);
        GameObject* button = CastButtons(touch.position);
        if (!button) continue;
        switch (touch.phase) {
            case TouchPhase::Began: TriggerButtonDownEvent(button); break;
            case TouchPhase::Ended: TriggerButtonUpEvent(button); break;
            default: TriggerButtonPressedEvent(button, touch.position); break;
        }
        // The hover id of the poll is the touch's index, not its finger id.
        TriggerButtonHoverEvent(button, i);
    }
}

void UserInputManager::PollMouse() {
    const platform::Vector3 mouse = Input::mousePosition();
    const Vector2 point(mouse.x, mouse.y);
    // Held is true also in the frame of the press, so onScreenTouch comes before onBeginScreenTouch.
    const bool held = Input::GetButton("Fire1");
    const bool up = Input::GetButtonUp("Fire1");
    const bool down = Input::GetButtonDown("Fire1");
    if (held) TriggerScreenTouchEvent(point);
    if (up) TriggerEndScreenTouchEvent();
    if (down) TriggerBeginScreenTouchEvent();
    GameObject* button = CastButtons(point);
    if (!button) return;
    if (held) TriggerButtonPressedEvent(button, point);
    if (down) TriggerButtonDownEvent(button);
    if (up) TriggerButtonUpEvent(button);
    TriggerButtonHoverEvent(button, -1);
}

GameObject* UserInputManager::CastButtons(Vector2 screenPoint) {
    hitInfo = platform::RaycastHit{};
    // The main camera's ray through the pointer; with no main camera there is nothing to hit.
    platform::Camera* camera = platform::Camera::main().TryGet();
    if (!camera) return nullptr;
    ray = camera->ScreenPointToRay(platform::Vector3(screenPoint.x, screenPoint.y, 0));
    // A project without the layer gets -1, whose bit wraps to layer 31.
    const std::uint32_t mask = platform::LayerBit(platform::LayerMask::NameToLayer("Buttons"));
    if (!platform::Physics::Raycast(ray, hitInfo, std::numeric_limits<float>::infinity(), mask)) return nullptr;
    return hitInfo.collider ? hitInfo.collider->gameObject() : nullptr;
}

void UserInputManager::Describe(platform::ClassBuilder& c) {
    c.Method("TriggerBackButtonPressedEvent", &UserInputManager::TriggerBackButtonPressedEvent);
}

}  // namespace Hoplet

