#include "hoplet/core/game_utilities.h"

#include "platform/input/input.h"
#include "platform/services/application.h"

namespace Hoplet {

bool GameUtilities::IsTouchInput() {
    return platform::Application::IsMobilePlatform() || platform::Input::touchCount() != 0;
}

}  // namespace Hoplet
