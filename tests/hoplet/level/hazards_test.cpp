// The wall hazards, the roller and the corn, each on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "hoplet/level/corn.h"
#include "hoplet/level/cylinder.h"
#include "hoplet/level/level_obstacles.h"
#include "hoplet/level/level_resources.h"
#include "hoplet/level/level_test_fixture.h"
#include "platform/core/guard.h"

namespace {

using Hoplet::Corn;
using Hoplet::Cylinder;
using Hoplet::LevelObstacles;
using leveltest::GameObject;
using leveltest::Ref;
using leveltest::Transform;
using leveltest::Vector3;
using platform::Screen;
using platform::Time;

// Tolerance for positions that are worked out through parent transforms and so carry rounding.
// Cases about an exact limit compare without it.
constexpr float kNear = 1e-3f;

// Sets up a camera, two wall anchors 9 units apart and the loaded hazards. The tests then move the
// camera or the hazards by hand and call the obstacle methods directly, so each placement can be
// traced to a single call.
class Hazards : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        cam = MakeCamera();
        left = Make("BottomLeft");
        left->transform()->SetPosition(Vector3(-4.5f, -8, 0));
        right = Make("BottomRight");
        right->transform()->SetPosition(Vector3(4.5f, -8, 0));
        obstacles = Add<LevelObstacles>(Make("LevelManager"));
        obstacles->LoadObstacles(Ref<Transform>(left->transform()), Ref<Transform>(right->transform()),
                                 Ref<platform::Camera>(cam));
    }
    // The line is a child of the camera, so its height changes as soon as the camera moves and has
    // to be read again after a move.
    float SpawnLine() const { return obstacles->GetYPozObstacle()->position().y; }
    float HeightOf(const Ref<GameObject>& hazard) const { return hazard->transform()->position().y; }
    // The place among the container's children, from 0 to 9, identifies a hazard in the ring. Its
    // name would not do, since a reset renames the hazards.
    int RingPosition(const Ref<GameObject>& hazard) const { return hazard->transform()->GetSiblingIndex(); }
    // Puts the camera so that the spawn line reads exactly `height`.
    void SpawnLineAt(float height) {
        // The line sits 7.32 above the camera, so for a height of 50 the camera goes to 42.68.
        // Rounding can leave the sum slightly off, which the loop below corrects.
        float y = height - 7.32f;
        cam->transform()->SetPosition(Vector3(0, y, -10));
        for (int i = 0; i < 64 && SpawnLine() != height; ++i) {
            // Moves the camera to the neighbouring float value, up or down as needed, until the
            // sum rounds to the wanted height. The 64 tries keep the loop finite.
            y = std::nextafter(y, SpawnLine() < height ? 1e9f : -1e9f);
            cam->transform()->SetPosition(Vector3(0, y, -10));
        }
        // A failed ASSERT leaves only this helper and not the test that called it, so the later
        // checks of that test still run and may fail as well.
        ASSERT_EQ(SpawnLine(), height);
    }
    // Puts the hazard exactly `gap` below a spawn line at 8: with the hazard's world height 8 − gap
    // worked out exactly, 8 minus it is exactly the gap again. For that its container is brought to
    // world height 0 (the containers never move in play; only this test moves them).
    void HazardBelowSpawnLineBy(const Ref<GameObject>& hazard, float gap) {
        Transform* container = hazard->transform()->parentPtr();
        Transform* anchor = container->parentPtr();
        // Anchor and container are both brought to height 0, so the hazard's local height is also
        // its world height and no parent offset adds rounding. The x values stay as they are.
        anchor->SetPosition(Vector3(anchor->position().x, 0, 0));
        container->SetLocalPosition(Vector3(container->localPosition().x, 0, 0));
        SpawnLineAt(8);
        // With a gap of 4.5 the hazard goes to 3.5, and 8 - 3.5 gives 4.5 again. This is exact for
        // the gaps from 4 to 6 drawn here, because 8 - gap then needs no more digits than a float
        // has.
        hazard->transform()->SetLocalPosition(Vector3(0, 8 - gap, 0));
        ASSERT_EQ(SpawnLine() - hazard->transform()->position().y, gap);
    }

    platform::Camera* cam = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    LevelObstacles* obstacles = nullptr;
};

