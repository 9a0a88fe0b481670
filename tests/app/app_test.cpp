// Black-box checks of the executable: a headless run with a script writes its dump; bad input stops
// before the run with a clear message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The process id keeps test processes that run side by side out of each other's files. Creating
// the folder again on later calls does nothing.
std::string Dir() {
    std::string d = ::testing::TempDir() + "app-test-" + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d;
}

// The test process's folder goes when the process ends.
const struct RemoveDirAtExit {
    ~RemoveDirAtExit() { std::filesystem::remove_all(Dir()); }
} removeDirAtExit;

int RunGame(const std::string& args) {
    std::string cmd = std::string(GAMES_EXECUTABLE) + " " + args + " > " + Dir() + "/out.txt 2>&1";
    return WEXITSTATUS(std::system(cmd.c_str()));
}

std::string Output() {
    std::ifstream in(Dir() + "/out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Executable, HeadlessRunWritesTheDump) {
    std::string dump = Dir() + "/dump.json";
    // Clears a dump left by an earlier run, so the parse below can only read what this run wrote.
    std::filesystem::remove(dump);
    ASSERT_EQ(RunGame("--headless --scene 0 --frames 400 --data-dir " + Dir() + "/data --dump " + dump), 0) << Output();
    auto j = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(j["frame"], 400);
    // The index is not tied to 0, so a run that has moved on to another scene by frame 400 passes
    // too.
    EXPECT_GE(j["scene"]["index"].get<int>(), 0) << "a scene of the build list is running";
    EXPECT_TRUE(j["objects"].is_array());
    EXPECT_TRUE(j["log"].is_array());
}

TEST(Executable, ABadScriptOrSceneStopsWithAMessage) {
    std::string script = Dir() + "/bad.script";
    std::ofstream(script) << "at 1 tap 1 1\nat 2 explode\n";
    EXPECT_NE(RunGame("--headless --script " + script), 0);
    EXPECT_NE(Output().find("bad.script:2: unknown command \"explode\""), std::string::npos) << Output();
    EXPECT_EQ(RunGame("--headless --scene 99 --data-dir " + Dir() + "/data"), 1);
    EXPECT_NE(Output().find("no scene with build index 99"), std::string::npos) << Output();
    EXPECT_NE(RunGame("--headless --size 0x5"), 0);
}

// Runs a table of extreme inputs and checks the exit code and message of each. In the table a
// missing scene gives 1, an option value out of range 105, a script that cannot be parsed 2, and a
// command that fails during the run 0.
TEST(Executable, HostileCommandLinesAndScriptsStopWithOneClearErrorAndNoAbort) {
    const std::string data = " --data-dir " + Dir() + "/data";
    struct Case {
        const char* args;    // command line, or "" to run the script below headless
        const char* script;  // written to hostile.script
        int code;
        const char* expect;  // in the output
    };
    // The numbers sit past the limits of the types: 2147483648 is one more than a 32-bit int
    // holds, and the twenty-digit index overflows 64 bits, yet both must be echoed as typed. 1e39
    // and 1e40 exceed the largest float, about 3.4e38, while 1e30 fits a float and is refused only
    // by the time scale's own range.
    const Case cases[] = {
        {"--headless --scene 2147483648", "", 1, "There is no scene with build index 2147483648 in the build list."},
        {"--headless --scene 99999999999999999999", "", 1, "no scene with build index 99999999999999999999"},
        {"--headless --frames -5", "", 105, "--frames: Value -5 not in range"},
        {"--headless --frames 0", "", 105, "--frames: Value 0 not in range"},
        {"--headless --frames 99999999999", "", 105, "--frames"},
        {"", "at 1 tap 1e40 5", 2, "hostile.script:1: \"1e40\" is out of range for a float"},
        {"", "at 1 tap 1e-400 1", 2, "hostile.script:1: \"1e-400\" is out of range for a float"},
        {"", "at 1 touch 99999999999 began 1 1", 2, "hostile.script:1: the touch id \"99999999999\" is not a whole number"},
        {"", "at 1 touch 1 began nan 1", 2, "hostile.script:1: \"nan\" is not a finite number"},
        {"", "at 1 timescale 1e300", 2, "hostile.script:1: \"1e300\" is out of range for a float"},
        {"", "at 1 timescale inf", 2, "hostile.script:1: \"inf\" is not a finite number"},
        {"", "at 1 timescale 1e30", 2, "hostile.script:1: the time scale \"1e30\" is outside 0 to 100"},
        {"", "at 1 place Player 1e39 0 0", 2, "hostile.script:1: \"1e39\" is out of range for a float"},
        // Found while running: the run goes on, and the error names the file and the line.
        {"", "# nobody here\nat 1 tap-object Nobody", 0, "hostile.script:2: no active object named \"Nobody\""},
    };
    const std::string script = Dir() + "/hostile.script";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + c.script);
        // The unnamed stream is destroyed at the end of this statement, which closes the file and
        // flushes the script before the game opens it.
        std::ofstream(script, std::ios::trunc) << c.script << "\n";
        // A case with its own arguments runs without the script; an empty `args` selects the
        // scripted headless run.
        std::string args = *c.args ? std::string(c.args) : "--headless --scene 0 --script " + script;
        EXPECT_EQ(RunGame(args + data), c.code) << Output();
        EXPECT_NE(Output().find(c.expect), std::string::npos) << Output();
        // The C++ runtime prints this word when an exception goes uncaught, so its absence shows
        // that the error was handled.
        EXPECT_EQ(Output().find("terminate"), std::string::npos) << Output();
    }
}

// No --frames is passed here, so the script alone has to end the run. Both modes must stop at the
// same frame.
TEST(Executable, OffscreenAndHeadlessRunsWithAScriptStopOneFrameAfterItsLastCommand) {
    const std::string script = Dir() + "/short.script";
    std::ofstream(script, std::ios::trunc) << "at 3 tap 10 10\nat 7 key Escape\n";
    for (const char* mode : {"--headless", "--offscreen --size 90x160"}) {
        SCOPED_TRACE(mode);
        std::string dump = Dir() + "/stop.json";
        // Both modes use the same dump path, so without this the second could pass on the first
        // one's file.
        std::filesystem::remove(dump);
        // `timeout` turns a run that never ends into a failure instead of a hung test.
        std::string args = std::string(mode) + " --scene 0 --script " + script + " --data-dir " + Dir() + "/data --dump " + dump;
        // `timeout` exits with 124 when the 60 seconds run out, which fails the comparison with 0.
        ASSERT_EQ(WEXITSTATUS(std::system(("timeout 60 " + std::string(GAMES_EXECUTABLE) + " " + args + " > " + Dir() +
                                           "/out.txt 2>&1").c_str())),
                  0)
            << Output();
        auto j = nlohmann::json::parse(std::ifstream(dump));
        EXPECT_EQ(j["frame"], 9) << "frames 0 to 8: the last command's frame and the one that releases it";
    }
}

}  // namespace
