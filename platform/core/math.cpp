/*
 * Arithmetic for colours, vectors, quaternions and transform matrices, built on GLM and free of
 * stored state. Angles are taken and returned in degrees and become radians only inside;
 * quaternions are constructed with w first. Vec3::Normalized and Quat::Normalize answer near-zero
 * input with a zero vector and the identity, and the rotation builders test for that zero vector
 * before going on.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace platform {

Color operator*(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// With a step of 3 towards 10, 0 becomes 3 and 9 becomes 10, so a positive step does not
// overshoot. A negative step moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance grows with the larger value: 1000 and 1000.0005 match because it is 0.001 there,
// while the same gap near 1 does not. The fixed floor lets two zeros pass the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8);
}
}  // namespace Mathf

namespace Vec3 {
float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
Vector3 Normalized(const Vector3& v) {
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = SqrMagnitude(d);
    // Squaring would hide the sign of a negative step, which must move away from the target, so
    // the sign is tested first. The zero test keeps dist from being 0 in the division below.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}
// n need not have unit length, since dividing by its squared length makes up for it: v (1, 2, 0)
// and n (0, 2, 0) give 4 / 4 = 1, hence (1, 0, 0). A near-zero n leaves v as it is.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    float sq = Dot(n, n);
    if (sq < Mathf::Epsilon) return v;
    return v - n * (Dot(v, n) / sq);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
}  // namespace Vec3

namespace Quat {

// A quaternion stores the half angle: 90 degrees about (0, 5, 0) gives w and y of about 0.707.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (Vec3::SqrMagnitude(n) == 0.0f) return Identity;
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return Quaternion(std::cos(half), n.x * s, n.y * s, n.z * s);
}

Quaternion Euler(const Vector3& d) {
    // About z, then x, then y: q = qy * qx * qz.
    return AngleAxis(d.y, Vec3::Up) * AngleAxis(d.x, Vec3::Right) * AngleAxis(d.z, Vec3::Forward);
}

namespace {
// fmod keeps the sign, so -90 needs the added turn to become 270. A tiny negative plus 360 can
// round to 360 itself, which the second test brings back to 0.
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values within a hair of 360 read as 0, so a full turn shows as no turn.
    if (r > 359.9999f) r = 0.0f;
    return r;
}
}  // namespace

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = Normalize(qIn);
    // Rotation matrix of q (column vectors), then solve R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    // With R = Ry Rx Rz: m[2][1] (row 1, column 2) = -sin(x).
    float sx = -m[2][1];
    float x, y, z;
    // Within about a quarter degree of straight up or down, y and z turn about the same axis and
    // cannot be told apart, so z is set to 0 and y carries both: Euler angles (90, 30, 10) come
    // back as (90, 20, 0).
    if (sx >= 0.99999f) {
        x = 90.0f;
        y = std::atan2(m[1][0], m[0][0]) * Mathf::Rad2Deg;
        z = 0;
    } else if (sx <= -0.99999f) {
        x = -90.0f;
        y = std::atan2(-m[1][0], m[0][0]) * Mathf::Rad2Deg;
        z = 0;
    } else {
        x = std::asin(sx) * Mathf::Rad2Deg;
        y = std::atan2(m[2][0], m[2][2]) * Mathf::Rad2Deg;
        z = std::atan2(m[0][1], m[1][1]) * Mathf::Rad2Deg;
    }
    // A rotation about y alone has exact zeros in these matrix entries; keep them exact.
    if (q.x == 0.0f && q.z == 0.0f) x = z = 0.0f;
    return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (Vec3::SqrMagnitude(f) == 0.0f) return Identity;
    Vector3 r = Vec3::Cross(up, f);
    if (Vec3::SqrMagnitude(r) < 1e-12f) {
        // Looking straight along up: any right axis perpendicular to f will do.
        r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right : Vec3::Forward, f);
    }
    r = Vec3::Normalized(r);
    // The given up only settles the roll. Recomputing it from f and r makes the three columns
    // perpendicular unit vectors, which quat_cast needs to read them as a rotation.
    Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return Normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    float d = Vec3::Dot(a, b);
    if (d > 0.999999f) return Identity;
    // Opposite directions leave the cross product without a usable axis, so any perpendicular one
    // serves; Up replaces Right when a lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vec3::Cross(Vec3::Right, a);
        if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::Up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vec3::Cross(a, b);
    // Normalising (1 + d, a × b) gives the half-angle form without trigonometry: perpendicular
    // inputs have d = 0 and a cross product of length 1, so both parts become 0.707, a 90 degree
    // turn. A zero input vector ends as the identity.
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > DotThreshold ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosTheta = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (cosTheta < 0) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the weights below would lose
    // precision, so a straight blend, normalised, stands in.
    if (cosTheta > 0.9995f) {
        Quaternion r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        return Normalize(r);
    }
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize(Quaternion(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// An angle of 90 with a step of 30 blends a third of the way. Equal rotations return early, which
// avoids dividing by a zero angle.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Quaternion Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f) return Identity;
    return Quaternion(q.w / m, q.x / m, q.y / m, q.z / m);
}

}  // namespace Quat

// Scaling the columns applies scale first, then rotation, then translation: (1, 0, 0) with scale
// 2, a 90 degree turn about y and an offset of (0, 5, 0) lands on (0, 5, -2).
Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) { return Vector3(m * glm::vec4(p, 1.0f)); }
// A fourth component of 0 leaves the translation out, where the 1 used for points brings it in.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) { return Vector3(m * glm::vec4(v, 0.0f)); }

}  // namespace platform
