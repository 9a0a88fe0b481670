/*
 * Checks scripts twice: as text, where parsing must give commands sorted by frame or an error that
 * names the line, and as input, where a runner plays them frame by frame. In the playing tests a
 * small behaviour polls Input in Update and notes the frame of whatever it sees, so the expected
 * strings show both the event and its timing. The script has to be set before the runner steps,
 * and a command for frame N shows up as Time::frameCount() N + 1.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/time.h"

#include "platform/input/input.h"
#include "platform/runtime/dump.h"
#include "platform/runtime/script.h"
#include "support/probe.h"

using namespace platform;

namespace {

TEST(ScriptParse, CommandsWithQuotedNamesAndComments) {
    std::string error;
    auto s = Script::Parse("# a comment\nat 5 tap 10 20\n\nat 2 tap-object \"Drone100 (1)\"  # trailing\nat 9 key Escape\n",
                           "t.script", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 3u);
    EXPECT_EQ(s->commands[0].verb, "tap-object") << "sorted by frame";
    EXPECT_EQ(s->commands[0].args[0], "Drone100 (1)");
    // The comment and the blank line count too: "at 2" is on the fourth line of the text although
    // it is the first command to run.
    EXPECT_EQ(s->commands[0].line, 4);
    EXPECT_EQ(s->lastFrame(), 9);
}

TEST(ScriptParse, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"at 1 tap 1 2\nat 2 jump 3", "t.script:2: unknown command \"jump\""},
        {"tap 1 2", "t.script:1: expected \"at FRAME COMMAND"},
        {"at -1 tap 1 2", "t.script:1: the frame \"-1\""},
        {"at 1 tap x 2", "t.script:1: \"x\" is not a number"},
        {"at 1 key Nope", "unknown key"},
        {"at 1 touch 0 wiggled 1 2", "unknown touch phase"},
        {"at 1 tap-object \"open", "no closing quote"},
        {"at 1 focus maybe", "focus takes gained or lost"},
        {"at 1 look 5", "look takes DX DY"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, "t.script", error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// Notes button and key edges rather than held states, so a press lasting several frames would
// still give one entry.
class Clicks : public MonoBehaviour {
public:
    std::vector<std::string> seen;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(Time::frameCount()));
        if (Input::GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(Time::frameCount()));
        if (Input::GetKeyDown(KeyCode::Escape)) seen.push_back("back@" + std::to_string(Time::frameCount()));
    }
};

using ScriptRun = testsupport::EngineTest;

TEST_F(ScriptRun, TapsAndKeysLandOnTheirFramesAndDumpWritesTheState) {
    auto* c = Add<Clicks>(Make("Clicker"));
    std::string error;
    std::string dump = dataDir_ + "/d.json";
    // The tap at frame 2 presses in that frame and releases in the next, giving down@3 and up@4.
    // Frames go on counting at time scale 0, so the dump still comes at frame 7. It shares that
    // frame with place and is written first, so it must show the old position.
    auto s = Script::Parse("at 2 tap 5 5\nat 4 key Escape\nat 6 timescale 0\nat 7 dump " + dump + "\nat 7 place Clicker 1 2 3",
                           "t", error);
    ASSERT_TRUE(s) << error;
    runner->SetScript(*s);
    runner->Step(8);
    // Frame numbers count from 0 in scripts; Time::frameCount() counts frames run, from 1.
    EXPECT_EQ(c->seen, (std::vector<std::string>{"down@3", "up@4", "back@5"}));
    auto j = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(j["frame"], 7);
    EXPECT_EQ(j["timeScale"], 0.0);
    ASSERT_EQ(j["objects"].size(), 1u);
    EXPECT_EQ(j["objects"][0]["path"], "Clicker");
    EXPECT_EQ(j["objects"][0]["position"], nlohmann::json::array({0.0, 0.0, 0.0})) << "the dump came first";
    EXPECT_EQ(GameObject::Find("Clicker")->transform()->position(), Vector3(1, 2, 3));
}

class Looks : public MonoBehaviour {
public:
    std::vector<std::string> seen;
    void Update() override {
        // Records every frame in which the right button is held. The axis reads a tenth of the
        // scripted distance, so multiplying by 10 gives back the script's numbers: 40 reads as 4.0
        // and is noted as 40.
        if (Input::GetMouseButton(1))
            seen.push_back("drag " + std::to_string(static_cast<int>(Input::GetAxis("Mouse X") * 10)) + "," +
                           std::to_string(static_cast<int>(Input::GetAxis("Mouse Y") * 10)) + "@" + std::to_string(Time::frameCount()));
    }
};

TEST_F(ScriptRun, LookIsARightButtonDragWithinItsFrame) {
    auto* c = Add<Looks>(Make("Looker"));
    std::string error;
    auto s = Script::Parse("at 2 move 100 100\nat 3 look 40 -20\nat 6 look -10 0", "t", error);
    ASSERT_TRUE(s) << error;
    runner->SetScript(*s);
    // Nine steps run frames 0 to 8, two past the last look, so a button left down would add
    // entries. The plain move at frame 2 must add none.
    runner->Step(9);
    EXPECT_EQ(c->seen, (std::vector<std::string>{"drag 40,-20@4", "drag -10,0@7"})) << "held for its frame only";
}

}  // namespace