TEST_F(Hazards, LoadingBuildsTheSpawnLineAndTenParkedHazardsPerWall) {
    Ref<Transform> line = obstacles->GetYPozObstacle();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name(), "YPozObstacle");
    EXPECT_EQ(line->parentPtr(), cam->transform());
    EXPECT_NEAR(line->localPosition().y, 7.32f, 1e-6f);
    // Moves only the camera, from which the line follows: 10 + 7.32 = 17.32.
    cam->transform()->SetPosition(Vector3(0, 10, -10));
    EXPECT_NEAR(SpawnLine(), 17.32f, kNear) << "the spawn line rides with the camera";

    Ref<Transform> l = obstacles->LeftContainer();
    Ref<Transform> r = obstacles->RightContainer();
    EXPECT_EQ(l->name(), "LeftSideObstacles");
    EXPECT_EQ(l->parentPtr(), left->transform());
    EXPECT_EQ(r->parentPtr(), right->transform());
    // The containers are shifted from the wall anchors by 0.52 towards the middle and by 2.5 down:
    // -4.5 + 0.52 = -3.98 and -8 - 2.5 = -10.5. The right wall uses the mirrored shift in x.
    EXPECT_NEAR(l->position().x, -3.98f, kNear);
    EXPECT_NEAR(l->position().y, -10.5f, kNear);
    EXPECT_NEAR(r->localPosition().x, -0.52f, kNear);
    EXPECT_NEAR(r->localPosition().y, -2.5f, kNear);
    EXPECT_NEAR(r->localEulerAngles().y, 180, kNear) << "the right wall's hazards face the other way";
    ASSERT_EQ(l->childCount(), 10);
    ASSERT_EQ(r->childCount(), 10);
    for (Transform* container : {l.Get(), r.Get()})
        for (Transform* hazard : container->children()) {
            EXPECT_EQ(hazard->localPosition(), Vector3(0, 0, 0)) << "parked at the container's origin";
            EXPECT_EQ(hazard->name().find("Corn"), std::string::npos);
        }
    // Loading only parks the hazards. There is no last one on either wall until AddObstacles
    // places the first pair.
    EXPECT_FALSE(obstacles->LastLeft());
    EXPECT_FALSE(obstacles->LastRight());
}

TEST_F(Hazards, TheRunsFirstHazardsAreRingPositionOneAndTheLeftSitsOneOrTwoHigher) {
    std::set<float> offsets;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        platform::Random::InitState(seed);
        // A reset does not turn the rings back, so each seed begins by placing hazards until both
        // indexes are 0 again. The second reset parks them, and the next hazard placed is then the
        // one at position 1.
        obstacles->ResetObstacles();
        // Back to a freshly built level's rings.
        while (obstacles->RightIndex() != 0) obstacles->InstantiateObstacleRight();
        while (obstacles->LeftIndex() != 0) obstacles->InstantiateObstacleLeft(0);
        obstacles->ResetObstacles();

        obstacles->AddObstacles();
        EXPECT_EQ(RingPosition(obstacles->LastRight()), 1);
        EXPECT_EQ(RingPosition(obstacles->LastLeft()), 1);
        EXPECT_NEAR(HeightOf(obstacles->LastRight()), SpawnLine(), 1e-4f);
        float offset = HeightOf(obstacles->LastLeft()) - SpawnLine();
        // Rounds to thousandths, so that values such as 0.99999 and 1.00001 count as the same
        // offset in the set.
        offsets.insert(std::round(offset * 1000) / 1000);
        EXPECT_GE(obstacles->RightGap(), 4);
        EXPECT_LE(obstacles->RightGap(), 6);
        EXPECT_GE(obstacles->LeftGap(), 4);
        EXPECT_LE(obstacles->LeftGap(), 6);
    }
    // Over 40 seeds both offsets have to turn up and no other may, so this checks the range of the
    // draw as well as its whole steps.
    EXPECT_EQ(offsets, (std::set<float>{1, 2})) << "never 0, 3 or a fraction";
}

