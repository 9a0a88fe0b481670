#include "hoplet/ui/in_game_interface.h"

#include <algorithm>
#include <charconv>

#include "hoplet/core/user_input_manager.h"
#include "hoplet/level/level_manager.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace Hoplet {

using platform::GameObject;

namespace {
// The charge shown at the pointer: two decimals and a '.', whatever the locale (to_chars knows none).
std::string ChargeText(float tapTime) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, tapTime * 5 + 1, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

bool IsNamed(const GameObject* button, const char* name) { return button && button->name() == name; }
}  // namespace

void InGameInterface::Start() {
    GenericInterfaceController::Start();
    tapLength->SetText("");
}

void InGameInterface::EnableButtons() {
    const bool wasEnabled = buttonsEnabledNow();
    GenericInterfaceController::EnableButtons();
    // Only when the base has just switched the buttons on, so the release is never subscribed twice.
    if (!wasEnabled) UserInputManager::onButtonUp.Add(this, &InGameInterface::PerformReleaseActions);
}

void InGameInterface::DisableButtons() {
    const bool wasEnabled = buttonsEnabledNow();
    GenericInterfaceController::DisableButtons();
    if (wasEnabled) UserInputManager::onButtonUp.Remove(this, &InGameInterface::PerformReleaseActions);
}

void InGameInterface::PerformClickActions(GameObject* button) {
    GenericInterfaceController::PerformClickActions(button);
    if (IsNamed(button, "MenuButton")) {
        // Game time stops before the pause popup's intro starts; the popup's close brings it back.
        platform::Time::SetTimeScale(0);
        AssetsLoader()->LoadPopup(PopupType::PausePopup, this);
    }
    if (IsNamed(button, "GameplayButton")) {
        pressStartTime = platform::Time::time();
        buttonHeld = true;
        // tapTime keeps its value until the next per-frame update: a release before it jumps with
        // the previous charge.
        LevelManager::Instance()->PrepareJump();
    }
}

void InGameInterface::PopupWasClosed(std::string popupName) {
    GenericInterfaceController::PopupWasClosed(std::move(popupName));
    platform::Time::SetTimeScale(1);
}

void InGameInterface::Update() {
    if (buttonHeld) UpdateTapLength();
}

void InGameInterface::UpdateTapLength() {
    tapTime = std::min(platform::Time::time() - pressStartTime, 1.0f);
    platform::Vector3 pointer = platform::Input::mousePosition();
    tapLength->transform()->SetPosition({pointer.x, pointer.y, tapLength->transform()->position().z});
    tapLength->SetText(ChargeText(tapTime));
    LevelManager::Instance()->UpdateJumpCharge(tapTime);
}

void InGameInterface::PerformReleaseActions(GameObject* button) {
    if (IsNamed(button, "GameplayButton") && buttonHeld) Jump();
}

void InGameInterface::Jump() {
    buttonHeld = false;
    tapLength->SetText("");
    // No events from the button until the game loop re-enables it at the landing.
    gameplayButton->SetInteractable(false);
    LevelManager::Instance()->Jump(tapTime);
}

void InGameInterface::SetCounterText(std::string text) { counterText->SetText(std::move(text)); }

void InGameInterface::ShowCounter(bool shown) { counterText->gameObject()->SetActive(shown); }

void InGameInterface::EnableGameplayButton() { gameplayButton->SetInteractable(true); }

void InGameInterface::UpdateDistance(std::int32_t height) {
    currentDistance = std::max(currentDistance, height);
    distanceText->SetText(std::to_string(currentDistance) + " m");
}

void InGameInterface::RestartLevel() {
    counterText->SetText(startMessage);
    ShowCounter(true);
    buttonHeld = false;
    tapLength->SetText("");
    currentDistance = 0;
    distanceText->SetText(std::to_string(0) + " m");
    EnableGameplayButton();
}

void InGameInterface::ShowLevelComplete() { AssetsLoader()->LoadPopup(PopupType::LevelCompletePopup, this); }

void InGameInterface::Describe(platform::ClassBuilder& c) {
    GenericInterfaceController::Describe(c);
    c.Field("tapLength", &InGameInterface::tapLength);
    c.Field("counterText", &InGameInterface::counterText);
    c.Field("distanceText", &InGameInterface::distanceText);
    c.Field("gameplayButton", &InGameInterface::gameplayButton);
    c.Field("pressStartTime", &InGameInterface::pressStartTime);
    c.Field("buttonHeld", &InGameInterface::buttonHeld);
    c.Field("tapTime", &InGameInterface::tapTime);
    c.Field("startMessage", &InGameInterface::startMessage);
}

}  // namespace Hoplet
