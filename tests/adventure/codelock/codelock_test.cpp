// The code lock: digit buttons, the lock manager and the puzzle camera zone.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "codelock_scene.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace locktest;

using Buttons = CodeLockTest;

TEST_F(Buttons, StepUpStoresAndClicksAndNineBackToOneStoresNothing) {
    // Only the first label is given; the other two take the default "1", which the last check
    // relies on.
    MakeThreeButtons("7");
    Tap(b1);
    EXPECT_EQ(Label(b1), "8");
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock1"), 8);
    Tap(b1);
    EXPECT_EQ(Label(b1), "9");
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock1"), 9);
    EXPECT_EQ(Plays("Button1"), 2);
    // From 9 the label goes back to 1 without the store or the sound source being touched, so key
    // and label now differ: 9 stored, 1 shown.
    Tap(b1);
    EXPECT_EQ(Label(b1), "1");
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock1"), 9) << "9 -> 1 keeps the digit of the last step up";
    EXPECT_EQ(Plays("Button1"), 2) << "and plays no click";
    // An ordinary step up again: 1 becomes 2, which overwrites the stale 9 and clicks, bringing
    // the count to three.
    Tap(b1);
    EXPECT_EQ(Label(b1), "2");
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock1"), 2);
    EXPECT_EQ(Plays("Button1"), 3);
    // Only the button whose tag was hit reacts; the others keep their keys absent.
    EXPECT_FALSE(PlayerPrefs::HasKey("buttonlock2"));
    // HasKey is asked rather than GetInt, because a missing key must be told apart from a stored
    // number.
    EXPECT_FALSE(PlayerPrefs::HasKey("buttonlock3"));
    EXPECT_EQ(Label(b2), "1");
}

// The hit object's tag decides which button steps, not the object's identity: the sticker sits
// three units above the row, away from the third button, yet that button goes from 1 to 2.
TEST_F(Buttons, AButtonReactsToAnyObjectWithItsTag) {
    MakeThreeButtons();
    GameObject* other = Make("Sticker");
    other->SetTag("ButtonLock3");
    other->transform()->SetPosition({0, 3, 0});
    // The tap ray can only hit something with a collider.
    other->AddComponent<BoxCollider>();
    Tap(other->transform()->position());
    EXPECT_EQ(Label(b3), "2");
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock3"), 2);
}

// The first tap after the label's start text.
struct LabelCase {
    // Doubles as the generated test's name, so it must be unique and made of letters and digits.
    const char* what;
    const char* label;
    const char* shown;
    // Empty means the tap must leave the key absent and play no click.
    std::optional<int> stored;
    // Whether the label is unreadable and one warning is expected.
    bool warns;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.what;
}

class StartLabels : public CodeLockTest, public ::testing::WithParamInterface<LabelCase> {};

