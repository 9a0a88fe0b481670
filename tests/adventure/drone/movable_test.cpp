// The back-and-forth mover, the sensors' game-over entry, and the drone chain loaded from a scene file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "adventure/drone/drone.h"
#include "adventure/drone/movable_obs.h"
#include "adventure/drone/remot.h"
#include "adventure/drone/sansor.h"
#include "adventure/player/character_controls.h"
#include "drone_scene.h"
#include "platform/core/guard.h"
#include "platform/core/reflect.h"

namespace {

using namespace dronetest;

// Frames of a quarter second at 4 units per second: one unit per frame.
struct MoveCase {
    // Also becomes the suffix of the generated test name, so it must be unique among the cases and
    // hold only letters, digits and underscores.
    const char* what;
    bool horizontal;
    // Measured from the start point, not from the shifted position: with distance 3 and offset 2
    // the far end is at 3, not at 5.
    float distance;
    float offset;
    std::vector<float> along;  // position along the axis, relative to the start point, after each frame
};
// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.what;
}

class Mover : public testsupport::EngineTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetTimeScale(1);
        runner->SetFrameTime(kFrame);
    }
};

TEST_P(Mover, GoesBackAndForthAlongItsAxis) {
    const MoveCase& c = GetParam();
    GameObject* go = Make("MovingWood");
    const Vector3 start{10, 1, 20};
    // A start away from the origin on both axes, so a path wrongly measured from the world origin
    // would show up in the checks.
    go->transform()->SetPosition(start);
    // Added on an inactive object so that the fields are set before its creation step.
    go->SetActive(false);
    MovableObs* m = Add<MovableObs>(go);
    m->horizontal = c.horizontal;
    m->distance = c.distance;
    m->offset = c.offset;
    m->speed = 4;
    go->SetActive(true);
    auto along = [&] {
        Vector3 d = go->transform()->position() - start;
        return c.horizontal ? d.x : d.z;
    };
    auto across = [&] {
        Vector3 d = go->transform()->position() - start;
        return c.horizontal ? d.z : d.x;
    };
    // Read before any frame has run, so the shift comes from the creation step alone and not from
    // movement.
    EXPECT_FLOAT_EQ(along(), c.offset) << "shifted once when created";
    for (std::size_t i = 0; i < c.along.size(); ++i) {
        runner->Step(1);
        EXPECT_FLOAT_EQ(along(), c.along[i]) << "after frame " << i + 1;
        EXPECT_FLOAT_EQ(across(), 0.0f);
        EXPECT_FLOAT_EQ(go->transform()->position().y, start.y);
    }
}

// A repeated value marks a turn: the frame that finds the mover at or past an end only flips its
// direction and does not move it. From 0 with distance 3, frames 1 to 3 reach 3, frame 4 turns
// there, frames 5 to 7 return to 0, frame 8 turns again and frame 9 gives 1. With offset 5 the
// first frame already turns, so 5 appears once more before the way back.
INSTANTIATE_TEST_SUITE_P(
    MovableObs, Mover,
    ::testing::Values(MoveCase{"FromItsStartPoint", true, 3, 0, {1, 2, 3, 3, 2, 1, 0, 0, 1}},
                      MoveCase{"FromInsideItsPath", true, 3, 2, {3, 3, 2, 1, 0, 0, 1}},
                      MoveCase{"AlongZ", false, 2, 0, {1, 2, 2, 1, 0, 0, 1}},
                      MoveCase{"WithNoLengthItTurnsEveryFrame", true, 0, 0, {0, 0, 0, 0}},
                      MoveCase{"WithANegativeLengthItTurnsEveryFrame", true, -2, 0, {0, 0, 0}},
                      MoveCase{"ShiftedBeyondItsEndItFirstTurnsBack", true, 3, 5, {5, 4, 3, 2, 1, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.what); });

using MovableObsTest = testsupport::EngineTest;

TEST_F(MovableObsTest, ShiftsWhenCreatedDisabledAndStandsStillUntilEnabledAndWhilePaused) {
    Time::SetTimeScale(1);
    runner->SetFrameTime(kFrame);
    GameObject* go = Make("MovingWood");
    go->SetActive(false);
    MovableObs* m = Add<MovableObs>(go);
    m->offset = 1.5f;
    // Disabled before the object is activated, so the creation step runs but no frame update
    // follows it.
    m->SetEnabled(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.5f);
    runner->Step(4);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.5f);
    m->SetEnabled(true);
    runner->Step(1);
    // Speed and axis are left at their defaults here, so the expected step rests on a default of 3
    // units per second along x: 1.5 + 3 × 0.25 = 2.25.
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.5f + 3 * kFrame);
    Time::SetTimeScale(0);
    runner->Step(5);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.5f + 3 * kFrame);
    Time::SetTimeScale(1);
}

