// The jumper's input layer: nine class-level events that any code may subscribe to, and the component
// that raises most of them from a poll once per frame.
//
// MyButton raises the button events from the interface's pointer events; UserInputManager's poll
// (its per-frame step, which runs also while the time scale is 0) raises the back-key event, the
// screen-touch events and, from a ray cast against the layer "Buttons", a second set of button events.
// The game manager adds the one poller to its persistent object.
//
// Each event is an ordered listener list (platform::Event): subscribing appends, unsubscribing removes
// the most recent occurrence, a raise calls the listeners present when it began, in order, and does
// nothing with none. The lists are class-level, exist before any component and keep their listeners
// across scene loads; listeners remove themselves. A failing listener stops its raise and the failure
// reaches the raiser.
#pragma once

#include <cstdint>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

// Listener types of the nine events. The button object is the object that carries the button (or,
// for the ray cast, the object of the collider hit); listeners tell buttons apart by its name.
using ButtonPressedHandler = void (*)(platform::GameObject* button, platform::Vector2 position);
using ButtonDownHandler = void (*)(platform::GameObject* button);
using ButtonUpHandler = void (*)(platform::GameObject* button);
using ButtonHoverHandler = void (*)(platform::GameObject* button, std::int32_t id);
using ButtonHoverExitHandler = void (*)(platform::GameObject* button);
using ScreenTouchHandler = void (*)(platform::Vector2 position);
using BeginScreenTouchHandler = void (*)();
using EndScreenTouchHandler = void (*)();
using BackButtonPressedHandler = void (*)();

class UserInputManager : public platform::MonoBehaviour {
public:
    // The events, in declaration order. Positions are screen pixels.
    static inline platform::Event<platform::GameObject*, platform::Vector2> onButtonPressed;
    static inline platform::Event<platform::GameObject*> onButtonDown;
    static inline platform::Event<platform::GameObject*> onButtonUp;
    // The id: a touch's finger id (MyButton), its index in the poll, or -1 for the mouse.
    static inline platform::Event<platform::GameObject*, std::int32_t> onButtonHover;
    static inline platform::Event<platform::GameObject*> onButtonHoverExit;
    static inline platform::Event<platform::Vector2> onScreenTouch;
    static inline platform::Event<> onBeginScreenTouch;
    static inline platform::Event<> onEndScreenTouch;
    static inline platform::Event<> onBackButtonPressed;

    static void TriggerButtonPressedEvent(platform::GameObject* button, platform::Vector2 position);
    static void TriggerButtonDownEvent(platform::GameObject* button);
    static void TriggerButtonUpEvent(platform::GameObject* button);
    static void TriggerButtonHoverEvent(platform::GameObject* button, std::int32_t id);
    static void TriggerButtonHoverExitEvent(platform::GameObject* button);
    static void TriggerScreenTouchEvent(platform::Vector2 position);
    static void TriggerBeginScreenTouchEvent();
    static void TriggerEndScreenTouchEvent();
    // Only the poll raises the back-key event.
    void TriggerBackButtonPressedEvent();

    // The poll: the back key, then the touch branch or the mouse branch (never both in one frame).
    void Update() override;

    static void Describe(platform::ClassBuilder& c);

private:
    void PollTouches();
    void PollMouse();
    // Casts `ray`, built from the main camera through `screenPoint`, against the layer "Buttons" (looked
    // up at each cast) into `hitInfo`; answers the object of the collider hit, or nullptr.
    platform::GameObject* CastButtons(platform::Vector2 screenPoint);

    platform::RaycastHit hitInfo;  // the result of the last "Buttons" cast
    platform::Ray ray;             // the ray of that cast
    platform::Touch touch;         // the touch under examination in the current poll
};

}  // namespace Hoplet