TEST_F(Hazards, TheRingGoesOnFromNineToZeroAndAcrossResets) {
    obstacles->AddObstacles();
    // AddObstacles has placed position 1, so eight more placements lead to position 9. The index
    // names the hazard placed last and not the next one.
    for (int i = 0; i < 8; ++i) obstacles->InstantiateObstacleRight();
    EXPECT_EQ(obstacles->RightIndex(), 9);
    obstacles->InstantiateObstacleRight();
    EXPECT_EQ(obstacles->RightIndex(), 0) << "position 0 follows position 9";
    obstacles->ResetObstacles();
    obstacles->AddObstacles();
    EXPECT_EQ(obstacles->RightIndex(), 1) << "a reset leaves the ring where it was";
    // The left ring was used by the two AddObstacles calls only and stands at 2. The right one had
    // gone round to 0 and moved on to 1.
    EXPECT_EQ(obstacles->LeftIndex(), 2);
}

TEST_F(Hazards, AHazardIsPlacedOnlyWhenTheSpawnLineIsStrictlyMoreThanTheGapAbove) {
    obstacles->AddObstacles();
    Ref<GameObject> lastRight = obstacles->LastRight();
    Ref<GameObject> lastLeft = obstacles->LastLeft();
    // Each wall is tested against its own drawn gap, so the two hazards usually end up at
    // different heights below the same line.
    HazardBelowSpawnLineBy(lastRight, obstacles->RightGap());
    HazardBelowSpawnLineBy(lastLeft, obstacles->LeftGap());
    obstacles->UpdateObstacles();
    EXPECT_EQ(obstacles->LastRight().TryGet(), lastRight.TryGet()) << "exactly the gap is not enough";
    EXPECT_EQ(obstacles->LastLeft().TryGet(), lastLeft.TryGet());

    // A rise of 0.01 makes both distances larger than their gaps. It also shows that the refusal
    // just before came from the limit itself.
    cam->transform()->Translate(Vector3(0, 0.01f, 0));
    obstacles->UpdateObstacles();
    EXPECT_EQ(RingPosition(obstacles->LastRight()), 2);
    EXPECT_EQ(RingPosition(obstacles->LastLeft()), 2);
    EXPECT_NEAR(HeightOf(obstacles->LastLeft()), SpawnLine(), 1e-4f) << "later left hazards sit at the line itself";

    // However far the line has climbed, each wall places one hazard per call.
    cam->transform()->Translate(Vector3(0, 100, 0));
    obstacles->UpdateObstacles();
    EXPECT_EQ(RingPosition(obstacles->LastRight()), 3);
    EXPECT_EQ(RingPosition(obstacles->LastLeft()), 3);
}

TEST_F(Hazards, TheWallsAreIndependent) {
    obstacles->AddObstacles();
    Ref<GameObject> lastLeft = obstacles->LastLeft();
    // Only the right wall's hazard falls far behind.
    lastLeft->transform()->SetPosition(Vector3(-3.98f, SpawnLine(), 0));
    Ref<GameObject> lastRight = obstacles->LastRight();
    lastRight->transform()->SetPosition(Vector3(3.98f, SpawnLine() - 10, 0));
    obstacles->UpdateObstacles();
    EXPECT_NE(obstacles->LastRight().TryGet(), lastRight.TryGet());
    EXPECT_EQ(obstacles->LastLeft().TryGet(), lastLeft.TryGet());
}

