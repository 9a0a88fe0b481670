/*
 * Starts the game from the title and keeps the sound switch, the saved volumes and the sound
 * loader in step. The saved effects volume is the one source: a click changes only that value, and
 * ApplySoundSettings derives the rest from it, at each opening as well. Play goes through the
 * close callback to StartGame.
 */
#include "hoplet/ui/title_screen_popup.h"

#include "hoplet/core/game_status_store.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/level/level_manager.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "platform/core/reflect.h"
#include "platform/services/cross_promo.h"

namespace Hoplet {

void TitleScreenPopup::Initialize() {
    GenericPopup::Initialize();
    ApplySoundSettings();
}

void TitleScreenPopup::PerformClickActionsPopup(platform::GameObject* button) {
    GenericPopup::PerformClickActionsPopup(button);
    if (!button) return;
    if (button->name() == "PlayButton") {
        platform::CrossPromo::ShowPromoPopup();
        // No notification: nothing waits for the title; the game starts once the outro has ended.
        ClosePopup(false, [this] { StartGame(); });
    }
    if (button->name() == "SoundButton") {
        GameStatusStore* status = GameStatus();
        // A saved 0.4 goes to 0 and the next click gives 1, so an intermediate level is not
        // restored.
        status->SetFxVolume(status->FxVolume() == 0 ? 1.0f : 0.0f);
        ApplySoundSettings();
    }
}

// Runs from DestroyPopup as the close callback; the captured popup still exists then, because
// closing deactivates it for reuse.
void TitleScreenPopup::StartGame() {
    AssetsLoader()->LoadInterface(InterfaceType::InGameInterface);
    LevelManager::Instance()->RestartLevel();
}

void TitleScreenPopup::ApplySoundSettings() {
    GameStatusStore* status = GameStatus();
    soundButton->SetSprite(status->FxVolume() != 0 ? onTexture : offTexture);
    // One switch governs music and effects together.
    status->SetMusicVolume(status->FxVolume());
    SoundLoader()->SetFXVoulme(status->FxVolume());
    SoundLoader()->SetMusicVoulme(status->MusicVolume());
    // Saved last, so the record holds the copied music volume too.
    status->Save();
}

void TitleScreenPopup::Describe(platform::ClassBuilder& c) {
    GenericPopup::Describe(c);
    c.Field("soundButton", &TitleScreenPopup::soundButton);
    c.Field("onTexture", &TitleScreenPopup::onTexture);
    c.Field("offTexture", &TitleScreenPopup::offTexture);
    c.Field("playText", &TitleScreenPopup::playText);
}

}  // namespace Hoplet
