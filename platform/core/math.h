// Vectors, quaternions, colours and the math helpers the games rely on.
//
// The world is left-handed with y up, z forward and x right; angles in the games' interfaces are in
// degrees. Quaternion arithmetic is the standard one (glm), so q * v turns z toward x for a positive
// angle about y, which is what a left-handed engine shows on screen. Euler angles apply about z, then
// x, then y. The constants below are the ones the games' numbers were tuned with; keep them exact.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
Color operator*(const Color& c, float k);
Color operator*(const Color& a, const Color& b);

namespace Mathf {
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
// The smallest positive float; used where the games compare against "epsilon".
inline constexpr float Epsilon = 1.401298e-45f;
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
Vector3 Normalized(const Vector3& v);  // zero for a (near) zero vector
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
}  // namespace Vec3

namespace Quat {
inline constexpr Quaternion Identity{1, 0, 0, 0};
inline constexpr float DotThreshold = 0.999999f;
// Rotation from Euler degrees, applied about z, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler degrees of a rotation, each in [0, 360). A rotation about y alone gives exact zeros for x and z.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Forward (+z) along `forward`, up as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle in degrees between two rotations: 0 when |dot| exceeds DotThreshold.
float Angle(const Quaternion& a, const Quaternion& b);
float Dot(const Quaternion& a, const Quaternion& b);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
}  // namespace Quat

// Matrix of translation, rotation and scale (scale may be negative).
Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p);
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v);

// Layer masks: bit n is layer n. Shifting by a layer number out of 0..31 wraps modulo 32, so the
// layer −1 (a name not found) gives layer 31's bit, and nothing is undefined.
constexpr std::uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

}  // namespace platform
