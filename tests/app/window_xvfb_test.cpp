// The executable's start on a display: run windowed (its default) on a virtual X display it opens a
// real window, draws the start scene and writes the last frame; with no display at all the offscreen
// run still draws, and the windowed one stops with a message instead of drawing where nobody sees.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/core/resources.h"
#include "platform/render/draw2d.h"

namespace {

using platform::Resources;
using platform::Texture;

std::string Dir() {
    std::string d = ::testing::TempDir() + "xvfb-test-" + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d;
}

// The test process's folder goes when the process ends.
const struct RemoveDirAtExit {
    ~RemoveDirAtExit() { std::filesystem::remove_all(Dir()); }
} removeDirAtExit;

// Runs the game with `prefix` before it (an environment and a wrapper); the exit code, and the
// output in out.txt. The test runner's own video choice (offscreen) is taken out of the environment.
int RunGame(const std::string& prefix, const std::string& args) {
    std::string cmd = "env -u SDL_VIDEODRIVER " + prefix + " " + std::string(GAMES_EXECUTABLE) + " " + args +
                      " --data-dir " + Dir() + "/data > " + Dir() + "/out.txt 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output() {
    std::ifstream in(Dir() + "/out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The number of different colours in a screenshot (counting stops at `enough`).
std::size_t Colours(const Texture& t, std::size_t enough = 16) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < t.rgba.size() && seen.size() < enough; i += 4)
        seen.insert(static_cast<std::uint32_t>(t.rgba[i]) << 16 | static_cast<std::uint32_t>(t.rgba[i + 1]) << 8 | t.rgba[i + 2]);
    return seen.size();
}

std::shared_ptr<Texture> Screenshot(const std::string& name) {
    Resources::SetRoot(Dir());
    return Resources::Load<Texture>(name);
}

TEST(WindowStart, OpensAWindowOnAVirtualDisplayAndDrawsTheStartScene) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    const std::string shot = Dir() + "/window.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(RunGame("xvfb-run -a -s '-screen 0 1280x1024x24'", "--frames 30 --screenshot " + shot), 0) << Output();
    EXPECT_NE(Output().find("video \"x11\""), std::string::npos) << "a window on the X display, not SDL's offscreen video:\n"
                                                                << Output();
    auto picture = Screenshot("window");
    ASSERT_TRUE(picture) << "no screenshot written:\n" << Output();
    EXPECT_EQ(picture->width, 540) << "the window size from the settings";
    EXPECT_EQ(picture->height, 960);
    EXPECT_GE(Colours(*picture), 8u) << "the frame is drawn, not one flat colour";
}

TEST(WindowStart, WithoutADisplayOffscreenDrawsAndWindowedStopsWithAMessage) {
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY";
    const std::string shot = Dir() + "/offscreen.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(RunGame(noDisplay, "--offscreen --frames 5 --size 270x480 --screenshot " + shot), 0) << Output();
    auto picture = Screenshot("offscreen");
    ASSERT_TRUE(picture) << Output();
    EXPECT_EQ(picture->width, 270);
    EXPECT_EQ(picture->height, 480);
    EXPECT_GE(Colours(*picture), 8u);

    EXPECT_EQ(RunGame(noDisplay, "--frames 5"), 3) << Output();
    EXPECT_NE(Output().find("Cannot open a window: no display"), std::string::npos) << Output();
}

}  // namespace
