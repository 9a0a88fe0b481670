/*
 * Builds a level for a camera and screen size chosen by the test, then checks where the corner
 * anchors, wall tiles, background tiles and decoration stand. Most tests call Build, move the
 * camera and call FollowPlayer by hand, one call standing for one frame, then read the columns
 * back as lists of heights. A column is treated as a ring: its front entry is the lowest tile, and
 * recycling sends that tile to the back, above the others. ResetBG is checked to bring the built
 * layout back after such moves. Alignment, which places an object on a screen corner, gets a test
 * of its own.
 */
#include "hoplet/level/level_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "hoplet/level/alignment.h"
#include "hoplet/level/level_test_fixture.h"

namespace {

using Hoplet::Alignment;
using Hoplet::LevelBuilder;
using Hoplet::ScreenCorner;
using leveltest::GameObject;
using leveltest::Ref;
using leveltest::Vector3;
using platform::Screen;

// Absorbs the rounding of sums such as -8 + 1.4 * i. Threshold tests use exact comparison instead,
// because there a single float step decides the outcome.
constexpr float kNear = 1e-3f;

// Keeps the column's order, so front() of the result is the ring's lowest tile and back() its
// highest. The heights are a snapshot in world space and must be read again after each
// FollowPlayer.
std::vector<float> Heights(const std::vector<Ref<GameObject>>& column) {
    std::vector<float> out;
    for (const auto& tile : column) out.push_back(tile->transform()->position().y);
    return out;
}

// Takes its argument by value, so the caller's list stays in ring order. Comparing a list with its
// sorted form then shows whether the ring starts at its lowest tile.
std::vector<float> Sorted(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The size check comes first so that the loop can't index past the end of a shorter list. A failed
// ASSERT leaves only this helper, and the calling test goes on.
void ExpectHeights(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kNear) << "tile " << i;
}

// The three pointers stay null until Build has run, so MoveCamera and ScreenBottom need a Build
// before them. A second Build in the same test points them at a new camera, owner and builder.
class Scenery : public leveltest::LevelTest {
protected:
    // The builder on the level manager's object at the origin, built for the camera.
    LevelBuilder* Build(float cameraY = 0) {
        // The camera has to exist before ConstructLevel, which is handed it and lays the level out
        // to match its view.
        cam = MakeCamera(cameraY);
        owner = Make("LevelManager");
        builder = Add<LevelBuilder>(owner);
        builder->ConstructLevel(Ref<platform::Camera>(cam));
        return builder;
    }
    // The depth of -10 keeps the camera 10 in front of the plane z = 0, the same distance that
    // ScreenBottom passes to ScreenToWorldPoint.
    void MoveCamera(float y) { cam->transform()->SetPosition(Vector3(0, y, -10)); }
    // The screen's bottom edge as the builder works it out.
    float ScreenBottom() const {
        // Pixel row 0 is the bottom edge. A camera at height 0 gives -8 and one at 0.75 gives
        // -7.25.
        return cam->ScreenToWorldPoint(Vector3(static_cast<float>(Screen::width()), 0, 10)).y;
    }

    platform::Camera* cam = nullptr;
    GameObject* owner = nullptr;
    LevelBuilder* builder = nullptr;
};

TEST_F(Scenery, TheAspectFactorIsTheWidthIn916WidthsAndNeverBelowOne) {
    struct Case {
        int w, h;
        float factor;
    };
    // The factor is (w / h) / (9 / 16), held at 1 or more: 1536 x 2048 gives 0.75 / 0.5625 =
    // 1.3333, while 1080 x 2340 would give about 0.82 and yields 1. A height of 0 also yields 1
    // instead of an infinite ratio.
    for (Case c : {Case{1080, 1920, 1}, Case{720, 1280, 1}, Case{1080, 2340, 1}, Case{1536, 2048, 1.33333f},
                   Case{2048, 1536, 2.37037f}, Case{540, 0, 1}}) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(LevelBuilder::AspectFactor(), c.factor, 1e-4f) << c.w << " x " << c.h;
    }
}