TEST_F(Hazards, AboveFiftyTheSmallestGapBecomesThreeAndAResetMakesItFourAgain) {
    obstacles->AddObstacles();
    const float drawn = obstacles->RightGap();
    // The hazards are kept just below the line, so nothing is placed and the drawn gaps must stay.
    auto keepHazardsAtTheLine = [&] {
        obstacles->LastRight()->transform()->SetPosition(Vector3(3.98f, SpawnLine(), 0));
        obstacles->LastLeft()->transform()->SetPosition(Vector3(-3.98f, SpawnLine(), 0));
    };
    SpawnLineAt(50);
    keepHazardsAtTheLine();
    obstacles->UpdateObstacles();
    EXPECT_EQ(obstacles->MinGap(), 4) << "exactly 50 is not above it";
    // The next float above 50, about 0.000004 higher, is the smallest height that passes a strict
    // comparison.
    SpawnLineAt(std::nextafter(50.0f, 100.0f));
    keepHazardsAtTheLine();
    obstacles->UpdateObstacles();
    EXPECT_EQ(obstacles->MinGap(), 3);
    EXPECT_EQ(obstacles->RightGap(), drawn) << "gaps already drawn keep their values";

    // Remembers which of the two outcomes occurred. Bounds alone would also hold for gaps that
    // never go below 4, so at least one such gap has to be seen in the 200 draws.
    std::set<bool> belowFour;
    for (int i = 0; i < 200; ++i) {
        obstacles->InstantiateObstacleRight();
        EXPECT_GE(obstacles->RightGap(), 3);
        EXPECT_LE(obstacles->RightGap(), 6);
        belowFour.insert(obstacles->RightGap() < 4);
    }
    EXPECT_TRUE(belowFour.count(true)) << "gaps now reach below 4";

    obstacles->ResetObstacles();
    EXPECT_EQ(obstacles->MinGap(), 4);
}

TEST_F(Hazards, AResetParksAndNamesEveryHazardByItsPosition) {
    obstacles->AddObstacles();
    // Brings several hazards of both walls out of their parking place, so the reset has something
    // to put back.
    for (int i = 0; i < 5; ++i) {
        obstacles->InstantiateObstacleRight();
        obstacles->InstantiateObstacleLeft(0);
    }
    const Vector3 leftAt = obstacles->LeftContainer()->position();
    obstacles->ResetObstacles();
    EXPECT_FALSE(obstacles->LastLeft());
    EXPECT_FALSE(obstacles->LastRight());
    EXPECT_EQ(obstacles->LeftContainer()->position(), leftAt) << "the containers stay where they are";
    // Each container numbers its own hazards, so the names "0" to "9" occur once per wall and do
    // not tell the walls apart.
    for (Transform* container : {obstacles->LeftContainer().Get(), obstacles->RightContainer().Get()})
        for (int i = 0; i < container->childCount(); ++i) {
            EXPECT_EQ(container->GetChild(i)->name(), std::to_string(i));
            EXPECT_EQ(container->GetChild(i)->localPosition(), Vector3(0, 0, 0));
        }
}

TEST_F(Hazards, UpdatingBeforeTheRunHasAHazardStopsTheStepWithAnError) {
    // The game loop only updates during a run; a step that does so anyway stops at the missing hazard.
    platform::RunGuarded(obstacles, "Update", [&] { obstacles->UpdateObstacles(); });
    EXPECT_EQ(Errors("MissingReferenceException"), 1u);
    EXPECT_FALSE(obstacles->LastLeft());
}

// ---- the roller ------------------------------------------------------------------------------------

class Roller : public leveltest::LevelTest {
protected:
    // Can be called several times in a test. The members then point to the newest roller and
    // target, while the earlier ones stay in the scene. The target is set before the first frame
    // runs.
    Cylinder* MakeRoller(Vector3 at = Vector3(0, 0, 0)) {
        rollObject = Hoplet::InstantiateLevelTemplate("Level/Roll").Get();
        roller = Add<Cylinder>(rollObject);
        target = Make("Player");
        roller->SetTarget(Ref<Transform>(target->transform()));
        rollObject->transform()->SetPosition(at);
        return roller;
    }
    float Height() const { return rollObject->transform()->position().y; }

    GameObject* rollObject = nullptr;
    GameObject* target = nullptr;
    Cylinder* roller = nullptr;
};

