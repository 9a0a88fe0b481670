/*
 * Turns the pause popup's two button clicks into closings that both notify and differ only in the
 * close callback.
 */
#include "hoplet/ui/pause_popup.h"

#include "hoplet/level/level_manager.h"
#include "platform/core/reflect.h"

namespace Hoplet {

void PausePopup::PerformClickActionsPopup(platform::GameObject* button) {
    GenericPopup::PerformClickActionsPopup(button);
    if (!button) return;
    if (button->name() == "RestartButton") ClosePopup(true, [] { LevelManager::Instance()->RestartLevel(); });
    // An empty callback: the closing still raises the popup-closed event, but the run in progress
    // is kept.
    if (button->name() == "CloseButton") ClosePopup(true, nullptr);
}

void PausePopup::Describe(platform::ClassBuilder& c) {
    GenericPopup::Describe(c);
    c.Field("breakText", &PausePopup::breakText);
    c.Field("restartText", &PausePopup::restartText);
    c.Field("closeText", &PausePopup::closeText);
}

}  // namespace Hoplet
