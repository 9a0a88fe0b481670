// Alignment: puts a transform on a corner of the screen as a camera sees it.
//
// The corner's pixel point ((0, 0) bottom-left, (W, H) top-right) is converted by the camera at the
// depth −(the camera's world z), which for a camera looking along +z is the plane z = 0; the target
// takes that point's x and y and keeps its own world z. A value outside the four corners puts it at
// x = 0, y = 0.
#pragma once

#include <cstdint>

#include "platform/core/mono_behaviour.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

namespace Hoplet {

enum class ScreenCorner : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

class Alignment : public platform::MonoBehaviour {
public:
    static void Align(platform::Transform& target, ScreenCorner corner, const platform::Camera& camera);
};

}  // namespace Hoplet