TEST_F(Roller, ItsWidthIsFittedToTheScreenOnceWhenItBegins) {
    struct Case {
        int w, h;
        float factor;
    };
    // The factor is the screen's width over its height, divided by 9/16. For 1080 x 2340 that is
    // 0.4615 / 0.5625 = 0.8205, and for 1536 x 2048 it is 0.75 / 0.5625 = 1.3333.
    for (Case c : {Case{1080, 1920, 1}, Case{1080, 2340, 0.820513f}, Case{1536, 2048, 1.33333f}}) {
        Screen::SetSize(c.w, c.h);
        MakeRoller();
        runner->Step(1);
        EXPECT_NEAR(rollObject->transform()->localScale().x, c.factor, 1e-4f) << c.w << " x " << c.h;
        EXPECT_EQ(rollObject->transform()->localScale().y, 0.5f) << "y and z keep the template's";
        // This size has the 9:16 shape, whose factor is 1. A second fitting would therefore show
        // in the second and third case, though not in the first.
        Screen::SetSize(540, 960);
        runner->Step(1);
        EXPECT_NEAR(rollObject->transform()->localScale().x, c.factor, 1e-4f) << "fitted once only";
    }
}

TEST_F(Roller, AScreenWithoutHeightLeavesTheTemplatesWidth) {
    // A height of 0 would make the width-to-height ratio a division by zero. The width of 1 shows
    // that no factor was applied.
    Screen::SetSize(540, 0);
    MakeRoller();
    runner->Step(1);
    EXPECT_EQ(rollObject->transform()->localScale().x, 1);
    EXPECT_TRUE(std::isfinite(rollObject->transform()->localScale().x));
}

TEST_F(Roller, ItClimbsFastWhileFarAndSlowlyWithinSevenUnits) {
    struct Case {
        Vector3 target;
        float speed;
    };
    // The distance is taken in x and y only, and exactly 7 still counts as near. The point (3.5,
    // 6) is about 6.95 away and gives the slow speed. The last case is 40 units off in z, which
    // would make it far if z counted.
    for (Case c : {Case{Vector3(0, 7, 0), 2}, Case{Vector3(0, 7.01f, 0), 5}, Case{Vector3(3.5f, 6, 0), 2},
                   Case{Vector3(0, 6.5f, 40), 2}}) {
        MakeRoller();
        runner->Step(1);  // started
        target->transform()->SetPosition(c.target);
        // Put back to the origin after the starting frame, so the height after the next frame is
        // the length of one step: 2 / 60 = 0.033 or 5 / 60 = 0.083.
        rollObject->transform()->SetPosition(Vector3(0, 0, 0));
        roller->SetMoving(true);
        runner->Step(1);
        EXPECT_NEAR(Height(), c.speed / 60, 1e-5f) << c.target.x << ", " << c.target.y << ", " << c.target.z;
        rollObject->SetActive(false);  // out of the way of the next case
    }
}

TEST_F(Roller, ItStaysStillWhileNotMovingOrPausedAndResetsToItsStart) {
    MakeRoller(Vector3(0, 3, 0));
    target->transform()->SetPosition(Vector3(0, 50, 0));
    runner->Step(5);
    EXPECT_EQ(Height(), 3) << "not moving";
    roller->SetMoving(true);
    Time::SetTimeScale(0);
    runner->Step(5);
    EXPECT_EQ(Height(), 3) << "paused";
    Time::SetTimeScale(1);
    runner->Step(6);
    // The target is 47 units above, so the fast speed applies: six frames of 5 / 60 add 0.5 to the
    // height of 3.
    EXPECT_NEAR(Height(), 3.5f, 1e-4f);
    roller->ResetToStart();
    // The start is a fixed place and not the height of 3 at which this roller was put.
    EXPECT_EQ(rollObject->transform()->position(), Vector3(0, -7.55f, 0));
}

