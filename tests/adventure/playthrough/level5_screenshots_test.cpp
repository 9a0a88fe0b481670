// Offscreen pictures of scene 5, the vault, played as the playthrough plays it
// (tests/data/adventure/level5-shots.script, written by tools/scenegen with SHOTS for the picture folder):
// the hall with the water, the guard, the lock and the gate; the clue by the entrance; the guard close in
// its chase; the lock through the puzzle camera; the lock solved; the vault behind the sunken gate.
#include <fstream>
#include <regex>

#include "adventure/playthrough/screenshot_fixture.h"

namespace {

using namespace screenshots;

// Each colour test is a set of thresholds on one pixel, kept loose because shading shifts the
// drawn colours. For water, blue must lead red by more than 40 and green must lead it by more than
// 30, so (60, 110, 160) passes, while (95, 140, 190) fails on the red limit alone.
const ColourTest kWater = [](const Rgb& c) { return c.b > c.r + 40 && c.g > c.r + 30 && c.r < 90; };
const ColourTest kViolet = [](const Rgb& c) { return c.r > 90 && c.b > 140 && c.g < c.r - 30; };
// This range overlaps kViolet: (120, 60, 150) passes both. A match therefore tells the guard from
// the scenery only at a point or in a view where nothing violet is expected.
const ColourTest kGuard = [](const Rgb& c) { return c.r > 40 && c.b > 45 && c.g < c.r - 20 && c.r < 170; };
// The clue's orange frame, in the wall's shade.
const ColourTest kDimOrange = [](const Rgb& c) { return c.r > 120 && c.r > c.b + 80 && c.g < c.r - 40; };
const ColourTest kMark = [](const Rgb& c) { return c.r > 140 && c.g > 140 && c.b > 140; };
// Only neighbouring channels are compared, so red and blue may lie up to 22 apart: (100, 111, 122)
// still counts as grey. The limits on red keep out near-black and white.
const ColourTest kGrey = [](const Rgb& c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 80 && c.r < 160; };

class VaultPictures : public Screenshots {
protected:
    // The kept script with this folder for SHOTS, and the frame of each picture by its name.
    std::string Script() {
        // A file that can't be opened leaves the text empty. The check below only records that
        // failure and goes on, so it is the caller's count of frames that stops the test.
        std::ifstream in(GAMES_TESTS_DIR "/data/adventure/level5-shots.script");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_FALSE(text.empty());
        // Matched against the text before SHOTS/ is replaced, since the pattern needs that word.
        // "at 120 screenshot SHOTS/level5-hall.png" gives frames["level5-hall"] = 120. The name
        // may hold only lower-case letters after "level5-"; a picture with a digit or a second
        // dash there would get no entry.
        std::regex shot(R"(at (\d+) screenshot SHOTS/(level5-[a-z]+)\.png)");
        for (std::sregex_iterator it(text.begin(), text.end(), shot), end; it != end; ++it)
            frames[(*it)[2]] = std::stoi((*it)[1]);
        return std::regex_replace(text, std::regex("SHOTS/"), dir + "/");
    }
    // Empty until Script() has run. Looking up an unknown name with [] adds it as frame 0 instead
    // of failing.
    std::map<std::string, int> frames;
};

TEST_F(VaultPictures, EachRoomTheClueTheChaseAndTheLockShowWhatThePlayerMustSee) {
    std::string script = Script();
    // Fatal on purpose: with a picture missing, the lookups below would quietly ask for frame 0. A
    // picture added to the script needs this count raised too.
    ASSERT_EQ(frames.size(), 6u);
    const int last = frames["level5-vault"];
    // Frame number to the objects whose screen points are wanted there. The checks below read them
    // back from points by the same frame and the same path, so a path must be spelled alike in
    // both places.
    std::map<int, std::vector<std::string>> marks = {
        {frames["level5-hall"], {"Guard/Rig/Torso", "VaultGate/Panel", "LockButton1", "LockButton3", "Water/Water 3-1"}},
        {frames["level5-clue"], {"Tally/Plaque 1/Mark 1", "Tally/Plaque 2/Mark 3", "Tally/Plaque 3/Mark 1"}},
        {frames["level5-chase"], {"Guard/Rig/Torso", "Guard/Rig/Head/Eye L"}},
        {frames["level5-puzzle"], {"LockButton1", "LockButton2", "LockButton3", "CodeLock/Lamp"}},
        {frames["level5-solved"], {"LockButton1", "LockButton2", "LockButton3", "CodeLock/Lamp"}},
        {last, {"Coins/Coin 1", "Exit/Pad"}}};
    // The frame count is one past the vault's picture, so that picture has to stay the last one in
    // the script.
    if (!Run(5, script, last + 1, marks)) GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";

    Picture hall = Load("level5-hall");
    auto& h = points[frames["level5-hall"]];
    EXPECT_TRUE(hall.Shows(h["Water/Water 3-1"], kWater)) << "the water";
    EXPECT_TRUE(hall.Shows(h["Guard/Rig/Torso"], kGuard, 4)) << "the guard";
    EXPECT_TRUE(hall.Shows(h["VaultGate/Panel"], kSteel)) << "the gate";
    EXPECT_TRUE(hall.Shows(h["LockButton1"], kOrange, 2)) << "the lock, far off";
    EXPECT_TRUE(hall.Shows(h["LockButton3"], kViolet, 2));

    Picture clue = Load("level5-clue");
    auto& c = points[frames["level5-clue"]];
    // Goes through the points recorded for this frame, so a mark added to the list above is
    // checked here too. The limits keep 10 pixels free on either side of the 540-pixel width.
    for (const auto& [mark, p] : c) {
        EXPECT_GT(p.x, 10) << mark << " is in the view";
        EXPECT_LT(p.x, 530) << mark;
        EXPECT_TRUE(clue.Shows(p, kMark, 2)) << mark;
    }
    // Full width and 160 high, centred on the first mark's height: a mark at y 500 gives 420 to
    // 580. All three plaques are counted in this one band, so each frame is told apart by colour,
    // not by place.
    ScreenRect band{0, c["Tally/Plaque 1/Mark 1"].y - 80, 540, 160};
    EXPECT_GT(clue.Count(band, kViolet), 400) << "the first frame";
    EXPECT_GT(clue.Count(band, kDimOrange), 400) << "the second";
    EXPECT_GT(clue.Count(band, kCyan), 300) << "the third";

    Picture chase = Load("level5-chase");
    auto& ch = points[frames["level5-chase"]];
    EXPECT_TRUE(chase.Shows(ch["Guard/Rig/Torso"], kGuard)) << "the guard, close";
    EXPECT_TRUE(chase.Shows(ch["Guard/Rig/Head/Eye L"], kYellow, 4)) << "its eyes on the player";
    // 540 * 960 / 8 is 64800 pixels, an eighth of the whole picture.
    EXPECT_GT(chase.Count({0, 0, 540, 960}, kGuard), 540 * 960 / 8) << "it fills much of the view";

    Picture puzzle = Load("level5-puzzle");
    auto& pz = points[frames["level5-puzzle"]];
    // The digit covers the button's middle, so the button's own colour is sampled 50 pixels to the
    // side. The check for the dark digit uses the middle itself.
    EXPECT_TRUE(puzzle.Shows(pz["LockButton1"] + Vector2(50, 0), kOrange)) << "the first button, beside its digit";
    EXPECT_TRUE(puzzle.Shows(pz["LockButton2"] + Vector2(50, 0), kCyan));
    EXPECT_TRUE(puzzle.Shows(pz["LockButton3"] + Vector2(50, 0), kViolet));
    EXPECT_TRUE(puzzle.Shows(pz["LockButton2"], kDark, 6)) << "its digit";
    EXPECT_TRUE(puzzle.Shows(pz["CodeLock/Lamp"], Near({230, 30, 20}, 60))) << "the lamp, red";
    // y grows upward in these points, so the first button is the top one.
    EXPECT_GT(pz["LockButton1"].y, pz["LockButton3"].y + 150) << "the column, large in the view";

    Picture solved = Load("level5-solved");
    auto& s = points[frames["level5-solved"]];
    for (const char* b : {"LockButton1", "LockButton2", "LockButton3"}) {
        EXPECT_TRUE(solved.Shows(s[b] + Vector2(28, 0), kGrey)) << b << " greyed out";
        EXPECT_FALSE(solved.Shows(s[b] + Vector2(28, 0), kOrange, 1)) << b;
    }
    EXPECT_TRUE(solved.Shows(s["CodeLock/Lamp"], kGreen, 3)) << "the lamp, green";

    Picture vault = Load("level5-vault");
    auto& v = points[last];
    EXPECT_TRUE(vault.Shows(v["Coins/Coin 1"], kYellow, 8)) << "the coins behind the sunken gate";
    EXPECT_TRUE(vault.Shows(v["Exit/Pad"], kGreen, 4)) << "the exit";
}

}  // namespace
