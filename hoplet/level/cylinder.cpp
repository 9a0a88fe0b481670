#include "hoplet/level/cylinder.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"

namespace Hoplet {

using platform::Vector3;

void Cylinder::Start() {
    // The template spans a 9:16 screen's width at scale 1; stretch it to the screen's share. A screen
    // with no height (minimised on some devices) leaves the template's width alone instead of dividing
    // by zero.
    int w = platform::Screen::width();
    int h = platform::Screen::height();
    if (h <= 0) return;
    Vector3 scale = transform()->localScale();
    scale.x = static_cast<float>(w) * 16.0f / (static_cast<float>(h) * 9.0f);
    transform()->SetLocalScale(scale);
}

void Cylinder::Update() {
    if (!isMoving) return;
    Vector3 target = player->position();
    Vector3 own = transform()->position();
    // Depth is ignored: the roller and the character are compared on the screen's plane.
    float dx = target.x - own.x;
    float dy = target.y - own.y;
    float distance = std::sqrt(dx * dx + dy * dy);
    float speed = static_cast<float>(distance > static_cast<float>(farDistance) ? farSpeed : nearSpeed);
    transform()->Translate(Vector3(0, speed * platform::Time::deltaTime(), 0));
}

void Cylinder::ResetToStart() { transform()->SetPosition(startPosition); }

bool Cylinder::HasCaughtTarget() const { return transform()->position().y > player->position().y; }

void Cylinder::Describe(platform::ClassBuilder& c) {
    c.Field("isMoving", &Cylinder::isMoving);
    c.Field("startPosition", &Cylinder::startPosition);
    c.Field("nearSpeed", &Cylinder::nearSpeed);
    c.Field("farSpeed", &Cylinder::farSpeed);
    c.Field("farDistance", &Cylinder::farDistance);
}

}  // namespace Hoplet

