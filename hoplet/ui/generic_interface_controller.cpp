/*
 * Runs an interface through its intro, its time of taking input and its waits for popups. Control
 * arrives through events: the state-exit event ends the intro, the popup-closed event ends a wait,
 * and the input events feed the click and back handlers in between. Two flags, buttonsEnabled and
 * waitingForPopup, mirror which handlers are subscribed. Adding or removing a handler without its
 * flag would leave duplicates or lost input.
 */
#include "hoplet/ui/generic_interface_controller.h"

#include "hoplet/core/game_manager.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "hoplet/ui/animator_events_trigger.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "hoplet/ui/generic_popup.h"
#include "platform/animation/animator.h"
#include "platform/core/reflect.h"

namespace Hoplet {

using platform::Ref;

void GenericInterfaceController::Start() {
    // Subscribed before the trigger is set, so the end of the intro cannot be missed.
    AnimatorEventsTrigger::onStateExited.Add(this, &GenericInterfaceController::StartAnimationDone);
    Ref<platform::Animator> animator = GetComponent<platform::Animator>();
    animator->SetEnabled(true);
    animator->SetTrigger("StartAnimation");
}

void GenericInterfaceController::StartAnimationDone(const platform::AnimatorStateInfo& info) {
    // The event is shared by the animators of all screens, so exits from other states arrive here
    // too and are passed over.
    if (!info.IsName("PopupInAnimation")) return;
    AnimatorEventsTrigger::onStateExited.Remove(this, &GenericInterfaceController::StartAnimationDone);
    EnableButtons();
}

void GenericInterfaceController::PopupIsActive(Ref<GenericPopup> popup) {
    DisableButtons();
    // Subscribing appends without checking for duplicates. Two calls without this test would add
    // two handlers, and the single removal in PopupWasClosed would leave one behind.
    if (!waitingForPopup) {
        AssetsLoaderManager::onPopupWasClosed.Add(this, &GenericInterfaceController::PopupWasClosed);
        waitingForPopup = true;
    }
}

void GenericInterfaceController::PopupWasClosed(std::string popupName) {
    AssetsLoaderManager::onPopupWasClosed.Remove(this, &GenericInterfaceController::PopupWasClosed);
    waitingForPopup = false;
    EnableButtons();
}

void GenericInterfaceController::EnableButtons() {
    // Keeps additions and removals in pairs: enabling twice and disabling once still ends with no
    // input handler. A group that is missing skips only the interactable switch, not the
    // subscriptions.
    if (buttonsEnabled) return;
    buttonsEnabled = true;
    if (Ref<platform::CanvasGroup> group = CanvasGroup()) group->SetInteractable(true);
    UserInputManager::onButtonDown.Add(this, &GenericInterfaceController::PerformClickActions);
    UserInputManager::onBackButtonPressed.Add(this, &GenericInterfaceController::HandleBackButton);
}

void GenericInterfaceController::DisableButtons() {
    if (!buttonsEnabled) return;
    buttonsEnabled = false;
    if (Ref<platform::CanvasGroup> group = CanvasGroup()) group->SetInteractable(false);
    UserInputManager::onButtonDown.Remove(this, &GenericInterfaceController::PerformClickActions);
    UserInputManager::onBackButtonPressed.Remove(this, &GenericInterfaceController::HandleBackButton);
}

void GenericInterfaceController::PerformClickActions(platform::GameObject* button) {
    SoundLoader()->AddFxSound("Button", false);
}

void GenericInterfaceController::OnDestroy() {
    AssetsLoaderManager::onPopupWasClosed.Remove(this, &GenericInterfaceController::PopupWasClosed);
    waitingForPopup = false;
    // Goes through the virtual method, so an override can drop its own handlers too. It does
    // nothing when the buttons were already off, for example while a popup is open.
    DisableButtons();
    // Destroyed during its intro: the intro's handler goes too (a dead listener would only be skipped).
    AnimatorEventsTrigger::onStateExited.Remove(this, &GenericInterfaceController::StartAnimationDone);
}

void GenericInterfaceController::HandleBackButton() {
    if (backButtonUsed) return;
    // Set before the virtual call, so a back key arriving while the override runs is ignored.
    backButtonUsed = true;
    BackButtonPresssed();
}

void GenericInterfaceController::BackButtonPresssed() {}

Ref<AssetsLoaderManager> GenericInterfaceController::AssetsLoader() {
    if (!assetsLoader) assetsLoader = GameManager::Instance()->AssetsLoader();
    return assetsLoader;
}

Ref<SoundLoaderManager> GenericInterfaceController::SoundLoader() {
    if (!soundLoader) soundLoader = GameManager::Instance()->SoundLoader();
    return soundLoader;
}

GameStatusStore* GenericInterfaceController::GameStatus() {
    // The store is a plain pointer that cannot tell when its owner has gone. The reference to the
    // manager can, so a dead manager forces both to be fetched again.
    if (!gameStatus || !gameStatusOwner) {
        gameStatusOwner = GameManager::Instance();
        gameStatus = gameStatusOwner->GameStatus();
    }
    return gameStatus;
}

Ref<platform::CanvasGroup> GenericInterfaceController::CanvasGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<platform::CanvasGroup>();
    return canvasGroup;
}

void GenericInterfaceController::Describe(platform::ClassBuilder& c) {
    c.Field("buttonsEnabled", &GenericInterfaceController::buttonsEnabled);
    c.Field("backButtonUsed", &GenericInterfaceController::backButtonUsed);
    c.Field("waitingForPopup", &GenericInterfaceController::waitingForPopup);
}

}  // namespace Hoplet
