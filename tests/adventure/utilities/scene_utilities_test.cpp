/*
 * Drives shakes, trigger zones and a moving wall through a stepped engine and checks where the
 * objects stand after a known number of frames. Each test builds its objects through the fixture,
 * sets public fields on the script and then advances the runner. The time scale is shared state:
 * tests that pause by setting it to 0 put it back to 1 before they check that motion resumes.
 */
#include <gtest/gtest.h>

#include "adventure/utilities/shake.h"
#include "adventure/utilities/teleporter.h"
#include "adventure/utilities/wall_movable.h"
#include "adventure/utilities/trigger.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/probe.h"

using namespace platform;

namespace {

using SceneUtilities = testsupport::EngineTest;

// A constant curve makes the strength of the shake known, so the tests can bound the offset by the
// same number.
AnimationCurve Flat(float v) { return AnimationCurve::Constant(0, 1, v); }

TEST_F(SceneUtilities, ShakeJittersForItsDurationAndReturns) {
    GameObject* go = Make("Shaker");
    go->transform()->SetPosition({1, 2, 3});
    auto* s = Add<Shake>(go);
    s->curve = Flat(0.5f);
    s->duration = 0.5f;
    s->start = true;
    runner->Step(2);
    EXPECT_FALSE(s->start) << "the request is cleared when the shake begins";
    float d = Vec3::Distance(go->transform()->position(), {1, 2, 3});
    EXPECT_GT(d, 0.0f);
    EXPECT_LE(d, 0.5f + 1e-5f);
    // At 60 frames a second this is about 0.67 s, past the 0.5 s duration, so the object must be
    // back exactly where it began.
    runner->Step(40);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(SceneUtilities, ShakeWithNoDurationEndsAtOnceAndPausedShakeKeepsJittering) {
    GameObject* go = Make("Shaker");
    auto* s = Add<Shake>(go);
    s->curve = Flat(1);
    s->duration = 0;
    s->start = true;
    runner->Step(1);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
    s->duration = 1;
    s->start = true;
    runner->Step(2);
    Time::SetTimeScale(0);
    Vector3 a = go->transform()->position();
    runner->Step(1);
    Vector3 b = go->transform()->position();
    EXPECT_NE(a, b) << "paused: still jittering every frame";
    // Over three seconds of frames, far beyond the 1 s duration, so an end here would mean that
    // paused frames were counted.
    runner->Step(200);
    EXPECT_NE(go->transform()->position(), Vector3(0, 0, 0)) << "paused: the shake does not advance";
    Time::SetTimeScale(1);
    runner->Step(70);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
}

class ZoneTest : public testsupport::EngineTest {
protected:
    // The box reaches one unit from its centre on each side, so a mover placed at height 0.5 over
    // a zone at the origin is inside it.
    GameObject* Zone(const char* name, Vector3 at) {
        GameObject* z = Make(name);
        z->transform()->SetPosition(at);
        auto box = z->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        return z;
    }
    // Starts 20 units away, outside the zones, so that the test's own move is what makes it enter.
    // Without gravity it stays where it is put. With `body` true the rigidbody is dynamic,
    // otherwise kinematic.
    GameObject* Mover(const char* name, const char* tag, bool body) {
        GameObject* m = Make(name);
        m->SetTag(tag);
        m->transform()->SetPosition({0, 0, -20});
        m->AddComponent<SphereCollider>();
        auto rb = m->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(!body);
        return m;
    }
};

TEST_F(ZoneTest, TriggerShowsInfoOnceForThePlayerOnly) {
    GameObject* info = Make("Info");
    info->SetActive(false);
    GameObject* zone = Zone("Zone", {0, 0, 0});
    auto* t = Add<trigger>(zone);
    t->Info = Ref<GameObject>(info);
    GameObject* box = Mover("Crate", "Untagged", true);
    // The crate goes in before the player, because the player's entry switches the zone off and
    // would leave nothing to test the crate against.
    box->transform()->SetPosition({0, 0, 0});
    runner->Step(3);
    EXPECT_FALSE(info->activeSelf());
    EXPECT_TRUE(zone->activeSelf()) << "still armed";
    GameObject* player = Mover("Player", "Player", true);
    player->transform()->SetPosition({0, 0.5f, 0});
    runner->Step(3);
    EXPECT_TRUE(info->activeSelf());
    EXPECT_FALSE(zone->activeSelf());
}

TEST_F(ZoneTest, TeleporterMovesAnyEnteringObjectAndItsBody) {
    GameObject* dest = Make("Dest");
    dest->transform()->SetPosition({50, 1, 50});
    GameObject* zone = Zone("Teleport", {0, 0, 0});
    Add<Teleporter>(zone)->target = Ref<Transform>(dest->transform());
    GameObject* crate = Mover("Crate", "Untagged", true);
    crate->transform()->SetPosition({0, 0, 0});
    runner->Step(3);
    EXPECT_NEAR(Vec3::Distance(crate->transform()->position(), {50, 1, 50}), 0, 0.05f);
    // The body is checked apart from the transform, since moving only one of them would leave the
    // two in different places.
    EXPECT_NEAR(Vec3::Distance(crate->GetComponent<Rigidbody>()->position(), {50, 1, 50}), 0, 0.05f);
}

TEST_F(SceneUtilities, WallRisesWaitsAtTheTopFallsAndStandsStillWhenPaused) {
    GameObject* go = Make("Wall");
    go->transform()->SetLocalScale({2, 1, 1});  // travel is the scale along x
    auto* w = Add<WallMovable>(go);
    w->isRandom = false;
    w->speed = 2;
    EXPECT_EQ(w->travel(), 2.0f);
    EXPECT_EQ(w->bottom(), 0.0f);
    // Half a second at speed 2 is one unit, half of the travel.
    runner->RunSeconds(0.5);
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.05f);
    Time::SetTimeScale(0);
    // Half a second of paused frames; if they counted, the wall would already be at 2.
    runner->Step(30);
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.05f);
    Time::SetTimeScale(1);
    // The last unit takes 0.5 s, which leaves about 0.1 s of the 0.25 s wait used up, so the wall
    // is still turning.
    runner->RunSeconds(0.6);  // reaches the top
    EXPECT_TRUE(w->isTurning());
    float top = go->transform()->position().y;
    EXPECT_GE(top, 2.0f);
    EXPECT_LT(top, 2.0f + 2 * 2.0f / 60 + 1e-4f) << "at most a frame past the end";
    // About 0.4 s since the top: the wait is over and the wall has been falling for roughly 0.15
    // s.
    runner->RunSeconds(0.3);
    EXPECT_FALSE(w->isDown) << "turned after 0.25 s";
    EXPECT_LT(go->transform()->position().y, top);
}

TEST_F(SceneUtilities, WallWithNoTravelFlipsEveryQuarterSecond) {
    GameObject* go = Make("Wall");
    // A zero x scale means zero travel, so the wall is at its end at once and the wait alone sets
    // the pace of the flips.
    go->transform()->SetLocalScale({0, 1, 1});
    auto* w = Add<WallMovable>(go);
    w->isRandom = false;
    int flips = 0;
    bool last = w->isDown;
    for (int i = 0; i < 70; ++i) {
        runner->Step(1);
        if (w->isDown != last) ++flips;
        last = w->isDown;
    }
    // 70 frames are about 1.17 s, which holds four waits of 0.25 s; the bounds allow one flip
    // either way.
    EXPECT_GE(flips, 3);
    EXPECT_LE(flips, 5);
    EXPECT_EQ(go->transform()->position().y, 0.0f);
}

}  // namespace
