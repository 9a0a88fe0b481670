// InGameInterface: the jumper's one full-screen interface, shown during play.
//
// It has a menu button ("MenuButton": stops game time and opens the pause popup), the gameplay button
// ("GameplayButton": held to charge a jump, released to jump), a charge label that follows the pointer
// while the button is held (1 + 5 × seconds held, at most one second, "1.00" to "6.00", always with a
// '.'), the counter text (the start message, then the countdown) and the distance text ("12 m").
//
// Being a GenericInterfaceController it acts on presses (onButtonDown) and the back key only while
// enabled; it also takes the gameplay button's release (onButtonUp) while enabled. A popup it opens
// disables it; when a popup closes with notification it is enabled again and game time runs again
// (time scale 1). The game loop drives the texts and the gameplay button (SetCounterText, ShowCounter,
// EnableGameplayButton, UpdateDistance, RestartLevel) and asks it to open the level-complete popup.
//
// currentDistance is class-level: the best height of the current run, read by the level-complete popup
// as the score; only UpdateDistance (upward) and RestartLevel (to 0) change it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "hoplet/core/my_button.h"
#include "hoplet/ui/generic_interface_controller.h"
#include "platform/ui/text.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class InGameInterface : public GenericInterfaceController {
public:
    // Set in the template.
    platform::Ref<platform::Text> tapLength;     // the charge at the pointer while the button is held
    platform::Ref<platform::Text> counterText;   // the start message and the countdown
    platform::Ref<platform::Text> distanceText;  // the height, "<n> m"
    platform::Ref<MyButton> gameplayButton;      // "GameplayButton"

    // The best height of the current run (the score); 0 at process start.
    static inline std::int32_t currentDistance = 0;

    InGameInterface() = default;

    // Overrides of the framework; each calls the base first.
    void Start() override;
    void EnableButtons() override;
    void DisableButtons() override;
    void PerformClickActions(platform::GameObject* button) override;
    void PopupWasClosed(std::string popupName) override;

    // While the gameplay button is held: the charge.
    void Update() override;

    // Called by the game loop.
    void SetCounterText(std::string text);
    void ShowCounter(bool shown);
    void EnableGameplayButton();
    // Keeps the larger of the score and `height` and shows it.
    void UpdateDistance(std::int32_t height);
    // Resets the interface for a new run.
    void RestartLevel();
    // Opens the level-complete popup over this interface.
    void ShowLevelComplete();

    // Read-outs for tests and the dump.
    bool isCharging() const { return buttonHeld; }
    float chargeSeconds() const { return tapTime; }

    static void Describe(platform::ClassBuilder& c);

private:
    void PerformReleaseActions(platform::GameObject* button);
    void UpdateTapLength();
    void Jump();

    float pressStartTime = 0;  // game time of the last press of the gameplay button
    bool buttonHeld = false;   // charging
    float tapTime = 0;         // seconds held, at most 1; set by each per-frame update while held
    std::string startMessage = "Tap to start";
};

}  // namespace Hoplet
