// Black-box checks of the executable: a headless run with a script writes its dump; bad input stops
// before the run with a clear message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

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
    std::filesystem::remove(dump);
    ASSERT_EQ(RunGame("--headless --scene 0 --frames 400 --data-dir " + Dir() + "/data --dump " + dump), 0) << Output();
    auto j = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(j["frame"], 400);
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

}  // namespace