// Only the heights are compared: the target stands 3 units to the side and is still caught once
// the roller is higher by the smallest possible float step.
TEST_F(Roller, TheCatchIsStrictlyAboveTheTargetsHeight) {
    MakeRoller(Vector3(0, 2, 0));
    target->transform()->SetPosition(Vector3(3, 2, 0));
    EXPECT_FALSE(roller->HasCaughtTarget()) << "equal heights";
    rollObject->transform()->SetPosition(Vector3(0, std::nextafter(2.0f, 3.0f), 0));
    EXPECT_TRUE(roller->HasCaughtTarget());
}

// ---- the corn --------------------------------------------------------------------------------------

class CornPickup : public leveltest::LevelTest {
protected:
    // The template already carries its Corn component, so it is looked up here and not added as
    // for the roller. The object is hidden at first, and a test has to show it through PlaceCorn.
    Corn* MakeCorn() {
        cornObject = Hoplet::InstantiateLevelTemplate("Level/Corn").Get();
        return corn = cornObject->GetComponent<Corn>().TryGet();
    }
    Vector3 Position() const { return cornObject->transform()->position(); }
    GameObject* cornObject = nullptr;
    Corn* corn = nullptr;
};

TEST_F(CornPickup, AShownCornFallsFiveUnitsASecondAndAHiddenOneDoesNot) {
    MakeCorn();
    ASSERT_FALSE(cornObject->activeSelf()) << "the test template is saved hidden";
    EXPECT_NE(cornObject->name().find("Corn"), std::string::npos);
    runner->Step(10);
    EXPECT_EQ(Position(), Vector3(0.25f, 30, 0));

    corn->PlaceCorn(12);
    EXPECT_TRUE(cornObject->activeSelf());
    EXPECT_EQ(Position(), Vector3(0.25f, 12, 0)) << "placed at the height, keeping x and z";
    runner->Step(60);  // its start, then a second of falling (the first frame falls as well)
    // 60 frames of 5 / 60 make 5 units, so the corn goes from 12 to 7.
    EXPECT_NEAR(Position().y, 12 - 5, 0.01f);

    Time::SetTimeScale(0);
    runner->Step(30);
    EXPECT_NEAR(Position().y, 7, 0.01f) << "nothing falls while paused";
    Time::SetTimeScale(1);

    corn->Hide();
    // Read after hiding, so that the 30 frames that follow are measured from the place where the
    // corn was hidden.
    const float hiddenAt = Position().y;
    runner->Step(30);
    EXPECT_FALSE(cornObject->activeSelf());
    EXPECT_EQ(Position().y, hiddenAt);
}

TEST_F(CornPickup, TheStartPositionIsTheTemplatesAndAResetKeepsWhetherItIsShown) {
    MakeCorn();
    corn->ResetToStart();  // before it was ever shown: it has not moved from its start
    EXPECT_EQ(Position(), Vector3(0.25f, 30, 0));
    corn->PlaceCorn(80);
    // PlaceCorn has already moved the corn to 80, yet the start is still the template's place. It
    // must have been noted before the move, or a reset would send the corn to 80.
    EXPECT_EQ(corn->StartPosition(), Vector3(0.25f, 30, 0));
    runner->Step(20);
    corn->ResetToStart();
    EXPECT_EQ(Position(), Vector3(0.25f, 30, 0));
    EXPECT_TRUE(cornObject->activeSelf()) << "a corn not collected stays shown through a reset";
    // Twelve frames lower it by 1 unit, which shows that the reset did not stop the fall.
    runner->Step(12);
    EXPECT_LT(Position().y, 30) << "and falls again from its start";

    corn->Hide();
    // The reset moves a hidden corn without showing it. It takes another PlaceCorn to bring it
    // back.
    corn->ResetToStart();
    EXPECT_FALSE(cornObject->activeSelf());
    corn->PlaceCorn(40);
    corn->PlaceCorn(41);  // already shown: only moved
    EXPECT_TRUE(cornObject->activeSelf());
    EXPECT_EQ(Position().y, 41);
}

}  // namespace