// Covers the three ways a first tap can go: a number below 9 is raised by one and stored, 9 or
// more goes back to 1 with nothing stored, and unreadable text is treated as 1, so it shows and
// stores 2 after a warning.
TEST_P(StartLabels, FirstTap) {
    const LabelCase& c = GetParam();
    MakeThreeButtons(c.label);
    Tap(b1);
    EXPECT_EQ(Label(b1), c.shown);
    if (c.stored) {
        // The default of -99 is a value no case stores, so an absent key cannot pass for a stored
        // one.
        EXPECT_EQ(PlayerPrefs::GetInt("buttonlock1", -99), *c.stored);
        EXPECT_EQ(Plays("Button1"), 1) << "the click source is set whatever the label";
    } else {
        EXPECT_FALSE(PlayerPrefs::HasKey("buttonlock1"));
        EXPECT_EQ(Plays("Button1"), 0);
    }
    // The count is exact: an unreadable label warns once for the single tap, and a readable one
    // not at all.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "not a whole number"), c.warns ? 1u : 0u);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

// The cases sit at the edges of the rule: 8 still steps to 9 and is stored, while 9 and 10 both
// fall back to 1. Zero and negative labels are not clamped, so "-4" becomes -3 and -3 is stored.
INSTANTIATE_TEST_SUITE_P(
    CodeLock, StartLabels,
    ::testing::Values(LabelCase{"Digit", "5", "6", 6, false}, LabelCase{"Eight", "8", "9", 9, false},
                      LabelCase{"Nine", "9", "1", std::nullopt, false}, LabelCase{"Zero", "0", "1", 1, false},
                      LabelCase{"Ten", "10", "1", std::nullopt, false},
                      LabelCase{"Negative", "-4", "-3", -3, false},
                      LabelCase{"SpacesAndSign", " +3 ", "4", 4, false},
                      LabelCase{"NotANumber", "six", "2", 2, true}, LabelCase{"Empty", "", "2", 2, true},
                      LabelCase{"TwoSigns", "+-3", "2", 2, true},
                      LabelCase{"TooLarge", "99999999999", "2", 2, true}),
    [](const ::testing::TestParamInfo<LabelCase>& i) { return std::string(i.param.what); });

// ParseDigit is static, so no scene is needed. Blanks around the number and one leading sign are
// accepted, but the rest of the text must be digits throughout.
TEST(CodeLockButtonParse, ReadsDecimalIntegersOnly) {
    EXPECT_EQ(CodeLockButton::ParseDigit("7"), 7);
    EXPECT_EQ(CodeLockButton::ParseDigit("\t-12 "), -12);
    // The largest 32-bit int is still read; one more gives no value instead of wrapping round.
    EXPECT_EQ(CodeLockButton::ParseDigit("2147483647"), 2147483647);
    EXPECT_EQ(CodeLockButton::ParseDigit("2147483648"), std::nullopt);
    EXPECT_EQ(CodeLockButton::ParseDigit("3.0"), std::nullopt);
    EXPECT_EQ(CodeLockButton::ParseDigit("0x5"), std::nullopt);
    // Blanks are dropped at the ends only; one between digits makes the whole text unreadable.
    EXPECT_EQ(CodeLockButton::ParseDigit("4 4"), std::nullopt);
    EXPECT_EQ(CodeLockButton::ParseDigit("+"), std::nullopt);
}

// How far a tap reaches: 50 units for the first and third button, 100 for the second.
struct ReachCase {
    const char* what;
    // Must be 1, 2 or 3; any other number would leave the button pointer null when the test taps
    // it.
    int button;
    float distance;  // from the camera
    // True when the ray is expected to reach the button and raise its label.
    bool steps;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.what;
}

class Reach : public CodeLockTest, public ::testing::WithParamInterface<ReachCase> {};

// The button stands straight ahead of the camera: distance 45 puts it at z = 35. The cases stay
// five units away from the limits, so the half unit by which the box's front face is nearer does
// not decide the result.
TEST_P(Reach, OfTheTapRay) {
    const ReachCase& c = GetParam();
    const Vector3 at{0, 0, -10 + c.distance};
    CodeLockButton* b = nullptr;
    // At most one of the three branches runs, so the scene holds a single button and nothing else
    // can catch the ray.
    if (c.button == 1) b = Button<buttonLock1>("Button", "ButtonLock1", at, "1");
    if (c.button == 2) b = Button<buttonLock2>("Button", "ButtonLock2", at, "1");
    if (c.button == 3) b = Button<buttonLock3>("Button", "ButtonLock3", at, "1");
    Tap(b);
    EXPECT_EQ(Label(b), c.steps ? "2" : "1");
}

INSTANTIATE_TEST_SUITE_P(
    CodeLock, Reach,
    ::testing::Values(ReachCase{"FirstNear", 1, 45, true}, ReachCase{"FirstFar", 1, 55, false},
                      ReachCase{"SecondFar", 2, 95, true}, ReachCase{"SecondBeyond", 2, 105, false},
                      ReachCase{"ThirdNear", 3, 45, true}, ReachCase{"ThirdFar", 3, 55, false}),
    [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.what); });

