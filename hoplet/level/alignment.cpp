/*
 * Converts one screen corner to world space and gives the target its x and y, using the screen
 * size and camera position at the moment of the call, so the target does not follow later changes.
 */
#include "hoplet/level/alignment.h"

#include "platform/core/reflect.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace Hoplet {

using platform::Vector3;

void Alignment::Align(platform::Transform& target, ScreenCorner corner, const platform::Camera& camera) {
    float w = static_cast<float>(platform::Screen::width());
    float h = static_cast<float>(platform::Screen::height());
    // For a camera looking along +z this depth puts the point on the plane z = 0.
    float depth = -camera.transform()->position().z;
    Vector3 p(0, 0, 0);
    // With a 1080 by 1920 screen and the camera at z = -10, TopRight converts pixel (1080, 1920)
    // at depth 10.
    switch (corner) {
        case ScreenCorner::TopLeft: p = camera.ScreenToWorldPoint(Vector3(0, h, depth)); break;
        case ScreenCorner::TopRight: p = camera.ScreenToWorldPoint(Vector3(w, h, depth)); break;
        case ScreenCorner::BottomLeft: p = camera.ScreenToWorldPoint(Vector3(0, 0, depth)); break;
        case ScreenCorner::BottomRight: p = camera.ScreenToWorldPoint(Vector3(w, 0, depth)); break;
    }
    target.SetPosition(Vector3(p.x, p.y, target.position().z));
}

}  // namespace Hoplet

