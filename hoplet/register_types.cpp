/*
 * Lists each behaviour type of the jumper with the platform's registry, so that scenes and
 * templates can name them. Components go through one registration call, while state behaviours
 * attached to animator states go through another. There is no state here and nothing is returned;
 * the function is one run through the list at start-up. A new behaviour has to be added by hand,
 * both its header above and its line in the function.
 */
#include "hoplet/register_types.h"

#include "hoplet/core/game_manager.h"
#include "hoplet/core/my_button.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "hoplet/level/alignment.h"
#include "hoplet/level/corn.h"
#include "hoplet/level/cylinder.h"
#include "hoplet/level/level_builder.h"
#include "hoplet/level/level_manager.h"
#include "hoplet/level/level_obstacles.h"
#include "hoplet/level/player.h"
#include "hoplet/ui/animator_events_trigger.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "hoplet/ui/generic_interface_controller.h"
#include "hoplet/ui/generic_popup.h"
#include "hoplet/ui/in_game_interface.h"
#include "hoplet/ui/level_complete_popup.h"
#include "hoplet/ui/pause_popup.h"
#include "hoplet/ui/title_screen_popup.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/reflect.h"

namespace Hoplet {

void RegisterTypes() {
    using platform::RegisterComponent;
    // The game's managers.
    RegisterComponent<GameManager>();
    RegisterComponent<UserInputManager>();
    RegisterComponent<SoundLoaderManager>();
    RegisterComponent<TweenManager>();
    RegisterComponent<MyButton>();
    // The level: its builder, the player and what it lands on.
    RegisterComponent<LevelManager>();
    RegisterComponent<LevelBuilder>();
    RegisterComponent<LevelObstacles>();
    RegisterComponent<Player>();
    RegisterComponent<Cylinder>();
    RegisterComponent<Corn>();
    RegisterComponent<Alignment>();
    // The screens.
    RegisterComponent<AssetsLoaderManager>();
    RegisterComponent<GenericInterfaceController>();
    RegisterComponent<GenericPopup>();
    RegisterComponent<TitleScreenPopup>();
    RegisterComponent<PausePopup>();
    RegisterComponent<LevelCompletePopup>();
    RegisterComponent<InGameInterface>();
    // This type derives from StateMachineBehaviour, not MonoBehaviour: it sits on an animator
    // state instead of a game object, hence the separate call.
    platform::RegisterStateBehaviour<AnimatorEventsTrigger>();
}

}  // namespace Hoplet
