// TitleScreenPopup: the popup the game manager opens at the end of its start-up, with no interface
// below it.
//
// "PlayButton" asks the cross-promotion package for its popup and closes the title without
// notification; when the outro has ended the in-game interface is shown and the game loop restarts
// (StartGame). "SoundButton" switches all sound on or off: the saved effects volume goes to 1 when it is
// 0 and to 0 otherwise. At every opening and after every switch, ApplySoundSettings shows the sound
// state on the button's image, sets the saved music volume to the effects volume, hands both to the
// sound loader and saves the record. Main thread only.
#pragma once

#include <memory>

#include "hoplet/ui/generic_popup.h"
#include "platform/render/draw2d.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class TitleScreenPopup : public GenericPopup {
public:
    // Set in the template.
    platform::Ref<platform::Image> soundButton;       // the sound toggle's image
    std::shared_ptr<platform::Texture> onTexture;     // shown while the effects volume is not 0
    std::shared_ptr<platform::Texture> offTexture;    // shown while it is 0
    platform::Ref<platform::Text> playText;           // the play button's caption (localized)

    TitleScreenPopup() = default;

    void Initialize() override;
    void PerformClickActionsPopup(platform::GameObject* button) override;

    static void Describe(platform::ClassBuilder& c);

private:
    void StartGame();
    void ApplySoundSettings();
};

}  // namespace Hoplet
