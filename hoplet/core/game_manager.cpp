/*
 * Creates the jumper's services on demand and runs its start-up in a fixed order. Each component
 * accessor tests its reference and adds a new component to the manager's object when that test
 * fails, so callers should ask the accessor again instead of reading the field. Start uses the
 * same accessors, which makes its first call to each one the moment that service appears.
 */
#include "hoplet/core/game_manager.h"

#include <chrono>

#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "hoplet/ui/screen_types.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/screen.h"
#include "platform/services/advertising.h"
#include "platform/services/cross_promo.h"
#include "platform/services/game_services.h"
#include "platform/services/notifications.h"

namespace Hoplet {

using platform::Ref;

Ref<AssetsLoaderManager> GameManager::AssetsLoader() {
    if (!assetsLoader) assetsLoader = gameObject()->AddComponent<AssetsLoaderManager>();
    return assetsLoader;
}

Ref<SoundLoaderManager> GameManager::SoundLoader() {
    if (!soundLoader) soundLoader = gameObject()->AddComponent<SoundLoaderManager>();
    return soundLoader;
}

Ref<TweenManager> GameManager::Tween() {
    if (!tween) tween = gameObject()->AddComponent<TweenManager>();
    return tween;
}

GameStatusStore* GameManager::GameStatus() {
    // The manager keeps ownership; the raw pointer is valid only as long as the manager lives.
    if (!gameStatus) gameStatus = std::make_unique<GameStatusStore>();
    return gameStatus.get();
}

void GameManager::ShowTitleScreen() { AssetsLoader()->LoadPopup(PopupType::TitleScreenPopup, nullptr); }

void GameManager::PromotionInitialized(bool flag, std::string text) {
    platform::Debug::Log(std::string(flag ? "True" : "False") + " " + text);
}

void GameManager::Start() {
    // The services are components of this same object, so keeping it across scene loads keeps them
    // as well.
    DontDestroyOnLoad(gameObject());
    platform::Screen::SetSleepTimeout(platform::SleepTimeout::NeverSleep);
    gameObject()->AddComponent<UserInputManager>();

    // The save package answers before Load returns, so the volumes below are the loaded ones.
    GameStatus()->Load();
    AssetsLoader()->PrepareGameUI();

    Ref<SoundLoaderManager> sound = SoundLoader();
    float fxVolume = GameStatus()->FxVolume();
    float musicVolume = GameStatus()->MusicVolume();
    // The volumes are handed over before the music is added, so the sound manager is already
    // initialised with the saved values by then.
    sound->InitializeSoundManager(gameObject(), fxVolume, musicVolume);
    SoundLoader()->AddMusic("Music", true, true);

    platform::Advertising::Initialize();
    platform::GameServices::LogIn();
    // The package answers on a later frame; by then this manager may be gone with its object.
    Ref<GameManager> self(this);
    platform::CrossPromo::Initialize([self](bool success, std::string text) {
        if (self) self->PromotionInitialized(success, std::move(text));
    });
    platform::Notifications::Initialize();
    // Opened last, after the saved status is loaded and the screens are prepared, and without
    // waiting for the cross-promotion answer.
    ShowTitleScreen();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        platform::Notifications::Initialize();
        return;
    }
    // Reached only when focus is lost: leaving at 18:00 asks for the reminder 24 hours on, at
    // 18:00 the next day.
    platform::Notifications::SendNotification(kNotificationTitle, kNotificationText,
                                              std::chrono::hours(kNotificationDelayHours), "", "",
                                              kNotificationData);
}

// The string is the name the method is registered under, so renaming the C++ method alone does not
// change it.
void GameManager::Describe(platform::ClassBuilder& c) { c.Method("ShowTitleScreen", &GameManager::ShowTitleScreen); }

}  // namespace Hoplet