TEST_F(Scenery, BuildingPutsTheAnchorsOnTheCornersAndHangsTheWallsBelowTheBottomOnes) {
    Build();
    struct Anchor {
        Ref<platform::Transform> t;
        const char* name;
        float x, y;
    };
    // The view is 16 units high and, at 9:16, 9 wide, so a camera at the origin has its corners at
    // x = ±4.5 and y = ±8.
    for (const Anchor& a : {Anchor{builder->GetBottomLeftPoz(), "BottomLeft", -4.5f, -8},
                            Anchor{builder->GetBottomRightPoz(), "BottomRight", 4.5f, -8},
                            Anchor{builder->GetTopLeftPoz(), "TopLeft", -4.5f, 8},
                            Anchor{builder->GetTopRightPoz(), "TopRight", 4.5f, 8}}) {
        ASSERT_TRUE(a.t) << a.name;
        EXPECT_EQ(a.t->name(), a.name);
        EXPECT_EQ(a.t->parentPtr(), owner->transform()) << a.name;
        EXPECT_NEAR(a.t->position().x, a.x, kNear) << a.name;
        EXPECT_NEAR(a.t->position().y, a.y, kNear) << a.name;
        EXPECT_NEAR(a.t->position().z, 0, kNear) << a.name;
    }
    Ref<platform::Transform> leftWall = builder->GetBottomLeftPoz()->Find("LeftWall");
    Ref<platform::Transform> rightWall = builder->GetBottomRightPoz()->Find("RightWall");
    ASSERT_TRUE(leftWall);
    ASSERT_TRUE(rightWall);
    // With no offset of its own, each wall stands exactly on its anchor, and its tiles get their
    // place on the screen's edge from that anchor.
    EXPECT_EQ(leftWall->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(rightWall->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(leftWall->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(rightWall->localScale(), Vector3(-1, 1, 1)) << "the right wall shows the left wall's tiles mirrored";
    for (const auto& tile : builder->LeftWallColumn()) EXPECT_EQ(tile->transform()->parentPtr(), leftWall.Get());
    for (const auto& tile : builder->RightWallColumn()) EXPECT_EQ(tile->transform()->parentPtr(), rightWall.Get());
    EXPECT_EQ(Errors(""), 0u);
    EXPECT_EQ(Warnings(""), 0u);
}

TEST_F(Scenery, EachWallGetsFourteenTilesFromTheScreensBottomAndTheWallsStayLevel) {
    Build();
    std::vector<float> expected;
    // The last of the 14 tiles is at 10.2, 2.2 above the screen's top edge at 8. Together they
    // span 14 * 1.4 = 19.6, which is also how far a recycled tile rises.
    for (int i = 0; i < 14; ++i) expected.push_back(-8 + 1.4f * static_cast<float>(i));  // -8 ... 10.2
    ExpectHeights(Heights(builder->LeftWallColumn()), expected);
    ExpectHeights(Heights(builder->RightWallColumn()), expected);
}

TEST_F(Scenery, TheBackgroundColumnIsScaledByTheAspectFactor) {
    struct Case {
        int w, h;
        std::vector<float> heights;
        float scale;
    };
    for (const Case& c : {Case{540, 960, {0, 12.8f, 25.6f}, 1}, Case{1536, 2048, {0, 17.0667f, 34.1333f}, 4.0f / 3}}) {
        // The size is set before Build so that the column is laid out for it. At 1536 x 2048 the
        // tiles are 12.8 * 4/3 = 17.0667 apart, matching their scale, so they still meet edge to
        // edge.
        Screen::SetSize(c.w, c.h);
        Build();
        std::vector<Ref<GameObject>> column = builder->BackgroundColumn();
        ExpectHeights(Heights(column), c.heights);
        for (const auto& tile : column) {
            EXPECT_EQ(tile->transform()->parentPtr(), owner->transform());
            EXPECT_NEAR(tile->transform()->localScale().x, c.scale, 1e-5f);
            EXPECT_NEAR(tile->transform()->localScale().y, c.scale, 1e-5f);
            EXPECT_EQ(tile->transform()->localScale().z, 2) << "the template's own depth scale is kept";
        }
        // The walls are not fitted.
        for (const auto& tile : builder->LeftWallColumn()) EXPECT_EQ(tile->transform()->localScale(), Vector3(1, 1, 1));
    }
}

TEST_F(Scenery, TheDecorationStartsAtTwelveUnderTheBuilder) {
    Build();
    Ref<GameObject> decoration = builder->Decoration();
    ASSERT_TRUE(decoration);
    EXPECT_EQ(decoration->transform()->parentPtr(), owner->transform());
    // Height 12 is above the top edge at 8, so the decoration starts out of view.
    EXPECT_EQ(decoration->transform()->position(), Vector3(0, 12, 0));
}

TEST_F(Scenery, TheLowestWallTilesMoveOneStepAboveTheTopOnceTheyAreHalfATileBelowTheScreen) {
    Build();
    // The camera hasn't moved: the lowest tile is level with the bottom edge at -8, and the limit
    // for recycling is 0.7 lower, at -8.7.
    builder->FollowPlayer();
    EXPECT_NEAR(Heights(builder->RightWallColumn()).front(), -8, kNear) << "nothing moves while the camera is at its start";
    MoveCamera(0.75f);  // bottom −7.25: the lowest tiles, at −8, are more than 0.7 below it
    builder->FollowPlayer();
    std::vector<float> right = Heights(builder->RightWallColumn());
    std::vector<float> left = Heights(builder->LeftWallColumn());
    // -8 + 19.6 = 11.6 is one tile step above the former top tile at 10.2, so the column stays
    // gapless. The next tile, at -6.6, becomes the front.
    EXPECT_NEAR(right.back(), -8 + 19.6f, kNear) << "a recycled wall tile rises 19.6";
    EXPECT_NEAR(right.front(), -6.6f, kNear);
    EXPECT_EQ(Sorted(left), Sorted(right)) << "both walls move the same tile heights";
    EXPECT_NEAR(left.back(), 11.6f, kNear);
}

TEST_F(Scenery, OneCallMovesAtMostOneTileOfEachColumnAndTheDecorationOnceHoweverFarTheCameraJumped) {
    Build();
    // The bottom edge is now at 492, so all tiles and the decoration are far below their limits.
    // What limits the moves is the one step per call, not the thresholds.
    MoveCamera(500);
    builder->FollowPlayer();
    std::vector<float> right = Heights(builder->RightWallColumn());
    std::vector<float> background = Heights(builder->BackgroundColumn());
    EXPECT_NEAR(right.back(), 11.6f, kNear);
    EXPECT_NEAR(right.front(), -6.6f, kNear) << "only the lowest tile moved";
    EXPECT_NEAR(background.back(), 38.4f, kNear) << "a background tile rises 3 × 12.8";
    EXPECT_NEAR(background.front(), 12.8f, kNear);
    EXPECT_NEAR(builder->Decoration()->transform()->position().y, 32, kNear) << "one step of 20";

    // Further calls go on one tile per column each.
    builder->FollowPlayer();
    // The second call takes the new front tiles: -6.6 + 19.6 = 13.0 for the wall and 12.8 + 38.4 =
    // 51.2 for the background.
    EXPECT_NEAR(Heights(builder->RightWallColumn()).back(), 13.0f, kNear);
    EXPECT_NEAR(Heights(builder->BackgroundColumn()).back(), 51.2f, kNear);
    EXPECT_NEAR(builder->Decoration()->transform()->position().y, 52, kNear);
}

TEST_F(Scenery, AWideScreensBackgroundTileIsRecycledByFourScaledSteps) {
    Screen::SetSize(1536, 2048);
    Build();
    MoveCamera(100);
    builder->FollowPlayer();
    std::vector<float> background = Heights(builder->BackgroundColumn());
    // The lowest tile goes from 0 to 3 * 17.0667 = 51.2, which equals four unscaled steps of 12.8.
    // An unscaled rise of 38.4 would overlap the tile at 34.1333.
    EXPECT_NEAR(background.back(), 51.2f, kNear) << "3 tiles of 12.8 × 4/3";
    EXPECT_NEAR(background.front(), 17.0667f, kNear);
}

TEST_F(Scenery, ATileOrDecorationExactlyAtItsThresholdStays) {
    Build();
    MoveCamera(0.75f);
    // Both limits are derived from the edge as the camera returns it, since a literal -7.25 could
    // differ from it in the last bit and spoil the test of equality.
    const float b = ScreenBottom();
    // Put the lowest right tile exactly at b − 0.7 (as the builder computes it).
    Ref<GameObject> lowest = builder->RightWallColumn().front();
    const float threshold = b - 0.5f * 1.4f;
    lowest->transform()->SetPosition(Vector3(lowest->transform()->position().x, threshold, 0));
    // The tile hangs under a wall and an anchor, so setting a world position goes through local
    // coordinates and could round. This confirms that the tile really stands on the limit.
    ASSERT_EQ(lowest->transform()->position().y, threshold);
    // The same for the decoration at b − 1, and the background's lowest tile well inside the screen.
    builder->Decoration()->transform()->SetPosition(Vector3(0, b - 1, 0));
    ASSERT_EQ(builder->Decoration()->transform()->position().y, b - 1);

    builder->FollowPlayer();
    // Compares the object itself, not its height: the same tile is still at the front of the ring.
    EXPECT_EQ(builder->RightWallColumn().front().TryGet(), lowest.TryGet()) << "strictly below only";
    EXPECT_EQ(builder->Decoration()->transform()->position().y, b - 1);

    // A hair lower, and both go.
    lowest->transform()->SetPosition(Vector3(lowest->transform()->position().x, std::nextafter(threshold, -1e9f), 0));
    // std::nextafter gives the closest float below the limit, so together with the first half this
    // pins the comparison to "less than".
    builder->Decoration()->transform()->SetPosition(Vector3(0, std::nextafter(b - 1, -1e9f), 0));
    builder->FollowPlayer();
    EXPECT_NE(builder->RightWallColumn().front().TryGet(), lowest.TryGet());
    EXPECT_NEAR(builder->Decoration()->transform()->position().y, b - 1 + 20, kNear);
}

TEST_F(Scenery, TheDecorationClimbsInStepsOfTwentyMirroringItselfEachTime) {
    Build();
    Ref<GameObject> decoration = builder->Decoration();
    ASSERT_EQ(decoration->transform()->localScale(), Vector3(1, 1.5f, 2)) << "the template's scale before any step";
    const float expectedX[] = {-1, 1, -1};
    for (int step = 0; step < 3; ++step) {
        // For step 0 the camera is at 22 and the bottom edge at 14. The decoration at 12 is below
        // the limit of 14 - 1 = 13 and climbs to 32.
        MoveCamera(12 + 20.0f * static_cast<float>(step) + 10);  // bottom 2 above the decoration
        builder->FollowPlayer();
        EXPECT_NEAR(decoration->transform()->position().y, 12 + 20.0f * static_cast<float>(step + 1), kNear);
        // A step replaces the whole scale, so the template's 1.5 and 2 become 1, and the sign of x
        // flips from one step to the next.
        EXPECT_EQ(decoration->transform()->localScale(), Vector3(expectedX[step], 1, 1)) << "step " << step;
    }
    // Downward nothing moves.
    MoveCamera(-50);
    builder->FollowPlayer();
    EXPECT_NEAR(decoration->transform()->position().y, 72, kNear);

    builder->ResetBG();
    EXPECT_EQ(decoration->transform()->position(), Vector3(0, 12, 0));
    EXPECT_EQ(decoration->transform()->localScale().x, -1) << "the reset leaves its mirroring";
}

TEST_F(Scenery, AfterALongClimbTheResetLaysEveryColumnOutAsBuilt) {
    Build();
    const std::vector<float> right0 = Sorted(Heights(builder->RightWallColumn()));
    const std::vector<float> left0 = Sorted(Heights(builder->LeftWallColumn()));
    const std::vector<float> background0 = Sorted(Heights(builder->BackgroundColumn()));
    // The camera climbs 0.37 a frame, less than a tile's 1.4, so moving one tile per call is
    // enough to keep up. It ends at 0.37 * 599 = 221.63.
    for (int frame = 0; frame < 600; ++frame) {
        MoveCamera(0.37f * static_cast<float>(frame));
        builder->FollowPlayer();
    }
    ASSERT_GT(Heights(builder->RightWallColumn()).front(), 150) << "the walls climbed with the camera";

    MoveCamera(0);
    builder->ResetBG();
    std::vector<float> right = Heights(builder->RightWallColumn());
    std::vector<float> left = Heights(builder->LeftWallColumn());
    ExpectHeights(Sorted(right), right0);
    ExpectHeights(Sorted(left), left0);
    ExpectHeights(Sorted(Heights(builder->BackgroundColumn())), background0);
    ExpectHeights(right, Sorted(right));  // the ring starts again at the lowest tile
    for (std::size_t i = 0; i < right.size(); ++i) EXPECT_NEAR(left[i], right[i], kNear) << "the walls' tiles are level";
}

TEST_F(Scenery, AlignKeepsTheTargetsDepthAndAnUnknownCornerGoesToTheOrigin) {
    platform::Camera* camera = MakeCamera(3);
    GameObject* target = Make("Target");
    target->transform()->SetPosition(Vector3(7, 7, 2.5f));
    // With the camera at 3 the top edge is at 3 + 8 = 11.
    Alignment::Align(*target->transform(), ScreenCorner::TopRight, *camera);
    EXPECT_NEAR(target->transform()->position().x, 4.5f, kNear);
    EXPECT_NEAR(target->transform()->position().y, 11, kNear);
    EXPECT_EQ(target->transform()->position().z, 2.5f);

    Alignment::Align(*target->transform(), static_cast<ScreenCorner>(7), *camera);
    // The fallback is the world's origin and not the view's centre, which would be at height 3.
    // The depth is kept here too.
    EXPECT_EQ(target->transform()->position(), Vector3(0, 0, 2.5f));
}

TEST_F(Scenery, AScreenWhoseTopLiesBelowTheFirstTileLeavesTheColumnsEmptyAndNothingFails) {
    Build(-100);  // top −92: not even the first tile (made while reached is 0) is wanted
    EXPECT_TRUE(builder->LeftWallColumn().empty());
    EXPECT_TRUE(builder->RightWallColumn().empty());
    EXPECT_TRUE(builder->BackgroundColumn().empty());
    EXPECT_EQ(Warnings("the walls have no tiles"), 1u);
    EXPECT_EQ(Warnings("the background has no tiles"), 1u);
    MoveCamera(-90);
    // Both calls now run on empty columns, which have no front tile to look at or move.
    builder->FollowPlayer();
    builder->ResetBG();
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(Scenery, AColumnThatNeverReachesTheTopStopsAtItsCap) {
    // The background column starts at the builder's origin: a camera this high would need thousands.
    Build(100000);
    // The top edge is at 100008, which would take over 7,800 tiles of 12.8. The cap ends the
    // column at 256 tiles, far below the screen.
    EXPECT_EQ(builder->BackgroundColumn().size(), static_cast<std::size_t>(LevelBuilder::kMaxTilesPerColumn));
    EXPECT_EQ(builder->LeftWallColumn().size(), 14u) << "the walls start at the screen's bottom";
    EXPECT_EQ(Warnings("stopped at 256 tiles"), 1u);
    builder->FollowPlayer();
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(Scenery, AMissingTemplateLeavesOutItsPartWithOneErrorAndTheRestWorks) {
    // A resources folder without the level's templates.
    std::filesystem::remove(root_ + "/assets/resources/Level");
    // Templates loaded earlier could otherwise be served from the cache, and Build wouldn't notice
    // that the folder is gone.
    platform::Resources::ClearCache();
    Build();
    EXPECT_EQ(Errors("\"Level/SideGears\" is missing"), 1u);
    EXPECT_EQ(Errors("\"Level/Background\" is missing"), 1u);
    EXPECT_EQ(Errors("\"Level/BGChickens\" is missing"), 1u);
    EXPECT_TRUE(builder->GetBottomLeftPoz()) << "the anchors are made all the same";
    MoveCamera(40);
    builder->FollowPlayer();
    builder->ResetBG();
    // The three errors come from Build, one for each template. Following and resetting with no
    // tiles and no decoration add none.
    EXPECT_EQ(Errors(""), 3u) << "and nothing more fails";
}

}  // namespace
