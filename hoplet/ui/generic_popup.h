// GenericPopup: the base of the jumper's popups (TitleScreenPopup, PausePopup, LevelCompletePopup).
//
// A popup is built once, inactive, and reused for every opening (AssetsLoaderManager::LoadPopup).
// Opening (Initialize): a dim background made from "Loading/PopupBg" is put directly below the popup
// under "PopupCanvas" and faded from 0 to 0.5 in 0.5 s of real time, the sound "Woosh" plays, and the
// intro starts (trigger "StartAnimation"). When the animator leaves "PopupInAnimation" the popup opens
// for input: button clicks (the input layer's onButtonUp: PerformClickActionsPopup, which plays
// "Button") and the back key, which the popup acts on once in its whole life (it closes with
// notification). ClosePopup stops the input, fades the background out in 0.3 s, and starts the outro
// (trigger "EndAnimation"); when the animator leaves "PopupOutAnimation", DestroyPopup runs the close
// callback, deactivates the popup, destroys the background and, when asked to notify, raises the
// loader's popup-closed event with the popup object's name — so the waiting interface is enabled last.
//
//   inactive → opening → open → closing → inactive
//
// The fades run on real time, so a popup opens and closes while the game is paused; the animators of
// the templates run on unscaled time for the same reason. Handlers are subscribed through virtual
// dispatch; every override calls the base first. Main thread only.
#pragma once

#include <functional>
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
class GenericInterfaceController;
class SoundLoaderManager;

class GenericPopup : public platform::MonoBehaviour {
public:
    using CloseCallback = std::function<void()>;

    // Called by the loader at every opening, after the popup object has been activated.
    virtual void Initialize();
    // The dim background's opacity; nothing once the background is gone.
    virtual void UpdateAlpha(float value);
    // The intro has ended ("PopupInAnimation" left): the popup takes input.
    virtual void LoadingAnimationDone(const platform::AnimatorStateInfo& info);
    // Subscribe to clicks and the back key and make the canvas group interactable; once per opening.
    virtual void EnablePopup();
    // The reverse; nothing when the popup takes no input.
    virtual void DisablePopup();
    // A click of `button` (the button's object): the click sound. Overrides then act on its name.
    virtual void PerformClickActionsPopup(platform::GameObject* button);
    // Starts the closing. `callback` (kept when not empty) runs once the outro has ended; `notify`
    // raises the popup-closed event after that.
    virtual void ClosePopup(bool notify, CloseCallback callback);
    // The end of the closing: callback, deactivation, background destroyed, event.
    virtual void DestroyPopup();
    // The back key, the first time it arrives while open: ClosePopup(true, none).
    virtual void BackButtonPresssed();

    // The outro has ended ("PopupOutAnimation" left).
    void EndAnimationDone(const platform::AnimatorStateInfo& info);

    // Read-outs for tests and the dump.
    bool buttonsEnabledNow() const { return buttonsEnabled; }
    bool backButtonUsedNow() const { return backButtonUsed; }
    platform::Ref<platform::GameObject> currentBackground() const { return background; }

    static void Describe(platform::ClassBuilder& c);

protected:
    GenericPopup() = default;

    // The game manager's services, fetched on first use and again when the cached one is gone.
    platform::Ref<AssetsLoaderManager> AssetsLoader();
    platform::Ref<SoundLoaderManager> SoundLoader();
    GameStatusStore* GameStatus();

    platform::Ref<GenericInterfaceController> interfaceController;  // no operation sets or reads it

private:
    void HandleBackButton();

    platform::Ref<AssetsLoaderManager> assetsLoader;
    platform::Ref<SoundLoaderManager> soundLoader;
    GameStatusStore* gameStatus = nullptr;
    platform::Ref<GameManager> gameStatusOwner;  // the manager that owns gameStatus: the cache dies with it
    platform::Ref<platform::CanvasGroup> canvasGroup;            // the popup's own, taken at each opening
    platform::Ref<platform::CanvasGroup> backgroundCanvasGroup;  // the current background's
    CloseCallback closeCallback;           // set by ClosePopup, cleared when the closing ends
    platform::Ref<platform::GameObject> background;  // made by Initialize, destroyed by DestroyPopup
    bool notifyOnClose = false;
    bool backButtonUsed = false;  // set by the first back key; never cleared
    bool buttonsEnabled = false;  // subscribed to the input events
    const float backgroundAlpha = 0.5f;
};

}  // namespace Hoplet