TEST_F(Buttons, AnObjectInFrontOfAButtonTakesTheRay) {
    MakeThreeButtons();
    GameObject* pane = Make("Pane");
    // Exactly halfway between the camera at (0, 0, -10) and the first button at (-2, 0, 0).
    pane->transform()->SetPosition({-1, 0, -5});  // on the line from the camera to the button
    pane->AddComponent<BoxCollider>();
    // The ray counts its nearest hit only: the pane has no button tag, so the tap is lost rather
    // than passed on to the button behind it.
    Tap(b1);
    EXPECT_EQ(Label(b1), "1");
}

TEST_F(Buttons, WithNoMainCameraATapStopsTheStepGreyOutIncluded) {
    MakeThreeButtons();
    // Lets the buttons run one normal frame first, with the unlock key still absent.
    runner->Step(1);
    // The key alone would grey the buttons in the next frame; the press without a camera is what
    // prevents it, because the failed camera lookup ends each button's step early.
    PlayerPrefs::SetString("unlockbtnlock", "true");
    camera->SetActive(false);
    InputState::Get().QueueMouseButton(0, true);
    runner->Step(1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "MainCamera"), 3u) << "one per button";
    EXPECT_FALSE(Greyed(b1));
    // With the pointer released no ray is needed, so the missing camera no longer matters and the
    // steps get as far as the grey-out.
    InputState::Get().QueueMouseButton(0, false);
    runner->Step(1);
    EXPECT_TRUE(Greyed(b1)) << "the next frame runs normally";
    EXPECT_TRUE(Greyed(b2));
    EXPECT_TRUE(Greyed(b3));
}

using Manager = CodeLockTest;

TEST_F(Manager, StartDeletesTheLockKeysInItsOrderBeforeAnyButtonReadsThem) {
    const std::vector<std::string> order(ButtonLockManager::kKeysClearedAtStart.begin(),
                                         ButtonLockManager::kKeysClearedAtStart.end());
    // The order is pinned as it stands, with the third key before the second.
    EXPECT_EQ(order,
              (std::vector<std::string>{"buttonlock1", "buttonlock3", "buttonlock2", "unlockbtnlock"}));

    // Left over from an earlier visit (the store outlives the scene and the process).
    PlayerPrefs::SetInt("buttonlock1", 6);
    PlayerPrefs::SetInt("buttonlock2", 2);
    PlayerPrefs::SetInt("buttonlock3", 8);
    PlayerPrefs::SetString("unlockbtnlock", "true");
    // A key that does not belong to the lock, to show that the start does not empty the whole
    // store.
    PlayerPrefs::SetInt("other", 4);
    // The buttons are made before the manager on purpose: had they read the leftover unlock key
    // before the manager's start removed it, they would have greyed out in the first frame.
    MakeThreeButtons();
    MakeManager();
    runner->Step(1);
    for (const std::string& key : order) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 4) << "only the lock's keys go";
    EXPECT_FALSE(Greyed(b1));
    runner->Step(5);
    EXPECT_TRUE(manager->closed()) << "0, 0, 0 never opens the lock";
    EXPECT_FALSE(coins->activeSelf());
}

TEST_F(Manager, StoredDigitsSixTwoEightRunTheUnlockSequenceOnce) {
    // Each label is one below its digit of the solution, so a single tap per button stores 6, 2
    // and 8.
    MakeThreeButtons("5", "1", "7");
    MakeManager();
    Tap(b1);
    Tap(b2);
    // Two correct digits are not enough; the third key is still absent.
    EXPECT_TRUE(manager->closed());
    Tap(b3);
    EXPECT_FALSE(manager->closed());
    EXPECT_EQ(greenbtn->GetComponent<Renderer>()->sharedMaterial(), green);
    EXPECT_EQ(PlayerPrefs::GetString("unlockbtnlock"), "true");
    EXPECT_EQ(manager->audioSource->clip(), manager->unlockSound);
    EXPECT_EQ(Plays("Lock"), 1);
    EXPECT_TRUE(chest->GetComponent<Animator>()->GetBool("play"));
    EXPECT_EQ(Plays("Chest"), 1);
    EXPECT_TRUE(coins->activeSelf());
    // Checks both trigger boxes of the detector, not just the first.
    for (const Ref<BoxCollider>& c : detector->GetComponents<BoxCollider>()) EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(puzzleCamera->activeSelf());

    // The buttons grey out and no longer take taps; the sequence never runs again.
    EXPECT_TRUE(Greyed(b1));
    EXPECT_TRUE(Greyed(b2));
    EXPECT_TRUE(Greyed(b3));
    // The greyed button's collider is off, so the ray finds nothing and the label stays at 6.
    Tap(b1);
    EXPECT_EQ(Label(b1), "6");
    // Undoes two results of the unlock while 6, 2 and 8 are still stored. A second run would show
    // the coins again and add a second play for "Lock".
    PlayerPrefs::SetString("unlockbtnlock", "");
    coins->SetActive(false);
    runner->Step(3);
    EXPECT_FALSE(coins->activeSelf());
    EXPECT_EQ(Plays("Lock"), 1);
}

