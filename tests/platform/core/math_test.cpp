/*
 * Checks rotations, vector helpers, layer bits and random draws against values worked out by hand.
 * Rotations are mostly tested by turning an axis vector and comparing the result, which does not
 * depend on a quaternion's sign.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/random.h"

using namespace platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(EulerAngles, ApplyZThenXThenYAndReadBackInZeroTo360) {
    // A positive turn about y takes forward to the right (left-handed world, y up).
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward, Vec3::Right);
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward, Vec3::Down);
    // z first, then x, then y.
    Quaternion q = Quat::Euler(30, 40, 50);
    // In a product the rightmost rotation acts first, so this reads z by 50, x by 30, y by 40.
    Quaternion manual = Quat::AngleAxis(40, Vec3::Up) * Quat::AngleAxis(30, Vec3::Right) * Quat::AngleAxis(50, Vec3::Forward);
    // The absolute value is taken because q and -q are the same rotation.
    EXPECT_GT(std::fabs(Quat::Dot(q, manual)), 0.999999f);
    struct Case {
        Vector3 in, out;
    };
    // Angles read back in 0 to 360: -10 becomes 350 and 370 becomes 10.
    const Case cases[] = {{{30, 40, 50}, {30, 40, 50}}, {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) ExpectNear(Quat::ToEuler(Quat::Euler(c.in)), c.out, 1e-3f);
}

TEST(EulerAngles, PureYawHasExactZeroPitchAndRoll) {
    for (float y : {0.0f, 33.3f, 90.0f, 181.0f, 275.5f}) {
        Vector3 e = Quat::ToEuler(Quat::Euler(0, y, 0));
        // Compared exactly, without a tolerance: a pure yaw must not pick up rounding noise in the
        // other two angles.
        EXPECT_EQ(e.x, 0.0f);
        EXPECT_EQ(e.z, 0.0f);
    }
}

TEST(QuaternionAngle, ThresholdAndConstants) {
    EXPECT_EQ(Quat::Angle(Quat::Identity, Quat::Identity), 0.0f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity, Quat::Euler(0, 0, 90)), 90.0f, 1e-3f);
    // The dot product is the cosine of half the angle; for 0.01 degrees it is about 0.999999996,
    // above the threshold, so the angle counts as 0.
    EXPECT_EQ(Quat::Angle(Quat::Identity, Quat::Euler(0, 0, 0.01f)), 0.0f) << "within the 0.999999 dot threshold";
    // Slerp is unclamped: t = 2 goes past the target.
    EXPECT_NEAR(Quat::Angle(Quat::Identity, Quat::SlerpUnclamped(Quat::Identity, Quat::Euler(0, 0, 30), 2)), 60.0f, 1e-2f);
}

TEST(VectorHelpers, MoveTowardsProjectAndLookRotation) {
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {9, 0, 0}, 0.375f), {0.375f, 0, 0});
    // The target is nearer than the step, so the result is the target and does not overshoot.
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {0.1f, 0, 0}, 0.375f), {0.1f, 0, 0});
    ExpectNear(Vec3::ProjectOnPlane({1, 2, 3}, {0, 1, 0}), {1, 0, 3});
    // A zero normal defines no plane, and the vector comes back unchanged.
    ExpectNear(Vec3::ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3});
    ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3::Forward, {0, 0, -1});
    ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3::Up, {0, 1, 0});
}

TEST(LayerBits, WrapModulo32) {
    EXPECT_EQ(LayerBit(0), 1u);
    EXPECT_EQ(LayerBit(31), 0x80000000u);
    // -1 wraps to 31 modulo 32.
    EXPECT_EQ(LayerBit(-1), 0x80000000u) << "a missing layer (-1) gives layer 31's bit";
}

TEST(RandomDraws, RangesAndSeeding) {
    Random::InitState(7);
    float a = Random::Range(0.0f, 1.0f);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), a) << "the same seed gives the same draws";
    bool saw0 = false, saw1 = false;
    for (int i = 0; i < 200; ++i) {
        // The integer range leaves out its upper end, so only 0 and 1 may come; the float checks
        // below allow both ends.
        int v = Random::Range(0, 2);
        ASSERT_TRUE(v == 0 || v == 1);
        saw0 |= v == 0;
        saw1 |= v == 1;
        float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        ASSERT_LE(Vec3::SqrMagnitude(Random::insideUnitSphere()), 1.0f);
    }
    // The seed set above makes the 200 draws the same on each run, so this cannot fail by chance.
    EXPECT_TRUE(saw0 && saw1);
    // An empty integer range gives its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
