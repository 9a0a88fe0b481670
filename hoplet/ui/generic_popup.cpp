/*
 * Opens and closes a popup over a dimmed background. Initialize sets up the background, fade and
 * intro; the end of the intro turns input on. ClosePopup turns input off and starts the outro,
 * whose end leads to DestroyPopup, where the callback runs, the popup is hidden and the opener is
 * told. The popup object is reused between openings, while its background lives for just one of
 * them. Animator exits drive the steps; the fades only change the background's alpha and decide
 * nothing.
 */
#include "hoplet/ui/generic_popup.h"

#include "hoplet/core/game_manager.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "hoplet/ui/animator_events_trigger.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "hoplet/ui/generic_interface_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/data/scene_file.h"

namespace Hoplet {

using platform::GameObject;
using platform::Ref;

namespace {
constexpr const char* kBackgroundPath = "Loading/PopupBg";
constexpr float kFadeInSeconds = 0.5f;
constexpr float kFadeOutSeconds = 0.3f;
}  // namespace

void GenericPopup::Initialize() {
    // The dim background: a fresh one at every opening, directly below the popup in drawing order.
    // Without its template the popup still opens, undimmed.
    background = Ref<GameObject>();
    // Cleared along with the background, so that a failed load cannot leave the fade working on
    // the group of an earlier opening.
    backgroundCanvasGroup = Ref<platform::CanvasGroup>();
    if (auto original = platform::Resources::Load<platform::Template>(kBackgroundPath)) {
        background = platform::Instantiate(original);
    } else {
        platform::Debug::LogError(std::string("The popup background \"") + kBackgroundPath +
                                  "\" could not be loaded; " + name() + " opens without it");
    }
    if (background) {
        platform::Transform* canvas = nullptr;
        if (Ref<GameObject> popupCanvas = GameObject::Find("PopupCanvas")) {
            canvas = popupCanvas->transform();
        } else {
            // The popup's own canvas, so the background still sits just below it.
            platform::Debug::LogError("There is no active object named \"PopupCanvas\" for the background of " + name());
            canvas = transform()->parentPtr();
        }
        background->transform()->SetParent(canvas, false);
        // The background was appended last and now takes the popup's index, which pushes the popup
        // up by one. With the popup at 1 of three children, the background arrives at 3, moves to
        // 1, and the popup becomes 2, drawn on top.
        background->transform()->SetSiblingIndex(transform()->GetSiblingIndex());
        backgroundCanvasGroup = background->GetComponent<platform::CanvasGroup>();
        // Starts fully transparent, so the dimming does not flash at the template's own alpha
        // before the first fade step.
        if (backgroundCanvasGroup) backgroundCanvasGroup->SetAlpha(0);
        else platform::Debug::LogError(std::string("The popup background \"") + kBackgroundPath + "\" has no CanvasGroup");
    }
    // EnablePopup and DisablePopup use this field without a test, so it has to be set before the
    // intro can end.
    canvasGroup = GetComponent<platform::CanvasGroup>();
    SoundLoader()->AddFxSound("Woosh", false);
    // The fade runs on real time; the callback holds the popup weakly, so a fade outliving it stops.
    Ref<GenericPopup> self(this);
    GameManager::Instance()->Tween()->ValueTo(0, backgroundAlpha, kFadeInSeconds, [self](float value) {
        if (GenericPopup* popup = self.TryGet()) popup->UpdateAlpha(value);
    });
    // Added before the trigger, and removed by the handler itself once the intro state is left, so
    // each opening subscribes afresh.
    AnimatorEventsTrigger::onStateExited.Add(this, &GenericPopup::LoadingAnimationDone);
    Ref<platform::Animator> animator = GetComponent<platform::Animator>();
    animator->SetEnabled(true);
    animator->SetTrigger("StartAnimation");
}

void GenericPopup::UpdateAlpha(float value) {
    // Either fade may still report values when there is no background, or after DestroyPopup has
    // removed it; those steps are dropped.
    if (backgroundCanvasGroup) backgroundCanvasGroup->SetAlpha(value);
}

void GenericPopup::LoadingAnimationDone(const platform::AnimatorStateInfo& info) {
    if (!info.IsName("PopupInAnimation")) return;
    AnimatorEventsTrigger::onStateExited.Remove(this, &GenericPopup::LoadingAnimationDone);
    EnablePopup();
}

void GenericPopup::EnablePopup() {
    if (buttonsEnabled) return;
    buttonsEnabled = true;
    // Popups act on the release of a button, whereas interfaces act on the press.
    UserInputManager::onButtonUp.Add(this, &GenericPopup::PerformClickActionsPopup);
    UserInputManager::onBackButtonPressed.Add(this, &GenericPopup::HandleBackButton);
    canvasGroup->SetInteractable(true);
}

void GenericPopup::DisablePopup() {
    if (!buttonsEnabled) return;
    buttonsEnabled = false;
    UserInputManager::onButtonUp.Remove(this, &GenericPopup::PerformClickActionsPopup);
    UserInputManager::onBackButtonPressed.Remove(this, &GenericPopup::HandleBackButton);
    canvasGroup->SetInteractable(false);
}

void GenericPopup::PerformClickActionsPopup(GameObject* button) {
    SoundLoader()->AddFxSound("Button", false);
}

// Starts the closing and returns at once; the callback and the notification come later, when the
// outro state is left. Passing no callback keeps one stored earlier, as the back key does.
void GenericPopup::ClosePopup(bool notify, CloseCallback callback) {
    if (callback) closeCallback = std::move(callback);
    // Input goes off before the outro starts, so a press or back key during the animation cannot
    // reach this popup's handlers.
    DisablePopup();
    notifyOnClose = notify;
    Ref<GenericPopup> self(this);
    GameManager::Instance()->Tween()->ValueTo(backgroundAlpha, 0, kFadeOutSeconds, [self](float value) {
        if (GenericPopup* popup = self.TryGet()) popup->UpdateAlpha(value);
    });
    AnimatorEventsTrigger::onStateExited.Add(this, &GenericPopup::EndAnimationDone);
    GetComponent<platform::Animator>()->SetTrigger("EndAnimation");
}

void GenericPopup::EndAnimationDone(const platform::AnimatorStateInfo& info) {
    // Exits of other states, including those of other screens, come through the same event and
    // must not end the closing early.
    if (!info.IsName("PopupOutAnimation")) return;
    AnimatorEventsTrigger::onStateExited.Remove(this, &GenericPopup::EndAnimationDone);
    DestroyPopup();
}

void GenericPopup::DestroyPopup() {
    // The callback runs first, while the popup and its background are still up. It is taken out of the
    // field before it runs, so the field is empty after every closing, even one whose callback fails.
    if (closeCallback) {
        CloseCallback callback = std::move(closeCallback);
        // Moving from the field need not empty it, so it is cleared explicitly; otherwise the next
        // closing could find an old callback.
        closeCallback = nullptr;
        callback();
    }
    // Despite the method's name the popup is only switched off, because the loader keeps it for
    // the next opening. The background is really destroyed, as Initialize makes a new one.
    gameObject()->SetActive(false);
    if (background) Destroy(background);
    // Last: the waiting interface is enabled again only after all of the above.
    if (notifyOnClose) AssetsLoaderManager::TriggerPopupWasClosedEvent(gameObject()->name());
}

void GenericPopup::HandleBackButton() {
    if (!backButtonUsed) BackButtonPresssed();
    backButtonUsed = true;
}

// Closes with notification, so the interface underneath gets its buttons back.
void GenericPopup::BackButtonPresssed() { ClosePopup(true, nullptr); }

Ref<AssetsLoaderManager> GenericPopup::AssetsLoader() {
    if (!assetsLoader) assetsLoader = GameManager::Instance()->AssetsLoader();
    return assetsLoader;
}

Ref<SoundLoaderManager> GenericPopup::SoundLoader() {
    if (!soundLoader) soundLoader = GameManager::Instance()->SoundLoader();
    return soundLoader;
}

GameStatusStore* GenericPopup::GameStatus() {
    // Fetched again when the owning manager is gone, since the raw pointer alone would still look
    // valid.
    if (!gameStatus || !gameStatusOwner) {
        gameStatusOwner = GameManager::Instance();
        gameStatus = gameStatusOwner->GameStatus();
    }
    return gameStatus;
}

void GenericPopup::Describe(platform::ClassBuilder& c) {
    c.Field("interfaceController", &GenericPopup::interfaceController);
    c.Field("background", &GenericPopup::background);
    c.Field("notifyOnClose", &GenericPopup::notifyOnClose);
    c.Field("backButtonUsed", &GenericPopup::backButtonUsed);
    c.Field("buttonsEnabled", &GenericPopup::buttonsEnabled);
}

}  // namespace Hoplet