TEST_F(Manager, ADigitCountsOnlyOnceAStepUpHasStoredIt) {
    MakeThreeButtons("6", "2", "8");  // the labels show the solution, nothing is stored
    MakeManager();
    runner->Step(2);
    EXPECT_TRUE(manager->closed());
    // Nine taps bring a label round to where it began, this time with its digit stored: 6 goes 7,
    // 8, 9, 1, 2, 3, 4, 5, 6.
    Tap(b1, 9);
    Tap(b2, 9);
    // One tap short of a full round: 8 goes 9, 1, 2 and on to 7, so 7 is stored and the lock stays
    // shut until the next tap.
    Tap(b3, 8);
    EXPECT_EQ(Label(b3), "7");
    EXPECT_TRUE(manager->closed());
    Tap(b3);
    EXPECT_EQ(Label(b1), "6");
    EXPECT_FALSE(manager->closed());
}

TEST_F(Manager, ComparesTheStoredDigitsNotTheLabels) {
    MakeThreeButtons("5", "1", "7");
    MakeManager();
    Tap(b2, 9);  // 2 .. 9 stored, then back to 1: the key keeps 9
    EXPECT_EQ(Label(b2), "1");
    Tap(b1);
    Tap(b3);
    // The labels read 6, 1, 8 at this point, and neither they nor the stored digits match the
    // solution.
    EXPECT_TRUE(manager->closed()) << "6, 9, 8 stored";
    Tap(b2);  // shows and stores 2
    EXPECT_FALSE(manager->closed());
}

TEST_F(Manager, AMissingSceneValueStopsTheUnlockWithAnErrorAndItIsTriedAgain) {
    MakeManager();
    manager->greenMaterial = nullptr;
    // The manager's start deletes the lock keys, so it has to run before the digits are written
    // below, or they would be wiped.
    runner->Step(1);
    PlayerPrefs::SetInt("buttonlock1", 6);
    PlayerPrefs::SetInt("buttonlock2", 2);
    PlayerPrefs::SetInt("buttonlock3", 8);
    runner->Step(2);
    EXPECT_EQ(Log::Count(LogLevel::Error, "'greenMaterial'"), 2u) << "once per frame";
    EXPECT_TRUE(manager->closed());
    // The sequence stopped before it wrote the unlock key, so no button would grey out for a
    // half-finished unlock.
    EXPECT_FALSE(PlayerPrefs::HasKey("unlockbtnlock"));
    // Once the value is there, the next frame completes the sequence without the digits being
    // entered again.
    manager->greenMaterial = green;
    runner->Step(1);
    EXPECT_FALSE(manager->closed());
    EXPECT_TRUE(coins->activeSelf());
}

using Zone = CodeLockTest;

