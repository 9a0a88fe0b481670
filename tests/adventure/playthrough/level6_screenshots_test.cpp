// Offscreen pictures of the lab annex (scene 6) from the player's view, written into the build folder
// (screenshots/): the entry with the pit, the pad, the press and the gate ahead, the sign once lit, the
// press over its anvil beside the gate, and the zero-gravity room with the hatch high on its wall while
// the player floats up; and the title's advertising-id screen over stored ids.
#include <fstream>

#include "adventure/playthrough/screenshot_fixture.h"
#include "platform/storage/prefs.h"

namespace {

using namespace screenshots;

// The green margin is strict: (170, 90, 200) passes, but (150, 90, 200) fails because 90 + 60 is
// not below 150.
const ColourTest kViolet = [](const Rgb& c) { return c.r > 140 && c.b > 180 && c.g + 60 < c.r; };
const ColourTest kRed = [](const Rgb& c) { return c.r > 170 && c.g < 90 && c.b < 90; };
const ColourTest kSignBlue = [](const Rgb& c) { return c.b > 150 && c.b > c.r + 90 && c.g > 70; };

// The annex's own script (the playthrough's part, from the scene's start) without its dumps.
std::string AnnexScript() {
    // Drops each line with " dump " in it, spaces included, and keeps the others in their order.
    // If the file can't be read the result is empty; the failure is recorded, but the caller still
    // goes on with its own screenshot lines.
    std::ifstream in(GAMES_TESTS_DIR "/data/adventure/level6.script");
    std::string line, out;
    while (std::getline(in, line))
        if (line.find(" dump ") == std::string::npos) out += line + "\n";
    EXPECT_FALSE(out.empty());
    return out;
}

TEST_F(Screenshots, TheAnnexShowsThePitThePadThePressAndTheGateThenTheSignOnceLit) {
    // The frames 10, 90 and 331 stand here, in the map given to Run and in the points lookups
    // below. Change them together, or the points will belong to a different moment than the
    // picture. The count of 332 is one past the last.
    std::string script = AnnexScript() + "at 10 screenshot " + dir + "/level6-entry.png\n" + "at 90 screenshot " + dir +
                         "/level6-sign.png\n" + "at 331 screenshot " + dir + "/level6-press.png\n";
    const std::vector<std::string> ahead = {"Pad/Disc", "Gate", "Press/Ram", "Far Disc"};
    if (!Run(6, script, 332, {{10, ahead}, {90, {"Info Sign/Board", "Info Sign/Text", "Gate"}},
                              {331, {"Press/Ram", "Press/Frame/Base", "Gate", "Press/Frame/Pillar West"}}}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";

    Picture entry = Load("level6-entry");
    auto& e = points[10];
    EXPECT_TRUE(entry.Shows(e["Pad/Disc"], kViolet, 6)) << "the pad on the near side";
    EXPECT_TRUE(entry.Shows(e["Far Disc"], kViolet, 3)) << "where it carries the player, over the pit";
    EXPECT_TRUE(entry.Shows(e["Gate"], kOrange, 4)) << "the gate, down, at the end of the hall";
    EXPECT_TRUE(entry.Shows(e["Press/Ram"], kRed, 3)) << "the press's ram";
    // The band covers the full width from y 300 to 700. The count must be exactly zero, so a
    // single pixel of sign blue from anything else in the hall would fail this.
    EXPECT_EQ(entry.Count({0, 300, 540, 400}, kSignBlue), 0) << "no sign before the player walks in";

    Picture sign = Load("level6-sign");
    auto& s = points[90];
    EXPECT_TRUE(sign.Shows(s["Info Sign/Board"], kSignBlue, 4)) << "the lit sign";
    // The board's words: light pixels around its middle, where the board alone would have none.
    ScreenRect words{s["Info Sign/Board"].x - 100, s["Info Sign/Board"].y - 50, 200, 100};
    // The rectangle holds 200 * 100 = 20000 pixels, so thin lettering that lights under one
    // percent of it is enough.
    EXPECT_GT(sign.Count(words, kLight), 150) << "its text";
    // y grows upward, so the larger value is the higher object.
    EXPECT_GT(s["Info Sign/Board"].y, s["Gate"].y) << "hung above the way on, the gate still in view below it";

    Picture press = Load("level6-press");
    auto& p = points[331];
    EXPECT_TRUE(press.Shows(p["Press/Ram"], kRed, 4)) << "the ram, down on the anvil";
    EXPECT_TRUE(press.Shows(p["Press/Frame/Pillar West"], kDark, 6)) << "the press's frame";
    EXPECT_TRUE(press.Shows(p["Gate"], kOrange, 4)) << "the gate beside it";
    EXPECT_LT(p["Press/Ram"].x, p["Gate"].x) << "the press on the left of the way";
}

TEST_F(Screenshots, TheZeroGravityRoomShowsTheHatchHighOnItsWallAsThePlayerFloatsUp) {
    // The player is put inside the room (the gate's timing is the playthrough's business), looks up a little
    // and holds Space.
    std::ostringstream script;
    // The player is placed first, then turned, then starts to rise. No key-up follows, so Space
    // stays held through both pictures, and the frames 40 and 100 catch two heights of one climb.
    script << "at 10 place Player 0 0.95 27.5\n"
           << "at 14 look 0 75\n"
           << "at 16 key-down Space\n"
           << "at 40 screenshot " << dir << "/level6-float-low.png\n"
           << "at 100 screenshot " << dir << "/level6-float-high.png\n";
    const std::vector<std::string> things = {"Walls/Hatch Sill", "Walls/Hatch Lintel", "Hatch Label", "ZG Label",
                                             "Floating Crate 3/Box"};
    if (!Run(6, script.str(), 101, {{40, things}, {100, things}}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";

    Picture low = Load("level6-float-low"), high = Load("level6-float-high");
    auto &a = points[40], &b = points[100];
    for (auto* at : {&a, &b}) {
        // Comparing addresses pairs each set of points with the picture of its own frame. The view
        // moves between the two, so the points of one don't fit the other.
        const Picture& pic = at == &a ? low : high;
        EXPECT_TRUE(pic.Shows((*at)["Walls/Hatch Sill"], kGreen, 4)) << "the hatch's glowing sill";
        EXPECT_TRUE(pic.Shows((*at)["Walls/Hatch Lintel"], kGreen, 4)) << "and its lintel";
    }
    EXPECT_TRUE(high.Shows(b["Floating Crate 3/Box"], kBlue, 6)) << "a crate floating high in the room";
    // Rising, the player sees the hatch come down the view.
    EXPECT_LT(b["Walls/Hatch Sill"].y, a["Walls/Hatch Sill"].y - 60);
    // Centred on the label, 220 by 70: a label at (300, 500) gives x 190 to 410 and y 465 to 535.
    // The count below asks for more than 100 of those 15400 pixels.
    ScreenRect instructions{b["ZG Label"].x - 110, b["ZG Label"].y - 35, 220, 70};
    EXPECT_GT(high.Count(instructions, [](const Rgb& c) { return c.b > 200 && c.g > 150 && c.r > 100; }), 100)
        << "the words on the far wall";
}

TEST_F(Screenshots, TheTitlesAdvertisingIdScreenShowsEachCaptionAndTheStoredValues) {
    // Stored before Run, so the values are there when the title scene starts. Three keys are set,
    // and three rows are expected to show a value below; storing another key may fill a row that
    // is checked as empty.
    PlayerPrefs::SetString("admobinter", "ca-app-pub-3940256099942544/1033173712");
    PlayerPrefs::SetString("ironId", "1a2b3c4d5");
    PlayerPrefs::SetString("version", "v1.4.2");
    // The first picture is taken before the tap, with the screen still closed. The second waits 15
    // frames after the tap.
    std::string script = "at 20 screenshot " + dir + "/title-adids-button.png\n"
                         "at 30 tap-object AdIdsButton\n"
                         "at 45 screenshot " + dir + "/title-adids.png\n";
    // No object points are asked for: this test finds its places through RectOf, by the element's
    // path.
    if (!Run(1, script, 46, {}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";

    Picture title = Load("title-adids-button");
    ScreenRect corner = RectOf("AdIdsButton");
    // Sampled off the middle, so that the light letters of the caption don't stand in for the
    // button's own colour.
    EXPECT_TRUE(title.Shows(Inside(corner, 0.05f, 0.5f), Near({58, 70, 96}))) << "the corner button";
    EXPECT_GT(title.Count(corner, kLight), 60) << "its caption";
    // y plus height is the title's upper edge, as y grows upward. A title at y 700 and 80 high
    // needs the button to start above 780.
    EXPECT_GT(corner.y, RectOf("GameTitle").y + RectOf("GameTitle").height) << "above the name, clear of it";

    Picture screen = Load("title-adids");
    ScreenRect box = RectOf("AdIdsPanel/Box");
    EXPECT_TRUE(screen.Shows(Inside(box, 0.02f, 0.5f), Near({38, 50, 74}))) << "the screen's box";
    EXPECT_GT(screen.Count(RectOf("AdIdsPanel/Box/Heading"), kYellow), 200) << "its heading";
    // Rows are numbered from 1, so caption(3) looks up "AdIdsPanel/Box/Row 3/Caption".
    auto caption = [](int row) { return RectOf("AdIdsPanel/Box/Row " + std::to_string(row) + "/Caption"); };
    auto value = [](int row) { return RectOf("AdIdsPanel/Box/Row " + std::to_string(row) + "/Value"); };
    // The upper limit on blue separates captions from near-white text: (150, 160, 180) passes,
    // (240, 240, 240) does not. Green is left unchecked.
    const ColourTest grey = [](const Rgb& c) { return c.r > 110 && c.b > 130 && c.b < 220; };
    for (int row = 1; row <= 15; ++row) EXPECT_GT(screen.Count(caption(row), grey), 40) << "caption of row " << row;
    for (int row : {1, 11, 15}) EXPECT_GT(screen.Count(value(row), kLight), 40) << "the stored value of row " << row;
    // Zero is exact here, so neither the box behind an empty row nor text spilling over from a
    // neighbour may reach kLight.
    for (int row : {2, 8, 14}) EXPECT_EQ(screen.Count(value(row), kLight), 0) << "row " << row << " has no value stored";
    EXPECT_TRUE(screen.Shows(Inside(RectOf("AdIdsBack"), 0.05f, 0.5f), Near({46, 134, 222}))) << "the back button";
    // Looks for the play button's colour at a spot within its own rectangle; finding it would mean
    // the button shows through the screen.
    EXPECT_FALSE(screen.Shows(Inside(RectOf("PlayButton"), 0.05f, 0.5f), Near({39, 174, 96}), 0))
        << "the title's buttons are covered";
}

}  // namespace
