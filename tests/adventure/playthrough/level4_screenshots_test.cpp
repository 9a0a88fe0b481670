// Offscreen pictures of scene 4, the drone lab, written into the build folder (screenshots/): each room
// from where the player sees it and each stage a player sees: the remote's lamps with a crate in range,
// the big door open onto the store, its crate and key card, the card slot, part 779 armed red, the door to the hall open, the plank sliding over
// the live pit, the far side with its parts, the second drone on its way and the window broken with its
// splinters on the floor. The run moves the player between viewpoints and speeds up the waits.
#include <sstream>

#include "adventure/playthrough/screenshot_fixture.h"

namespace {

using namespace screenshots;

const ColourTest kCrate = [](const Rgb& c) { return c.r > 80 && c.r > c.g && c.g > c.b && c.r > c.b + 40; };
const ColourTest kSteelPart = Near({84, 128, 174}, 40);
const ColourTest kRedPart = [](const Rgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; };
const ColourTest kGlass = [](const Rgb& c) { return c.b > 180 && c.g > c.r + 25 && c.b > c.r + 30; };
const ColourTest kPlank = [](const Rgb& c) { return c.r > 170 && c.g > 110 && c.b < 120 && c.r > c.b + 80; };
const ColourTest kLit = [](const Rgb& c) { return c.r > 200 && c.g > 180; };  // the yellow lamp or beacon

class Level4Shots : public Screenshots {
protected:
    std::string Shot(int frame, const std::string& name) {
        std::ostringstream s;
        s << "at " << frame << " screenshot " << dir << "/level4-" << name << ".png\n";
        return s.str();
    }
    static std::string Place(int frame, float x, float z) {
        std::ostringstream s;
        s << "at " << frame << " place Player " << x << " 0.95 " << z << "\n";
        return s.str();
    }
    static std::string At(int frame, const std::string& command) { return "at " + std::to_string(frame) + " " + command + "\n"; }
    Picture Pic(const std::string& name) { return Load("level4-" + name); }
    // A door's panel between two of its stripes (its middle is a stripe), seen from about 11 m.
    static Vector2 BetweenStripes(Vector2 p) { return {p.x, p.y + 35}; }
};

TEST_F(Level4Shots, EachRoomAndEachStageOfTheChainAsThePlayerSeesThem) {
    std::string script =
        Shot(30, "lab") + At(32, "tap-object Remote") +
        // Crate A: in range (looking down at it a little), its routine run, then the view back to the opened
        // big door.
        Place(40, -2.6f, 3.0f) + At(44, "look 0 -75") + Shot(60, "armed") + At(62, "look 0 75") + At(64, "timescale 4") +
        At(140, "timescale 1") +
        Place(142, 0, 3.0f) + Shot(150, "bigdoor") +
        // The store: crate B from its doorway, worked on, then part 779 red.
        Place(152, -1.0f, 8.8f) + At(154, "look 200 0") + Shot(160, "store") + Place(161, -1.2f, 13.2f) +
        At(162, "look -650 0") + Shot(166, "slot") + At(168, "look 450 0") + Place(169, 3.6f, 10.2f) + At(170, "timescale 4") + At(230, "timescale 1") + Place(232, -1.0f, 9.0f) +
        Shot(240, "part779") +
        // Part 779's unlock; the hall seen through the opened door.
        Place(242, -3.4f, 15.0f) + At(244, "timescale 4") + At(420, "timescale 1") + Place(422, 0, 18.0f) +
        Shot(430, "hall") +
        // Crate C, then the plank coming out of its recess over the pit.
        Place(432, -3.2f, 21.2f) + At(434, "timescale 4") + At(480, "timescale 1") + Place(482, 0, 24.0f) +
        Shot(560, "plank") +
        // Crate D, then the far side with part 428 armed.
        Place(562, 3.4f, 31.4f) + At(564, "timescale 4") + At(620, "timescale 1") + Place(622, -1.5f, 33.0f) +
        Shot(630, "far") +
        // Part 428, part 550: the second drone flies through the window.
        Place(632, -3.4f, 37.4f) + At(634, "timescale 4") + At(690, "timescale 1") + Place(692, 3.4f, 42.4f) +
        Place(694, 0, 41.0f) + Shot(790, "drone") + Place(800, 0, 44.0f) + Shot(900, "broken");
    const std::map<int, std::vector<std::string>> marks = {
        {30, {"Remote", "Crate A", "Sphere_1/Ball", "BigDoor (1)/Panel", "Drone100 (1)/Body/Hull"}},
        {60, {"Remote/SightLamp", "Remote/RangeLamp", "Crate A/Beacon"}},
        {150, {"BigDoor (1)/Panel", "Part779"}},
        {160, {"Crate B", "Card", "Card Stand"}},
        {166, {"CardSlot", "CardSlot Label"}},
        {240, {"Part779", "Door/Panel"}},
        {430, {"Window", "Part550", "Crate D"}},
        {560, {"MovingWood", "Live Pit/Glow"}},
        {630, {"Part428", "Window"}},
        {790, {"Drone100 (2)/Hull", "Window"}},
        {900, {"Window", "Exit/Pad"}},
    };
    if (!Run(4, script, 901, marks)) GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";

    Picture lab = Pic("lab");
    auto& p30 = points[30];
    EXPECT_TRUE(lab.Shows(p30["Remote"], kDark)) << "the remote on its table";
    EXPECT_TRUE(lab.Shows(p30["Crate A"], kCrate, 5)) << "crate A";
    EXPECT_TRUE(lab.Shows(p30["Sphere_1/Ball"], kCyan)) << "a sphere";
    EXPECT_TRUE(lab.Shows(BetweenStripes(p30["BigDoor (1)/Panel"]), kSteel)) << "the big door, shut";

    Picture armed = Pic("armed");
    auto& p60 = points[60];
    EXPECT_TRUE(armed.Shows(p60["Remote/RangeLamp"], kGreen)) << "the green lamp: a crate in range";
    EXPECT_FALSE(armed.Shows(p60["Remote/SightLamp"], kLit, 1)) << "the yellow one is off";
    EXPECT_TRUE(armed.Shows(p60["Crate A/Beacon"], kLit)) << "the crate's beacon";

    Picture open = Pic("bigdoor");
    auto& p150 = points[150];
    EXPECT_GT(p150["BigDoor (1)/Panel"].x, p30["BigDoor (1)/Panel"].x + 120) << "the panel slid aside";
    EXPECT_TRUE(open.Shows(p150["Part779"], kSteelPart, 4)) << "part 779 in the store, through the doorway";

    Picture store = Pic("store");
    EXPECT_TRUE(store.Shows(points[160]["Crate B"], kCrate, 5)) << "crate B, waiting";
    EXPECT_TRUE(store.Shows(points[160]["Card"], kYellow, 4)) << "the key card on its stand";
    EXPECT_TRUE(store.Shows(points[160]["Card Stand"], kLight, 4));

    Picture slot = Pic("slot");
    const Vector2 label = points[166]["CardSlot Label"];
    EXPECT_TRUE(slot.Shows(points[166]["CardSlot"], [](const Rgb& c) { return c.r > 110 && c.r > c.g + 25 && c.b < 70; }))
        << "the amber slot on the store's west wall";
    EXPECT_GT(slot.Count({label.x - 120, label.y - 20, 240, 40}, kLight), 300) << "its name above it";

    Picture armed779 = Pic("part779");
    auto& p240 = points[240];
    EXPECT_TRUE(armed779.Shows(p240["Part779"], kRedPart, 5)) << "part 779, armed";
    EXPECT_TRUE(armed779.Shows(BetweenStripes(p240["Door/Panel"]), kSteel)) << "the door to the hall, still shut";

    Picture hall = Pic("hall");
    auto& p430 = points[430];
    EXPECT_TRUE(hall.Shows(p430["Crate D"], kCrate, 4)) << "crate D across the pit";
    EXPECT_TRUE(hall.Shows(p430["Part550"], kSteelPart, 4)) << "part 550";
    EXPECT_TRUE(hall.Shows(p430["Window"], kGlass, 4)) << "the window pane at the end";

    Picture plank = Pic("plank");
    auto& p560 = points[560];
    EXPECT_TRUE(plank.Shows(p560["MovingWood"], kPlank, 6)) << "the plank, out of its recess";
    EXPECT_GT(plank.Count({0, 0, 540, 300}, [](const Rgb& c) { return c.r > 200 && c.g < 80; }), 500)
        << "the live floor below";

    Picture far = Pic("far");
    EXPECT_TRUE(far.Shows(points[630]["Part428"], kRedPart, 4)) << "part 428, armed";

    Picture drone = Pic("drone");
    auto& p790 = points[790];
    EXPECT_TRUE(drone.Shows(p790["Drone100 (2)/Hull"], kDark, 4)) << "the second drone, on its way";
    EXPECT_TRUE(drone.Shows(p790["Window"], kGlass, 4)) << "the pane still whole";

    Picture broken = Pic("broken");
    auto& p900 = points[900];
    EXPECT_FALSE(broken.Shows(p900["Window"], kGlass, 1)) << "no pane left";
    EXPECT_TRUE(broken.Shows(p900["Exit/Pad"], kGreen, 6)) << "the exit beyond the window";
    EXPECT_GT(broken.Count({0, 150, 540, 160}, [](const Rgb& c) { return c.b > 150 && c.b > c.r + 15 && c.g > 150; }), 1500)
        << "the splinters on the floor";
}

}  // namespace
