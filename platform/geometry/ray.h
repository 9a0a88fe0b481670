// Ray: a half-line from an origin along a unit direction, for ray casts and camera rays.
#pragma once

#include "platform/core/math.h"

namespace platform {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length; a zero direction (no ray) stays zero

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec3::Normalized(d)) {}
};

}  // namespace platform