class Sensors : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetTimeScale(1);
    }
    // The time scale is shared by the whole process and gameover sets it to 0, so it is put back
    // for whichever test runs next.
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    // The call an animation event or a button binding makes: by name, through the description.
    static void CallByName(Component& c, const char* method) {
        const MethodInfo* m = ClassRegistry::Of(c)->FindMethod(method);
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_NE(m, nullptr);
        RunGuarded(&c, method, [&] { m->invoke(c, MethodArg{}); });
    }
};

TEST_F(Sensors, GameoverEndsTheGameThroughThePlayerController) {
    GameObject* panel = Make("Gameoverpanel");
    // Hidden first, so that finding it active afterwards proves gameover showed it.
    panel->SetActive(false);
    characterControls* player = Add<characterControls>(Make("Player"));
    player->Gameoverpanel = Ref<GameObject>(panel);
    sansor* s = Add<sansor>(Make("sansors"));
    s->characterControls = Ref<characterControls>(player);
    CallByName(*s, "gameover");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(Sensors, GameoverWithoutAControllerStopsWithAnError) {
    sansor* s = Add<sansor>(Make("sansors"));
    CallByName(*s, "gameover");
    EXPECT_EQ(Log::Count(LogLevel::Error, "characterControls"), 1u);
    // The scale is still 1, so the failed call did not stop the game.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

using DroneScene = testsupport::EngineTest;

TEST_F(DroneScene, TheChainsBehavioursLoadFromASceneFile) {
    Time::SetTimeScale(1);
    runner->SetFrameTime(kFrame);
    // An ASSERT, because every line below dereferences objects that exist only if the scene has
    // loaded.
    ASSERT_TRUE(runner->Start(std::string(GAMES_TESTS_DIR) + "/data/adventure/drone/DroneChain.json"));
    GameObject* wood = GameObject::Find("MovingWood").Get();
    GameObject* crate = GameObject::Find("Crate").Get();
    EXPECT_FLOAT_EQ(wood->transform()->position().z, 1) << "a disabled mover still shifts when created";
    EXPECT_TRUE(GameObject::Find("Drone100 (2)")->GetComponent<Drone>());

    runner->Step(1);
    EXPECT_EQ(InfoLines("Crate"), 1u);
    EXPECT_EQ(InfoLines("Opened"), 1u);
    runner->Step(Frames(2));
    EXPECT_TRUE(crate->CompareTag("Untagged"));
    EXPECT_EQ(crate->GetComponent<Renderer>()->sharedMaterial()->color(), kGreen);
    EXPECT_TRUE(wood->GetComponent<MovableObs>()->enabled());
    runner->Step(1);
    // Exactly one frame of travel at 2 units per second from the shifted position, 1 + 0.5, so the
    // mover had not moved in any frame before this one.
    EXPECT_FLOAT_EQ(wood->transform()->position().z, 1 + 2 * kFrame);

    sansor* s = GameObject::Find("sansors")->GetComponent<sansor>().Get();
    ClassRegistry::Of(*s)->FindMethod("gameover")->invoke(*s, MethodArg{});
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // This fixture is a bare alias with no TearDown of its own to restore the scale, so the test
    // does it.
    Time::SetTimeScale(1);
}

}  // namespace