TEST_F(Zone, PlayerEnteringAndLeavingSwitchesTheCamerasEachTime) {
    MakeManager();
    GameObject* zone = Make("Zone");
    auto box = zone->AddComponent<BoxCollider>();
    // The zone spans -2 to 2 on each axis round the origin, so the walkers' starting place at z =
    // 30 is well outside.
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    codepuzzlecam* z = Add<codepuzzlecam>(zone);
    z->cam = Ref<GameObject>(puzzleCamera);
    z->camMain = Ref<GameObject>(camera);
    // The puzzle camera is made active, so it is hidden by hand to match a player who is outside.
    puzzleCamera->SetActive(false);

    auto walker = [&](const char* name, const char* tag) {
        GameObject* w = Make(name);
        w->SetTag(tag);
        w->transform()->SetPosition({0, 0, 30});
        w->AddComponent<BoxCollider>();
        auto rb = w->AddComponent<Rigidbody>();
        // Kinematic bodies take part in trigger events but are not pushed or pulled by physics, so
        // each walker stays where the test puts it.
        rb->SetIsKinematic(true);
        return w;
    };
    GameObject* cat = walker("Cat", "Untagged");
    GameObject* player = walker("Player", "Player");

    cat->transform()->SetPosition({0, 0, 0});
    runner->Step(2);
    EXPECT_TRUE(camera->activeSelf()) << "other tags change nothing";
    EXPECT_FALSE(puzzleCamera->activeSelf());

    // Two rounds, so that a zone working just once would fail.
    for (int round = 0; round < 2; ++round) {
        player->transform()->SetPosition({0, 0, 0});
        runner->Step(2);
        EXPECT_TRUE(puzzleCamera->activeSelf());
        EXPECT_FALSE(camera->activeSelf());
        player->transform()->SetPosition({0, 0, 30});
        runner->Step(2);
        EXPECT_FALSE(puzzleCamera->activeSelf());
        EXPECT_TRUE(camera->activeSelf());
    }

    // The unlock shows the main camera object even while the player is inside the zone.
    player->transform()->SetPosition({0, 0, 0});
    runner->Step(2);
    // Stops the test here if the main camera is still on, as the check after the unlock would then
    // prove nothing.
    ASSERT_FALSE(camera->activeSelf());
    // The digits are written directly. The manager's start ran many frames ago, so it does not
    // delete them again.
    PlayerPrefs::SetInt("buttonlock1", 6);
    PlayerPrefs::SetInt("buttonlock2", 2);
    PlayerPrefs::SetInt("buttonlock3", 8);
    runner->Step(1);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(puzzleCamera->activeSelf());
}

using LockScene = testsupport::EngineTest;

// The scene content: both camera objects tagged "MainCamera", so that a tap while the puzzle camera
// shows goes through the puzzle camera.
TEST_F(LockScene, TapsReachTheButtonsThroughWhicheverCameraShows) {
    // This fixture is the plain engine one, so the store and time scale that CodeLockTest would
    // prepare are set up by hand.
    Time::SetTimeScale(1);
    PlayerPrefs::Reload();
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(runner->Start(std::string(GAMES_TESTS_DIR) + "/data/adventure/codelock/CodeLock.json"));
    // Kept as a pointer because the object is inactive when it is checked later.
    GameObject* mainCam = GameObject::Find("Main Camera").Get();
    auto* b2 = GameObject::Find("Button2")->GetComponent<buttonLock2>().Get();
    auto tap = [&](const Vector3& world) {
        // The camera is asked for at each tap, so the same lambda aims through the main camera
        // first and the puzzle camera afterwards.
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        InputState::Get().QueueMouseMove(s.x, s.y);
        InputState::Get().QueueMouseButton(0, true);
        runner->Step(1);
        InputState::Get().QueueMouseButton(0, false);
        runner->Step(1);
    };
    // From the main camera the second button is 120 units away: out of reach.
    tap(b2->transform()->position());
    EXPECT_EQ(b2->M_text->text(), "1");

    // Moves the player to where the scene's camera zone switches the two cameras.
    GameObject::Find("Player")->transform()->SetPosition({0, 0, 100});
    runner->Step(2);
    EXPECT_FALSE(mainCam->activeSelf());
    ASSERT_TRUE(Camera::main());
    EXPECT_EQ(Camera::main()->gameObject()->name(), "Puzzle Camera");
    tap(b2->transform()->position());
    EXPECT_EQ(b2->M_text->text(), "2");
    EXPECT_EQ(PlayerPrefs::GetInt("buttonlock2"), 2);
    // The plain fixture does not remove the lock's keys, so the test does it itself.
    PlayerPrefs::DeleteAll();
}

}  // namespace
