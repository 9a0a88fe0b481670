// Offscreen pictures of the game's own title and scene 2, written into the build folder
// (screenshots/), and checked where the things a player must recognise are: the title's buttons and
// turning items; scene 2's items and receivers from the player's view, the remote in the hand, and the
// pause panel over the stopped game.
#include "adventure/playthrough/screenshot_fixture.h"

namespace {

using namespace screenshots;

TEST_F(Screenshots, TheTitleShowsItsNameItsThreeButtonsAndTheItemsToCarry) {
    std::string script = "at 40 screenshot " + dir + "/title.png\n";
    if (!Run(1, script, 41, {{40, {"Egg", "Usb", "KeyCard"}}}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    Picture pic = Load("title");
    EXPECT_TRUE(pic.Shows({5, 5}, Near({22, 33, 58}))) << "the background";
    EXPECT_GT(pic.Count(RectOf("GameTitle"), kLight), 1500) << "the white letters of the name";
    EXPECT_TRUE(pic.Shows(Inside(RectOf("PlayButton"), 0.05f, 0.5f), Near({39, 174, 96})));
    EXPECT_TRUE(pic.Shows(Inside(RectOf("RateButton"), 0.05f, 0.5f), Near({46, 134, 222})));
    EXPECT_TRUE(pic.Shows(Inside(RectOf("MoreButton"), 0.05f, 0.5f), Near({91, 107, 134})));
    EXPECT_GT(pic.Count(RectOf("PlayButton"), kLight), 200) << "the caption";
    auto& at = points[40];
    EXPECT_TRUE(pic.Shows(at["Egg"], kLight, 6)) << "the egg";
    EXPECT_TRUE(pic.Shows(at["Usb"], kBlue, 6)) << "the USB stick";
    EXPECT_TRUE(pic.Shows(at["KeyCard"], kYellow, 8)) << "the key card";
}

TEST_F(Screenshots, SceneTwoShowsItsItemsAndReceiversThenTheRemoteInHandAndThePausePanel) {
    std::ostringstream script;
    script << "at 40 screenshot " << dir << "/level2.png\n"
           << "at 42 tap-object Remote\n"
           << "at 80 screenshot " << dir << "/level2-remote.png\n"
           << "at 82 tap-object PauseButton\n"
           << "at 120 screenshot " << dir << "/level2-paused.png\n";
    const std::vector<std::string> things = {
        "Remote", "Usb Stick", "Hammer", "Egg 1", "Egg 2", "Egg 4", "PC/Monitor", "Nest/NestGlow", "KeyCard/Stand",
        "CardSlot", "Part779", "Sphere_1/Ball", "BigDoor (2)/Panel"};
    if (!Run(2, script.str(), 121, {{40, things}, {80, {"Remote"}}}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";

    Picture view = Load("level2");
    auto& at = points[40];
    EXPECT_TRUE(view.Shows(at["Remote"], kDark)) << "the remote control on its table";
    EXPECT_TRUE(view.Shows(at["Usb Stick"], kBlue)) << "the USB stick";
    EXPECT_TRUE(view.Shows(at["Hammer"], kOrange)) << "the hammer on its crate";
    for (const char* egg : {"Egg 1", "Egg 2", "Egg 4"}) EXPECT_TRUE(view.Shows(at[egg], kLight)) << egg;
    EXPECT_TRUE(view.Shows(at["PC/Monitor"], kDark)) << "the PC's screen, off";
    EXPECT_TRUE(view.Shows(at["Nest/NestGlow"], kYellow, 4)) << "the nest";
    EXPECT_TRUE(view.Shows(at["KeyCard/Stand"], kLight)) << "the key card's stand";
    EXPECT_TRUE(view.Shows(at["CardSlot"], kYellow)) << "the card slot";
    EXPECT_TRUE(view.Shows(at["Part779"], kSteel)) << "the drone's box";
    EXPECT_TRUE(view.Shows(at["Sphere_1/Ball"], kCyan)) << "a sphere";
    EXPECT_TRUE(view.Shows(at["BigDoor (2)/Panel"], kSteel)) << "the big door";
    EXPECT_TRUE(view.Shows(Inside(RectOf("Hint_btn"), 0.1f, 0.5f), Near({224, 165, 38}))) << "the hint button";

    Picture carry = Load("level2-remote");
    Vector2 hand = points[80]["Remote"];
    EXPECT_GT(hand.y, 0) << "in the lower part of the view";
    EXPECT_LT(hand.y, 480);
    EXPECT_TRUE(carry.Shows(hand, kDark, 6)) << "the remote in the hand";
    EXPECT_FALSE(carry.Shows(at["Remote"], kDark, 1)) << "no longer on its table";

    Picture paused = Load("level2-paused");
    ScreenRect panel = RectOf("PasuePanel/Panel");
    EXPECT_TRUE(paused.Shows(Inside(panel, 0.03f, 0.5f), Near({38, 50, 74}))) << "the panel's box";
    EXPECT_TRUE(paused.Shows(Inside(RectOf("PauseResume"), 0.05f, 0.5f), Near({46, 134, 222}))) << "resume";
    EXPECT_GT(paused.Count(RectOf("PauseResume"), kLight), 150) << "its caption";
    EXPECT_TRUE(paused.Shows(Inside(RectOf("PauseRestart"), 0.05f, 0.5f), Near({91, 107, 134}))) << "restart";
    EXPECT_TRUE(paused.Shows(Inside(RectOf("PauseHome"), 0.05f, 0.5f), Near({91, 107, 134}))) << "home";
    EXPECT_FALSE(paused.Shows(at["Usb Stick"], kBlue, 0)) << "the scene is dimmed behind the panel";
    EXPECT_FALSE(paused.Shows(at["Egg 2"], kLight, 0)) << "the scene is dimmed behind the panel";
}

}  // namespace
