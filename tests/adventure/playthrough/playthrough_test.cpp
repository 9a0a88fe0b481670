// The adventure played from launch to the win panel by the executable itself: a headless run of the
// kept script (tests/data/adventure/playthrough.script) on the game's own scenes, the player turning,
// walking up to each item to tap it and carrying it into its receiver's zone, and the dumps it writes
// checked at each step; then scene 3, crossed on foot over the bridge that its USB stick raises, and the
// title after it.
#include "adventure/playthrough/playthrough_run.h"

namespace {

using namespace playthrough;

// The two dumps bracket the five-second mark at 60 frames a second: 299 / 60 = 4.98 is still the
// boot scene, 302 / 60 = 5.03 is already the title. The frame numbers are exact, so shifting the
// script's early timing fails here too.
TEST_F(Playthrough, TheBootOpensTheTitleAtFiveSecondsOfGameTimeAndNotBefore) {
    Dump boot = At("boot"), title = At("title");
    EXPECT_EQ(boot.frame(), 299) << "4.98 s in";
    EXPECT_EQ(boot.scene(), 0);
    EXPECT_EQ(boot.LogCount("Advertising: initialise"), 1);
    EXPECT_EQ(title.frame(), 302) << "5.03 s in";
    EXPECT_EQ(title.scene(), 1);
}

TEST_F(Playthrough, TheTitlesButtonsAreBoundToStartScene) {
    Dump title = At("title");
    const std::pair<const char*, const char*> buttons[] = {{"PlayButton", "Play"}, {"RateButton", "RateUs"}, {"MoreButton", "MoreGame"}};
    for (const auto& [button, method] : buttons) {
        const Json& onClick = title.Component(button, "Button")["fields"]["onClick"];
        // The StartScene binding is looked for anywhere in the list because it need not come
        // first: scenes_test.cpp wants each button's first binding to be its click sound. A
        // binding that lacks a key reads as "" and does not match.
        bool bound = std::any_of(onClick.begin(), onClick.end(), [&](const Json& b) {
            return b.value("component", "") == "StartScene" && b.value("method", "") == method;
        });
        EXPECT_TRUE(bound) << button << " → StartScene." << method << ": " << onClick.dump();
    }
}

TEST_F(Playthrough, PlayLoadsSceneTwoAndThenAsksForAnInterstitial) {
    Dump title = At("title"), level = At("level2");
    EXPECT_EQ(title.LogCount("Advertising: show interstitial"), 0);
    EXPECT_EQ(level.scene(), 2);
    EXPECT_EQ(level.LogCount("Advertising: show interstitial"), 1);
    EXPECT_FLOAT_EQ(level.timeScale(), 1.0f);
}

TEST_F(Playthrough, TheRemoteTheUsbStickAndTheHammerAreCarriedAtOnce) {
    Dump d = At("carry");
    for (const char* name : {"Remote", "Usb Stick", "Hammer"}) EXPECT_EQ(d.LogCount(name), 1) << name;
    EXPECT_TRUE(EndsWith(d.Path("Remote"), "Main Camera/HoldPoint/Remote")) << d.Path("Remote");
    EXPECT_TRUE(d.Enabled("Remote", "MeshRenderer")) << "the remote stays visible in the hands";
    EXPECT_FALSE(d.Enabled("Remote", "BoxCollider"));
    for (const char* name : {"Usb Stick", "Hammer"}) {
        EXPECT_TRUE(EndsWith(d.Path(name), std::string("Main Camera/Pocket/") + name)) << d.Path(name);
        EXPECT_FALSE(d.Enabled(name, "MeshRenderer")) << name << " is hidden while carried";
        // The index picks among an object's BoxColliders in dump order: the first stays on while
        // the item is carried and the second goes off.
        EXPECT_TRUE(d.Enabled(name, "BoxCollider", 0)) << name;
        EXPECT_FALSE(d.Enabled(name, "BoxCollider", 1)) << name;
    }
    // Taking the remote woke the drone and the spheres.
    EXPECT_TRUE(d.Enabled("Drone100 (1)", "Animator"));
    EXPECT_TRUE(d.Enabled("Drone100 (1)", "AudioSource"));
    EXPECT_TRUE(d.Enabled("Sphere_1", "AutoRotate"));
    EXPECT_TRUE(d.Enabled("Sphere_2", "AutoRotate"));
}

TEST_F(Playthrough, PauseStopsTheGameAndResumeStartsItAgain) {
    Dump paused = At("paused"), resumed = At("resumed");
    EXPECT_FLOAT_EQ(paused.timeScale(), 0.0f);
    EXPECT_TRUE(paused.ActiveSelf("PasuePanel"));
    EXPECT_FLOAT_EQ(resumed.timeScale(), 1.0f);
    EXPECT_FALSE(resumed.ActiveSelf("PasuePanel"));
    // The log runs on from launch, so this total includes the request made when Play loaded the
    // level: 1 + 1 + 1 = 3. One more pause in the script before this dump would change it.
    EXPECT_EQ(resumed.LogCount("Advertising: show interstitial"), 3) << "play, pause, resume";
}

TEST_F(Playthrough, TheUsbStickCarriedUpToThePcSwitchesItOn) {
    Dump before = At("carry"), d = At("pc");
    EXPECT_GT(d.At("Player")["position"][2].get<float>(), 4.0f) << "walked up to the desk";
    EXPECT_FALSE(before.ActiveSelf("PC/ScreenOn"));
    EXPECT_TRUE(d.ActiveSelf("PC/ScreenOn")) << "child 0";
    EXPECT_TRUE(d.ActiveSelf("PC/Lamp")) << "child 1";
    EXPECT_FALSE(d.ActiveSelf("Usb Stick")) << "the stick is taken in";
    // A path without a slash means that the object has no parent, so the stick no longer hangs
    // under Pocket.
    EXPECT_EQ(d.Path("Usb Stick"), "Usb Stick") << "released from the hands";
}

TEST_F(Playthrough, TheHammerBreaksThePlanksAndStaysHidden) {
    Dump before = At("carry"), d = At("planks"), later = At("hint");
    EXPECT_TRUE(before.Enabled("Planks", "BoxCollider", 0));
    EXPECT_FALSE(d.Enabled("Planks", "BoxCollider", 0)) << "the doorway is open";
    for (const char* plank : {"Planks/Plank 1", "Planks/Plank 2"}) {
        // The fallback for a missing field is the opposite of what is expected, true here and
        // false after the break, so a dump that lacks the field fails both checks.
        EXPECT_FALSE(before.Component(plank, "Rigidbody")["fields"].value("useGravity", true)) << plank;
        EXPECT_TRUE(d.Component(plank, "Rigidbody")["fields"].value("useGravity", false)) << plank;
        EXPECT_LT(later.Y(plank), before.Y(plank) - 0.3f) << plank << " fell";
    }
    EXPECT_EQ(d.Path("Hammer"), "Hammer") << "released from the hands";
    EXPECT_TRUE(later.ActiveSelf("Hammer")) << "the hammer stays active";
    EXPECT_LT(later.Y("Hammer"), d.Y("Hammer") - 2.0f) << "and keeps falling, released with gravity on";
    EXPECT_FALSE(later.Enabled("Hammer", "MeshRenderer")) << "and hidden";
    EXPECT_FALSE(later.Enabled("Hammer", "BoxCollider", 1));
}

TEST_F(Playthrough, ASecondEggIsRefusedWhileOneIsHeld) {
    Dump d = At("egg-full");
    EXPECT_EQ(d.LogCount("fullOfEggs"), 1);
    // This shows that the tap reached the second egg. Without it, a tap that missed would also
    // leave Egg 2 where it was.
    EXPECT_EQ(d.LogCount("Egg 2"), 1) << "the dispatch still logs the egg";
    EXPECT_TRUE(EndsWith(d.Path("Egg 1"), "Pocket/Egg 1"));
    EXPECT_EQ(d.Path("Egg 2"), "Egg 2") << "not taken";
}

TEST_F(Playthrough, SixEggsBringOutTheKeyCardOnce) {
    Dump before = At("egg-full"), d = At("eggs");
    EXPECT_FALSE(before.ActiveSelf("KeyCard/Card"));
    // Both are totals since launch, one "teeest" for each of the six eggs and a single "compleet",
    // so an egg handled twice would raise the first to 7.
    EXPECT_EQ(d.LogCount("teeest"), 6);
    EXPECT_EQ(d.LogCount("compleet"), 1);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(d.ActiveSelf("Egg " + std::to_string(i))) << "egg " << i << " delivered";
    EXPECT_TRUE(d.ActiveSelf("KeyCard/Card"));
    EXPECT_FALSE(d.Enabled("Nest", "BoxCollider")) << "the nest is done";
}

TEST_F(Playthrough, TheKeyCardTurnsItsSlotGreenAndPart779RedAsTheDronesNextBox) {
    Dump before = At("eggs"), d = At("card");
    EXPECT_EQ(d.LogCount("Card"), 1);
    const Json& own = d.Component("CardSlot", "MeshRenderer")["fields"]["materials"][0];
    // An entry in materials is an object when the renderer holds its own copy and a path string
    // when it uses a shared one, as Part779 does below. The assert ends the test here because
    // looking up "color" in a string would throw.
    ASSERT_TRUE(own.is_object()) << "the slot's own copy of its material: " << own.dump();
    EXPECT_EQ(own["color"], Json::array({0.0, 1.0, 0.0, 1.0})) << own.dump();
    EXPECT_EQ(own["emission"], Json::array({0.0, 1.0, 0.0, 1.0})) << own.dump();
    EXPECT_EQ(before.At("Part779")["tag"], "Untagged");
    EXPECT_EQ(d.At("Part779")["tag"], "Box2");
    EXPECT_EQ(d.At("Part779")["layer"], 9);
    EXPECT_EQ(d.Component("Part779", "MeshRenderer")["fields"]["materials"][0], "Materials/Red");
    EXPECT_FALSE(d.ActiveSelf("Card")) << "the card is taken in";
}

TEST_F(Playthrough, TheSecondCardOpensTheBigDoor) {
    Dump d = At("card2"), open = At("door");
    EXPECT_EQ(d.LogCount("Card2"), 1);
    EXPECT_EQ(d.LogCount("open"), 1);
    EXPECT_EQ(d.Component("DoorSlot", "MeshRenderer")["fields"]["materials"][0], "Materials/Red");
    EXPECT_FALSE(d.ActiveSelf("Card2"));
    // The two dumps catch the slide at both ends: x is still under 0.5 when the card is accepted
    // and past 3.0 later, so a door that jumped open at once would fail the first check.
    EXPECT_LT(d.X("BigDoor (2)/Panel"), 0.5f) << "just starting to slide";
    EXPECT_GT(open.X("BigDoor (2)/Panel"), 3.0f) << "slid aside";
}

// With a video ready the button gives way to the hint. The other case, where the button stays and
// RewardedVideoPanel opens instead, is tested in scenes_test.cpp.
TEST_F(Playthrough, TheHintIsShownWithAVideoReady) {
    Dump d = At("hint");
    EXPECT_TRUE(d.ActiveSelf("Hint"));
    EXPECT_FALSE(d.ActiveSelf("Hint_btn"));
    EXPECT_FALSE(d.ActiveSelf("RewardedVideoPanel"));
}

TEST_F(Playthrough, TheKickAtTheDoorAndTheFinishShowTheWinPanelAtTimeScaleZero) {
    Dump kick = At("kick"), win = At("win");
    EXPECT_TRUE(kick.ActiveSelf("Player/Main Camera/Foot")) << "the player's animator plays \"kick\"";
    EXPECT_FLOAT_EQ(kick.timeScale(), 1.0f);
    EXPECT_TRUE(win.ActiveSelf("Winpanel"));
    EXPECT_FALSE(win.ActiveSelf("Gameoverpanel"));
    EXPECT_FLOAT_EQ(win.timeScale(), 0.0f);
    // Every item was taken: the remote is still in the hands, the rest were delivered.
    EXPECT_TRUE(EndsWith(win.Path("Remote"), "HoldPoint/Remote"));
    for (const char* name : {"Usb Stick", "Egg 1", "Egg 6", "Card2"}) EXPECT_FALSE(win.ActiveSelf(name)) << name;
    EXPECT_FALSE(win.ActiveSelf("Card"));
}

TEST_F(Playthrough, NextLoadsSceneThreeRunningWithoutAnAdvert) {
    Dump win = At("win"), next = At("next");
    EXPECT_EQ(next.scene(), 3);
    EXPECT_FLOAT_EQ(next.timeScale(), 1.0f);
    EXPECT_EQ(next.LogCount("Advertising: show interstitial"), win.LogCount("Advertising: show interstitial"));
    EXPECT_TRUE(next.Find("Player")) << "scene 3 has its player";
    // Errors covers the log from launch, so this also checks everything played before scene 3.
    // front() is evaluated only when the check fails, which is when the list is not empty.
    EXPECT_TRUE(next.Errors().empty()) << next.Errors().front();
}

TEST_F(Playthrough, SceneThreesBridgeCarriesThePlayerOverTheLivePitToItsExit) {
    Dump before = At("next"), bridge = At("bridge"), win = At("level3-win");
    EXPECT_FALSE(before.ActiveSelf("PC/Bridge"));
    EXPECT_TRUE(bridge.ActiveSelf("PC/Bridge")) << "the USB stick raised it";
    EXPECT_FALSE(bridge.ActiveSelf("Usb Stick"));
    // Without the bridge a walking player must stay short of z = 8.5 (see scenes_test.cpp), so 10
    // lies beyond the pit.
    EXPECT_GT(win.At("Player")["position"][2].get<float>(), 10.0f) << "walked across";
    EXPECT_TRUE(win.ActiveSelf("Winpanel"));
    EXPECT_FALSE(win.ActiveSelf("Gameoverpanel")) << "the bridge kept the player off the live floor";
    EXPECT_FLOAT_EQ(win.timeScale(), 0.0f);
    EXPECT_TRUE(win.Errors().empty()) << win.Errors().front();
}

TEST_F(Playthrough, NextAfterTheLastPlaySceneGoesToTheTitle) {
    Dump d = At("last-next");
    // From the end of the build list, index 6, Next goes to index 1 and so skips the boot scene.
    // The win panel had stopped time at 0, so the time scale of 1 below shows that it was set
    // going again.
    EXPECT_EQ(d.scene(), 1);
    EXPECT_TRUE(d.Find("PlayButton"));
    EXPECT_FLOAT_EQ(d.timeScale(), 1.0f) << "the title runs: its items turn";
}

}  // namespace
