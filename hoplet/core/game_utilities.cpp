#include "hoplet/core/game_utilities.h"

#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/services/application.h"

namespace Hoplet {

bool GameUtilities::IsTouchInput() {
    return platform::Application::IsMobilePlatform() || platform::Input::touchCount() != 0;
}

platform::Vector2 GameUtilities::WorldToScreen(const platform::Vector3& worldPoint, const platform::Camera& camera) {
    const platform::Vector3 p = camera.WorldToScreenPoint(worldPoint);
    return {p.x, p.y};
}

platform::Vector3 GameUtilities::ScreenToWorld(const platform::Vector2& screenPoint, const platform::Camera& camera) {
    // The distance in front of the camera is minus its own z: the plane z = 0 for a camera at z = -10
    // looking along +z, which is how the jumper's camera stands.
    const float distance = -camera.transform()->position().z;
    return camera.ScreenToWorldPoint(platform::Vector3(screenPoint.x, screenPoint.y, distance));
}

}  // namespace Hoplet
