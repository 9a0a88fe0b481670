// GenericInterfaceController: the base of the jumper's full-screen interfaces (InGameInterface).
//
// An interface is built once, inactive, and shown once (AssetsLoaderManager::LoadInterface). Its
// start-up plays the intro (trigger "StartAnimation" on the animator of its own object) and enables
// its buttons when the animator leaves the state "PopupInAnimation". While enabled it takes button
// presses (the input layer's onButtonDown: PerformClickActions, which plays the click sound "Button")
// and the back key, which it acts on once in the whole life of the object (BackButtonPresssed). A
// popup it opens disables it (PopupIsActive) until any popup closes with notification
// (PopupWasClosed); then it is enabled again.
//
//   built, inactive → intro → enabled ⇄ waiting for a popup;   destroyed: no handler remains on the
//   input events, the popup-closed event or the state-exit event.
//
// Handlers are subscribed through virtual dispatch, so a screen's overrides receive the events; every
// override calls the base first. The services come from the game manager and are cached. Main thread
// only.
#pragma once

#include <string>

#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class AssetsLoaderManager;
class GameManager;
class GameStatusStore;
class GenericPopup;
class SoundLoaderManager;

class GenericInterfaceController : public platform::MonoBehaviour {
public:
    // Start-up, at the first activation: the intro; the buttons follow when it has ended.
    void Start() override;
    // A popup opened by this interface is up: the buttons go off and the interface waits for the
    // popup-closed event (once, however often this is called). The popup is not read.
    virtual void PopupIsActive(platform::Ref<GenericPopup> popup);
    // Any popup closed with notification: stop waiting, buttons on. The name is not compared.
    virtual void PopupWasClosed(std::string popupName);
    // Subscribe to presses and the back key and make the canvas group interactable; a second call in a
    // row does nothing.
    virtual void EnableButtons();
    // The reverse; nothing when the buttons are off.
    virtual void DisableButtons();
    // A press of `button` (the button's object): the click sound. Overrides then act on its name.
    virtual void PerformClickActions(platform::GameObject* button);
    // Tear-down: leaves no handler behind.
    void OnDestroy() override;
    // The back key, the first time it arrives while enabled. The base does nothing.
    virtual void BackButtonPresssed();

    // Whether the interface takes input now (tests, the dump).
    bool buttonsEnabledNow() const { return buttonsEnabled; }
    bool waitingForPopupNow() const { return waitingForPopup; }
    bool backButtonUsedNow() const { return backButtonUsed; }

    static void Describe(platform::ClassBuilder& c);

protected:
    GenericInterfaceController() = default;

    // The game manager's services, fetched on first use and again when the cached one is gone.
    platform::Ref<AssetsLoaderManager> AssetsLoader();
    platform::Ref<SoundLoaderManager> SoundLoader();
    GameStatusStore* GameStatus();

private:
    void StartAnimationDone(const platform::AnimatorStateInfo& info);
    void HandleBackButton();
    // The canvas group of the interface's own object (empty when it has none).
    platform::Ref<platform::CanvasGroup> CanvasGroup();

    platform::Ref<SoundLoaderManager> soundLoader;
    GameStatusStore* gameStatus = nullptr;
    platform::Ref<GameManager> gameStatusOwner;  // the manager that owns gameStatus: the cache dies with it
    platform::Ref<AssetsLoaderManager> assetsLoader;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    bool buttonsEnabled = false;   // subscribed to the input events
    bool backButtonUsed = false;   // set by the first back key; never cleared
    bool waitingForPopup = false;  // subscribed to the popup-closed event
};

}  // namespace Hoplet
