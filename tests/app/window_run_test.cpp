// What a windowed run does for the person at the window that headless and offscreen runs leave out:
// the title's "more games" link starts the system's opener (here a stand-in "xdg-open" first on the
// child's PATH that writes down its calls), and sound plays; an offscreen run plays sound only when
// asked, and with no audio device the run says so once and goes on silent. A screenshot asked for at
// exit of a window that the person closes shows the last frame drawn.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/resources.h"
#include "platform/render/draw2d.h"

namespace {

std::string Dir() {
    std::string d = ::testing::TempDir() + "window-services-" + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d;
}

std::string Read(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        bin = Dir() + "/bin";
        calls = Dir() + "/opener-calls";
        std::filesystem::create_directories(bin);
        std::filesystem::remove(calls);
        const std::string opener = bin + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << calls << "'\n";
        ::chmod(opener.c_str(), 0755);
        std::ofstream(Dir() + "/more.script") << "at 40 tap-object MoreButton\n";
    }
    // Runs the game on the title with the stand-in opener first on its PATH; `prefix` goes before the
    // command (an environment, a wrapper). The exit code; the output is in out.txt.
    int RunGame(const std::string& prefix, const std::string& args) {
        std::string cmd = "env -u SDL_VIDEODRIVER PATH='" + bin + "':\"$PATH\" " + prefix + " " + GAMES_EXECUTABLE +
                          " --scene 1 --script " + Dir() + "/more.script --frames 60 " + args + " --data-dir " + Dir() +
                          "/data > " + Dir() + "/out.txt 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const { return Read(Dir() + "/out.txt"); }
    std::string Calls() const { return Read(calls); }
    // The opener runs on its own and may write after the game has ended.
    std::string CallsOnceWritten() const {
        for (int i = 0; i < 100 && Read(calls).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Read(calls);
    }

    std::string bin, calls;
    const std::string store = "https://play.google.com/store/apps/developer?id=Vornik";
};

TEST_F(WindowRun, AWindowedRunOpensTheStorePageAndPlaysSound) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    ASSERT_EQ(RunGame("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24'", ""), 0) << Output();
    EXPECT_EQ(CallsOnceWritten(), store + "\n") << "the opener was started once, with the store page:\n" << Output();
    EXPECT_EQ(Count(Output(), "UrlOpener: open " + store + "\n"), 1u) << Output();
    EXPECT_EQ(Count(Output(), "Sound: audio driver \"dummy\""), 1u) << "the device opened:\n" << Output();
}

TEST_F(WindowRun, HeadlessAndOffscreenRunsLogTheLinkAndStartNoOpener) {
    for (const std::string mode : {"--headless", "--offscreen"}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(calls);
        ASSERT_EQ(RunGame("", mode), 0) << Output();
        EXPECT_EQ(Count(Output(), "UrlOpener: open " + store + " (no opener started"), 1u) << Output();
        EXPECT_FALSE(std::filesystem::exists(calls)) << Calls();
        EXPECT_EQ(Count(Output(), "Sound:"), 0u) << "no sound unless asked:\n" << Output();
    }
}

TEST_F(WindowRun, OffscreenPlaysSoundWhenAskedAndGoesOnSilentWithoutADevice) {
    ASSERT_EQ(RunGame("SDL_AUDIODRIVER=dummy", "--offscreen --sound"), 0) << Output();
    EXPECT_EQ(Count(Output(), "Sound: audio driver \"dummy\""), 1u) << Output();

    ASSERT_EQ(RunGame("SDL_AUDIODRIVER=no-such-driver", "--offscreen --sound"), 0) << Output();
    EXPECT_EQ(Count(Output(), "No audio device"), 1u) << "one line:\n" << Output();
    EXPECT_EQ(Count(Output(), "Sound: audio driver"), 0u);
    EXPECT_EQ(Count(Output(), "UrlOpener: open "), 1u) << "and the run went on:\n" << Output();
}

TEST_F(WindowRun, AScreenshotAtExitOfAClosedWindowShowsTheLastFrameDrawn) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    const std::string shot = Dir() + "/closed.png";
    std::filesystem::remove(shot);
    // SDL turns the termination signal into the window's close event, as the close button does.
    const std::string cmd = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" +
                            std::string(GAMES_EXECUTABLE) + " --scene 1 --screenshot " + shot + " --data-dir " + Dir() +
                            "/data & game=$!; sleep 2; kill -TERM $game; wait $game' > " + Dir() + "/out.txt 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output();
    platform::Resources::SetRoot(Dir());
    auto picture = platform::Resources::Load<platform::Texture>("closed");
    ASSERT_TRUE(picture) << "no screenshot written:\n" << Output();
    EXPECT_EQ(picture->width, 540);
    // The title's dark blue background with its buttons, not the black of a buffer after the swap.
    std::size_t dark = 0;
    for (std::size_t i = 0; i + 3 < picture->rgba.size(); i += 4)
        dark += picture->rgba[i] < 8 && picture->rgba[i + 1] < 8 && picture->rgba[i + 2] < 8;
    EXPECT_LT(dark, picture->rgba.size() / 4 / 2) << "mostly black";
    std::size_t blue = 0;
    for (std::size_t i = 0; i + 3 < picture->rgba.size(); i += 4)
        blue += std::abs(picture->rgba[i] - 22) < 20 && std::abs(picture->rgba[i + 1] - 33) < 20 && std::abs(picture->rgba[i + 2] - 58) < 20;
    EXPECT_GT(blue, picture->rgba.size() / 4 / 4) << "the title's background";
}

}  // namespace
