// The drone chain's per-frame check and its timed routines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drone_scene.h"

namespace {

using namespace dronetest;

using Chain = DroneChainTest;

std::size_t AllErrors() {
    return Log::Count(LogLevel::Error, "");
}

// The wait is 12 frames of a quarter second. The box matches in frame 1, so its routine fires in
// frame 13, after that frame's check, and the frame before must still show nothing.
TEST_F(Chain, BoxStageHidesTheDroneAndOpensTheBigDoorThreeSecondsLater) {
    GameObject* crate = BoxAt("Crate", "Box");
    runner->Step(1);
    EXPECT_EQ(InfoLines("Crate"), 1u);
    EXPECT_FALSE(drone1->activeSelf());
    EXPECT_TRUE(FirstChildShown(crate));
    EXPECT_EQ(Routines(), 1u);

    // Still in range and still "Box": it matches again, starts another routine, and stops at the
    // lookup of the drone it hid, before permitting the sounds again.
    runner->Step(1);
    EXPECT_EQ(InfoLines("Crate"), 2u);
    EXPECT_EQ(Routines(), 2u);
    EXPECT_EQ(ErrorLines("\"Drone100 (1)\""), 1u);

    // Two frames have passed already; this brings the total to 12, one short of the firing.
    runner->Step(Frames(3) - 2);
    EXPECT_FALSE(Green(crate));
    EXPECT_FALSE(Playing(bigDoor));
    runner->Step(1);
    EXPECT_TRUE(Green(crate));
    EXPECT_TRUE(Done(crate));
    EXPECT_TRUE(Playing(bigDoor));
    EXPECT_EQ(Plays("Crate"), 1);
    EXPECT_EQ(Plays("BigDoor (1)"), 1);

    // The later firings find the box done and the sounds used up: they only open the door again.
    runner->Step(Frames(3) + 2);
    EXPECT_EQ(Plays("Crate"), 1);
    EXPECT_EQ(Plays("BigDoor (1)"), 1);
    EXPECT_EQ(Routines(), 0u);
    // The box is matched in frames 1 to 13, which gives 13 lines. The drone is missing from frame
    // 2 on, which gives 12 errors.
    EXPECT_EQ(InfoLines("Crate"), static_cast<std::size_t>(Frames(3) + 1))
        << "matched until its first firing";
    EXPECT_EQ(ErrorLines("\"Drone100 (1)\""), static_cast<std::size_t>(Frames(3)));
}

// Frame 1 succeeds for both boxes and hides the drone; from frame 2 the crate's lookup of that
// drone fails and ends the whole check, not just the crate's row.
TEST_F(Chain, AFailedLookupSkipsTheRemainingCollidersAndTheAnimators) {
    BoxAt("Crate", "Box", {1, 0, 0});
    BoxAt("Plank", "Box3", {0, 1, 0});
    runner->Step(1);
    EXPECT_EQ(InfoLines("Crate"), 1u);
    EXPECT_EQ(InfoLines("Plank"), 1u);
    EXPECT_EQ(InfoLines("Opened"), 1u);
    EXPECT_TRUE(jaw->GetBool("play"));

    // Reset by hand, so that a frame which still reached the animators would show by setting it
    // again.
    jaw->SetBool("play", false);
    runner->Step(1);
    EXPECT_EQ(ErrorLines("\"Drone100 (1)\""), 1u);
    EXPECT_EQ(InfoLines("Crate"), 2u);
    EXPECT_EQ(InfoLines("Plank"), 1u) << "the later collider is not tested in the failed frame";
    EXPECT_EQ(InfoLines("Opened"), 1u);
    EXPECT_FALSE(jaw->GetBool("play")) << "the animators keep what they had";
    EXPECT_EQ(Routines(), 3u) << "the failing row had started its routine before the lookup";
}

TEST_F(Chain, AMatchStoppedByAFailedLookupDoesNotPermitTheSounds) {
    GameObject* first = BoxAt("First", "Box", {1, 0, 0});
    GameObject* second = BoxAt("Second", "Box", {0, 1, 0});
    // Frame 1: the first box hides the drone; the second's match stops at that lookup. From then on
    // the first box's match stops there and the second is not reached.
    runner->Step(Frames(3) + 1);
    // Frame 1 started one routine per box, and both are due in frame 13. The first finishes
    // "First"; the other finds that box done already and leaves "Second" alone.
    EXPECT_TRUE(Done(first));
    EXPECT_EQ(Plays("First"), 1);
    EXPECT_FALSE(Done(second));
    // The second box now matches (and stops at the drone); the firing due acts on it, with the
    // sounds used up by the first box's firing.
    runner->Step(1);
    EXPECT_TRUE(Done(second));
    EXPECT_TRUE(Green(second));
    EXPECT_EQ(Plays("Second"), 0);
    EXPECT_EQ(Plays("BigDoor (1)"), 1);
}

// The row logs the name, then fails on the child. Nothing has been started by then, and the
// failure also cuts off the "Opened" line although the crate is within range.
TEST_F(Chain, ARowWithoutTheFirstChildItShowsStopsBeforeStartingAnything) {
    Piece("Crate", "Box5", {1, 0, 0}, kArmed, /*withChild=*/false);
    runner->Step(1);
    EXPECT_EQ(InfoLines("Crate"), 1u);
    EXPECT_EQ(ErrorLines("child out of bounds"), 1u);
    EXPECT_EQ(Routines(), 0u);
    EXPECT_EQ(InfoLines("Opened"), 0u);
}

TEST_F(Chain, AReTagByAnEarlierRowIsSeenByTheLaterRowsOfTheSameCollider) {
    // The part is still on layer 0, which is in neither of the checker's masks, yet it is matched:
    // the rows go by tag within range, not by those masks.
    part779->SetTag("Box1");
    part779->transform()->SetPosition({0, 0, 1});
    runner->Step(1);
    // "Box1" arms it as "Box2", which the "Box2" row then matches in the same pass.
    EXPECT_EQ(InfoLines("Part779"), 2u);
    EXPECT_TRUE(part779->CompareTag("Box2"));
    EXPECT_EQ(part779->layer(), kArmed);
    EXPECT_TRUE(FirstChildShown(part779));
    EXPECT_FALSE(drone1->activeSelf());
    // The routines of the "Box1" and the "Box2" match together.
    EXPECT_EQ(Routines(), 3u);
}

TEST_F(Chain, APartEarlierInTheOverlapThanItsBox1IsMatchedTheNextFrame) {
    part779->transform()->SetPosition({0, 0, 1});  // made before the box: earlier in the overlap
    BoxAt("Crate", "Box1");
    // The part is visited while still "Untagged" and the crate re-tags it afterwards, so its own
    // match has to wait for the next pass.
    runner->Step(1);
    EXPECT_EQ(InfoLines("Part779"), 0u);
    EXPECT_TRUE(part779->CompareTag("Box2"));
    runner->Step(1);
    EXPECT_EQ(InfoLines("Part779"), 1u);
    EXPECT_EQ(InfoLines("Crate"), 2u);
    EXPECT_TRUE(FirstChildShown(part779));
}

// The stage works in two steps: the match re-tags and arms the part at once, while the red mark,
// the green box and the door wait two seconds, until frame 9.
TEST_F(Chain, Box1StageArmsAndMarksPart779AndOpensTheBigDoor) {
    GameObject* crate = BoxAt("Crate", "Box1");
    runner->Step(1);
    EXPECT_TRUE(part779->CompareTag("Box2"));
    EXPECT_EQ(part779->layer(), kArmed);
    // Reaches frame 8, the last one before the first firing.
    runner->Step(Frames(2) - 1);
    EXPECT_FALSE(Green(crate));
    EXPECT_NE(part779->GetComponent<Renderer>()->sharedMaterial(), red);
    runner->Step(1);
    EXPECT_TRUE(Green(crate));
    EXPECT_TRUE(Done(crate));
    EXPECT_TRUE(Playing(bigDoor));
    EXPECT_EQ(part779->GetComponent<Renderer>()->sharedMaterial(), red);
    EXPECT_EQ(Plays("Crate"), 1);
    EXPECT_EQ(Plays("BigDoor (1)"), 1);
    // Routines were also started in frames 2 to 9 and fire up to frame 17; these ten frames run
    // past all of them.
    runner->Step(Frames(2) + 2);
    EXPECT_EQ(Plays("BigDoor (1)"), 1) << "later firings find the sounds used up";
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(Chain, Box2StagePlaysTheDoorSoundAndALaterFiringOpensIt) {
    // Puts the part in the state the "Box1" stage leaves it in. It begins untagged on layer 0,
    // which Done already accepts, so without this the later check on it would prove nothing.
    part779->SetTag("Box2");
    part779->SetLayer(kArmed);
    GameObject* crate = BoxAt("Crate", "Box2");
    runner->Step(1);
    EXPECT_TRUE(FirstChildShown(crate));
    EXPECT_FALSE(drone1->activeSelf());
    // Nine seconds are 36 frames: the match in frame 1 fires in frame 37, and this stops at frame
    // 36.
    runner->Step(Frames(9) - 1);
    EXPECT_FALSE(Done(crate));
    runner->Step(1);
    EXPECT_TRUE(Done(crate));
    EXPECT_TRUE(Done(part779));
    EXPECT_EQ(Plays("Crate"), 1);
    EXPECT_EQ(Plays("Door"), 1);
    EXPECT_FALSE(Playing(door)) << "the \"Box2\" row plays the door's sound without opening it";
    runner->Step(1);
    EXPECT_TRUE(Playing(door)) << "the next firing finds the box done and opens the door";
    EXPECT_EQ(Plays("Door"), 1);
}

// The plank's component is disabled by the fixture and the wood waits at x = 100, so any movement
// must come from the firing in frame 9.
TEST_F(Chain, Box3StageSetsThePlankGoingAndLaterFiringsStopAtTheEmptyName) {
    GameObject* crate = BoxAt("Crate", "Box3");
    runner->Step(Frames(2));
    EXPECT_FALSE(plank->enabled());
    runner->Step(1);
    EXPECT_TRUE(plank->enabled());
    EXPECT_TRUE(Green(crate));
    EXPECT_TRUE(Done(crate));
    EXPECT_EQ(Plays("Crate"), 1);
    EXPECT_FLOAT_EQ(wood->transform()->position().x, 100) << "enabled after this frame's per-frame steps";
    runner->Step(1);
    EXPECT_GT(wood->transform()->position().x, 100);

    // One routine per matching frame; every one after the first takes the last row, whose door has
    // the empty name.
    runner->Step(Frames(2) + 2);
    // Frames 1 to 9 each started a routine. The first finished the crate, and the other eight end
    // at the lookup.
    EXPECT_EQ(ErrorLines(kEmptyNameLookup), static_cast<std::size_t>(Frames(2)));
    EXPECT_EQ(Plays("Crate"), 1);
}

TEST_F(Chain, Box4ArmsPart428AndTheNextPendingFiringFinishesItAtOnce) {
    part428->transform()->SetPosition({0, 0, 1});  // inside the sphere, before the box in the overlap
    GameObject* crate = BoxAt("Crate", "Box4");
    // Frame 9 is the first firing: it finishes the crate and passes the stage on by tagging,
    // arming and marking the part.
    runner->Step(Frames(2) + 1);
    EXPECT_TRUE(Done(crate));
    EXPECT_TRUE(part428->CompareTag("Box5"));
    EXPECT_EQ(part428->layer(), kArmed);
    EXPECT_EQ(part428->GetComponent<Renderer>()->sharedMaterial(), red);

    // Next frame: "Part428" matches "Box5", and the crate's second routine, due now, acts on it.
    runner->Step(1);
    EXPECT_EQ(InfoLines("Part428"), 1u);
    EXPECT_TRUE(FirstChildShown(part428));
    EXPECT_TRUE(Done(part428));
    EXPECT_TRUE(part550->CompareTag("Box6"));
    EXPECT_EQ(part550->layer(), kArmed);
    // The part's own match permitted the sounds again after the crate had used them up.
    EXPECT_EQ(Plays("Part428"), 1);
    EXPECT_EQ(part428->GetComponent<Renderer>()->sharedMaterial(), red) << "marked red after turning green";
}

// Here the match itself re-tags the box, so it matches once only and its two routines are the only
// ones started. One turns the box green after 2 seconds, the other marks "Part550" after 2.3.
TEST_F(Chain, Box6StageIsDoneAtOnceAndItsFiringEndsAtTheEmptyName) {
    GameObject* crate = BoxAt("Crate", "Box6");
    runner->Step(1);
    EXPECT_TRUE(Playing(sansors));
    EXPECT_TRUE(drone2->activeSelf());
    EXPECT_TRUE(Done(crate));
    EXPECT_EQ(Routines(), 2u);
    runner->Step(1);
    EXPECT_EQ(InfoLines("Crate"), 1u) << "a done box never matches again";

    // Ends at frame 8, with the first of the two routines due in the next one.
    runner->Step(Frames(2) - 2);
    EXPECT_FALSE(Green(crate));
    runner->Step(1);
    EXPECT_TRUE(Green(crate));
    EXPECT_EQ(Plays("Crate"), 1);
    EXPECT_EQ(ErrorLines(kEmptyNameLookup), 1u);
    EXPECT_NE(part550->GetComponent<Renderer>()->sharedMaterial(), red);
    // 2.3 s is 9.2 frames, so the wait ends with the tenth frame after the match, frame 11. This
    // step stops at frame 10.
    runner->Step(Frames(2.3f) - Frames(2) - 1);
    EXPECT_NE(part550->GetComponent<Renderer>()->sharedMaterial(), red);
    runner->Step(1);
    EXPECT_EQ(part550->GetComponent<Renderer>()->sharedMaterial(), red);
    EXPECT_EQ(Routines(), 0u);
}

// The lookup finds active objects only. The sensors are set playing before it and the re-tag comes
// after it, so the crate keeps "Box6" and fails again each frame.
TEST_F(Chain, Box6WithTheSecondDroneInactiveStopsBeforeTheReTag) {
    drone2->SetActive(false);
    GameObject* crate = BoxAt("Crate", "Box6");
    runner->Step(1);
    EXPECT_EQ(ErrorLines("\"Drone100 (2)\""), 1u);
    EXPECT_TRUE(Playing(sansors));
    EXPECT_TRUE(crate->CompareTag("Box6"));
    runner->Step(1);
    EXPECT_EQ(InfoLines("Crate"), 2u);
    EXPECT_EQ(ErrorLines("\"Drone100 (2)\""), 2u);
}

TEST_F(Chain, TheLatestMatchIsTheCurrentBoxAndTwoCollidersMatchTwice) {
    GameObject* nearBox = BoxAt("Near", "Box3", {1, 0, 0});
    // Two colliders on one object make it appear twice in the overlap, so it is matched, logged
    // and given a routine twice per pass.
    GameObject* farBox = Piece("Far", "Box3", {0, 2, 0}, kArmed, true, /*colliders=*/2);
    runner->Step(1);
    EXPECT_EQ(InfoLines("Near"), 1u);
    EXPECT_EQ(InfoLines("Far"), 2u);
    EXPECT_EQ(Routines(), 3u);

    // All three routines of frame 1 are due in frame 9. The first finishes "Far", and the other
    // two find it done without turning to "Near".
    runner->Step(Frames(2));
    EXPECT_TRUE(Done(farBox)) << "the first firing acts on the box matched last";
    EXPECT_FALSE(Green(nearBox));
    EXPECT_TRUE(nearBox->CompareTag("Box3"));
    runner->Step(1);
    EXPECT_TRUE(Done(nearBox)) << "matched again, it is current for the next firing";
    EXPECT_TRUE(Green(nearBox));
}

TEST_F(Chain, AFiringMissingAMaterialStopsThereWithAnError) {
    remot->red = nullptr;
    GameObject* crate = BoxAt("Crate", "Box4");
    // Leaves the renderer with an empty material list, besides the red material taken from the
    // checker above.
    crate->GetComponent<Renderer>()->SetMaterials({});
    runner->Step(Frames(2) + 1);
    EXPECT_EQ(ErrorLines("The renderer of \"Crate\" has no material."), 1u);
    EXPECT_EQ(ErrorLines("The field 'red' of Remot"), 1u);
    EXPECT_TRUE(crate->CompareTag("Box4")) << "the firing ended before the box was done";
    // The next part was not armed either, so the chain does not move on.
    EXPECT_TRUE(part428->CompareTag("Untagged"));
    EXPECT_EQ(Plays("Crate"), 0);
}

TEST_F(Chain, WhilePausedTheCheckKeepsStartingRoutinesThatWaitForGameTime) {
    GameObject* crate = BoxAt("Crate", "Box3");
    // Frames still run at scale 0 but game time stands still, so the check matches each frame
    // while no wait gets shorter.
    Time::SetTimeScale(0);
    runner->Step(20);
    EXPECT_EQ(Routines(), 20u);
    EXPECT_EQ(InfoLines("Crate"), 20u);
    EXPECT_FALSE(Green(crate));
    Time::SetTimeScale(1);
    // The 20 waiting routines all need eight running frames. Seven pass here, and in the eighth
    // the first to fire finishes the box and the rest find it done.
    runner->Step(Frames(2) - 1);
    EXPECT_FALSE(Green(crate));
    runner->Step(1);
    EXPECT_TRUE(Green(crate));
    EXPECT_TRUE(Done(crate));
}

// The two animators after one frame, for a plain (untagged) box placed in or out of the spheres.
struct AnimatorCase {
    const char* what;
    int layer;
    Vector3 at;
    // Expected when the box is in sight but not in open range; the two animators do not play
    // together.
    bool eyePlays;  // Animation1
    bool jawPlays;  // Animation2
    bool opened;    // one "Opened" line per frame
};
// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const AnimatorCase& c, std::ostream* os) {
    *os << c.what;
}

class Animators : public DroneChainTest, public ::testing::WithParamInterface<AnimatorCase> {};

// Needs no tag row: the animators follow the two range checks alone, which use the sight radius of
// 10 and the open radius of 3, each with its own layer mask.
TEST_P(Animators, FollowTheSightAndOpenChecks) {
    const AnimatorCase& c = GetParam();
    Piece("Crate", "Untagged", c.at, c.layer);
    // Both parameters start as the opposite of what is expected, so the test passes only if the
    // frame writes true and false alike.
    eye->SetBool("play", !c.eyePlays);
    jaw->SetBool("play", !c.jawPlays);
    runner->Step(1);
    // With either animator playing the box is in sight, since each open-range case here also lies
    // in the sight sphere.
    EXPECT_EQ(remot->BoxInSightRange, c.eyePlays || c.jawPlays);
    EXPECT_EQ(remot->BoxOpenRange, c.jawPlays);
    EXPECT_EQ(eye->GetBool("play"), c.eyePlays);
    EXPECT_EQ(jaw->GetBool("play"), c.jawPlays);
    runner->Step(1);
    EXPECT_EQ(InfoLines("Opened"), c.opened ? 2u : 0u);
    EXPECT_EQ(InfoLines("Crate"), 0u) << "no tag row matches";
}

// At x = 6 the unit box spans 5.5 to 6.5: outside the open radius of 3 but within the sight radius
// of 10. At x = 20 it is outside both.
INSTANTIATE_TEST_SUITE_P(
    Chain, Animators,
    ::testing::Values(AnimatorCase{"InSightAndOpenRange", kArmed, {1, 0, 0}, false, true, true},
                      AnimatorCase{
                          "OnALayerOnlyTheSightCheckSees", kSightOnly, {1, 0, 0}, true, false, false},
                      AnimatorCase{"BeyondTheAttackRange", kArmed, {6, 0, 0}, true, false, false},
                      AnimatorCase{"OutOfSight", kArmed, {20, 0, 0}, false, false, false}),
    [](const ::testing::TestParamInfo<AnimatorCase>& i) { return std::string(i.param.what); });

}  // namespace
