/*
 * Checks curve evaluation against values worked out by hand, then the JSON codec that reads and
 * writes curves. Keys are given as time, value, incoming tangent and outgoing tangent, and
 * evaluation picks the segment around a time or holds the end value outside the keys.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/animation/animation_curve.h"

using namespace platform;

namespace {

class NoRefs : public ReadContext {
public:
    GameObject* ResolveObject(const Json&) override { return nullptr; }
};

TEST(AnimationCurve, HermiteSegmentUsesBothTangents) {
    // 0 → 1 over one second, leaving with slope 2 and arriving with slope 0.
    AnimationCurve c({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 at s = 0.5.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.125f * 2 + 0.5f);
    // A two-second segment scales the tangents by its length.
    AnimationCurve wide({{0, 0, 0, 1}, {2, 0, -1, 0}});
    // The tangents 1 and -1 count double over two seconds: 0.125 * 2 + 0.125 * 2 = 0.5.
    EXPECT_FLOAT_EQ(wide.Evaluate(1.0f), 0.125f * 2 + (-0.125f) * -2);
}

TEST(AnimationCurve, EndsClampAndKeysAreHit) {
    AnimationCurve c({{1, 5, 0, 0}, {0, 2, 0, 0}, {2, -1, 0, 0}});  // unsorted on purpose
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys().front().time, 0);
    struct Case {
        float t, want;
    };
    for (Case k : {Case{-3, 2}, Case{0, 2}, Case{1, 5}, Case{2, -1}, Case{1.05f * 2, -1}, Case{100, -1}})
        EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.want) << "t=" << k.t;
    // Flat tangents ease: halfway is the mean of the two values.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.5f);
}

TEST(AnimationCurve, LinearStepEmptyAndSingle) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 10);
    EXPECT_NEAR(lin.Evaluate(0.25f), 2.5f, 1e-5f);
    EXPECT_NEAR(lin.Evaluate(0.9f), 9.0f, 1e-5f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent marks a step: the value holds at 1 until the next key's exact time,
    // instead of entering the Hermite sum.
    AnimationCurve step({{0, 1, 0, inf}, {1, 3, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 3);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    AnimationCurve one;
    one.AddKey(0.5f, 7);
    EXPECT_FLOAT_EQ(one.Evaluate(-1), 7);
    EXPECT_FLOAT_EQ(one.Evaluate(9), 7);
}

TEST(AnimationCurve, CodecReadsBothKeyFormsAndRoundTrips) {
    NoRefs ctx;
    AnimationCurve c;
    FieldCodec<AnimationCurve>::Read(
        c, Json::parse(R"([{"time":0,"value":0,"outTangent":2}, [1, 1], [2, 0, -1, 0]])"), ctx);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 2);
    EXPECT_FLOAT_EQ(c.keys()[2].inTangent, -1);
    AnimationCurve back;
    FieldCodec<AnimationCurve>::Read(back, FieldCodec<AnimationCurve>::Write(c), ctx);
    EXPECT_EQ(back, c);
    // Reading replaces the old keys. Had they stayed, time 3 would give the last one's value, 0,
    // instead of 4.
    FieldCodec<AnimationCurve>::Read(back, Json::parse(R"({"keys": [[0, 4]]})"), ctx);
    EXPECT_FLOAT_EQ(back.Evaluate(3), 4);
    // In turn: not a list, no value, too short a key, and a time that is no number.
    for (const char* bad : {R"(5)", R"([{"time":0}])", R"([[0]])", R"([["a", 1]])"})
        EXPECT_THROW(FieldCodec<AnimationCurve>::Read(c, Json::parse(bad), ctx), DataError) << bad;
}

}  // namespace
