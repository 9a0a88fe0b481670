// PausePopup: opened by the in-game interface's menu button while game time stands still.
//
// "RestartButton" closes it with notification and a restart of the game loop as the close callback;
// "CloseButton" closes it with notification and nothing else. Either way the waiting in-game interface
// is enabled again and sets the time scale back to 1 once the outro has ended (after the restart, so
// the restart runs while the time scale is still 0). Main thread only.
#pragma once

#include "hoplet/ui/generic_popup.h"
#include "platform/ui/text.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class PausePopup : public GenericPopup {
public:
    // Set in the template; captions shown by the localization package, never written by code.
    platform::Ref<platform::Text> breakText;
    platform::Ref<platform::Text> restartText;
    platform::Ref<platform::Text> closeText;

    PausePopup() = default;

    void PerformClickActionsPopup(platform::GameObject* button) override;

    static void Describe(platform::ClassBuilder& c);
};

}  // namespace Hoplet
