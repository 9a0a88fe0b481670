// Hostile or unlucky input to the runtime: script numbers out of range, runaway time scales, scenes
// nested too deep, and the log file across many runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/scene_file.h"
#include "platform/runtime/script.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Each line is parsed as a one-line script, so the accepted and refused values sit in one table.
// The pairs bracket the limits: 3.4e38 still fits a float while 1e39 does not, and 2147483647 is
// the largest 32-bit touch id while 99999999999 is past it. 1e30 fits a float, so it reaches the
// time scale's own range check; 1e300 is refused before that.
TEST(ScriptNumbers, OutOfRangeNumbersAreRefusedWithTheLineAndTheText) {
    struct Case {
        const char* line;
        // Matched as a substring, so some cases leave out the "t.script:1: " prefix that the
        // others pin down.
        const char* expect;  // "" for a line that parses
    };
    const Case cases[] = {
        {"at 1 tap 1e40 5", "t.script:1: \"1e40\" is out of range for a float"},
        {"at 1 tap 1e-400 1", "t.script:1: \"1e-400\" is out of range for a float"},
        {"at 1 touch 99999999999 began 1 1", "t.script:1: the touch id \"99999999999\" is not a whole number"},
        {"at 1 touch 1.5 began 1 1", "the touch id \"1.5\" is not a whole number"},
        {"at 1 touch -1 began 1 1", "the touch id \"-1\" is not a whole number"},
        {"at 1 touch 1 began nan 1", "t.script:1: \"nan\" is not a finite number"},
        {"at 1 timescale 1e300", "t.script:1: \"1e300\" is out of range for a float"},
        {"at 1 timescale inf", "t.script:1: \"inf\" is not a finite number"},
        {"at 1 timescale 1e30", "t.script:1: the time scale \"1e30\" is outside 0 to 100"},
        {"at 1 timescale -0.5", "the time scale \"-0.5\" is outside 0 to 100"},
        {"at 1 place Player 1e39 0 0", "t.script:1: \"1e39\" is out of range for a float"},
        {"at 1 look 5 -inf", "\"-inf\" is not a finite number"},
        {"at 1 move 0x10 5", "\"0x10\" is not a number"},
        {"at 1 tap 1 2 3", "tap takes X Y"},
        {"at 9999999999 tap 1 1", "the frame \"9999999999\""},
        // At the edges, still numbers.
        {"at 1 tap 3.4e38 -3.4e38", ""},
        {"at 1 tap 0 1e-37", ""},
        {"at 1 touch 2147483647 ended 0 0", ""},
        {"at 1 timescale 100", ""},
        {"at 1 look -15 7.5", ""},
        {"at 999999999 place \"A B\" 1 2 3", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto s = Script::Parse(c.line, "t.script", error);
        if (*c.expect == '\0') {
            EXPECT_TRUE(s) << c.line << ": " << error;
        } else {
            EXPECT_FALSE(s) << c.line;
            EXPECT_NE(error.find(c.expect), std::string::npos) << c.line << " gave: " << error;
        }
    }
}

// Counts the fixed steps the runner really ran, which is how the tests below see its clamping and
// catching up.
class Steps : public MonoBehaviour {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

using TimeCaps = testsupport::EngineTest;

// Time that is owed must not turn into unbounded work: the scale is capped, and so are the fixed
// steps of one frame.
TEST_F(TimeCaps, TheTimeScaleIsCappedAndAFrameRunsABoundedNumberOfPhysicsSteps) {
    Time::SetTimeScale(1e30f);
    EXPECT_EQ(Time::timeScale(), kMaxTimeScale);
    Time::SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Time::timeScale(), kMaxTimeScale);

    auto* s = Add<Steps>(Make("Stepper"));
    Time::SetFixedDeltaTime(1e-4f);  // the smallest step: 100 x 1/3 s would be 333,000 steps
    runner->RunFrame(1.0f);          // a long stall
    runner->RunFrame(1.0f);
    // A runner that ran no steps at all would meet the upper bound too, so some progress is
    // required as well.
    EXPECT_GT(s->fixed, 0);
    // Two frames ran, hence twice the limit for one frame.
    EXPECT_LE(s->fixed, 2 * kMaxFixedStepsPerFrame);
    // The physics clock caught up: a normal frame after the stall runs normally.
    s->fixed = 0;
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    // Three frames of 1/60 s are 0.05 s, or 2.5 steps of 0.02 s, so with a partial step carried
    // over at most 3 can fall due. Steps still owed from the stall would push the count above
    // that.
    runner->Step(3);
    EXPECT_LE(s->fixed, 3);
}

// The other side of the cap: the limit on steps per frame must leave room for the highest scale a
// script may set. At 100 a frame covers 100/60 s, about 83 steps of 0.02 s.
TEST_F(TimeCaps, TheFastestScriptedTimeScaleStillStepsEveryFixedStep) {
    auto* s = Add<Steps>(Make("Stepper"));
    std::string error;
    auto script = Script::Parse("at 0 timescale 100", "t.script", error);
    ASSERT_TRUE(script) << error;
    runner->SetScript(*script);
    Time::SetFixedDeltaTime(0.02f);
    runner->Step(60);  // one second of frames: 100 s of game time, 5,000 steps, none dropped
    // The scale has to hold from frame 0 itself. Taking effect one frame late would lose about 82
    // steps, far more than the tolerance of 2.
    EXPECT_NEAR(s->fixed, 5000, 2);
}

using ScriptRunErrors = testsupport::EngineTest;

TEST_F(ScriptRunErrors, AnErrorFoundWhileRunningNamesTheFileAndTheLine) {
    std::string error;
    auto s = Script::Parse("\nat 1 tap-object Nobody\nat 2 place \"No One\" 1 2 3", "levels/x.script", error);
    ASSERT_TRUE(s) << error;
    runner->SetScript(*s);
    runner->Step(3);
    EXPECT_EQ(Errors("levels/x.script:2: no active object named \"Nobody\""), 1u);
    // The second error also shows that a failed command does not stop the ones after it.
    EXPECT_EQ(Errors("levels/x.script:3: no active object named \"No One\""), 1u);
}

// Scene files nested deep, built by the scene builder.
class SceneDepth : public testsupport::EngineTest {
protected:
    // Wraps the leaf from the inside out, so depth 2 gives N > N > Leaf, three objects in a chain.
    // The directory has to exist first, as ofstream does not create it, and the temporary stream
    // closes at the end of its statement, so the file is complete when its path is returned.
    std::string Nested(int depth) const {
        std::string node = R"({"name": "Leaf"})";
        for (int i = 0; i < depth; ++i) node = R"({"name": "N", "children": [)" + node + "]}";
        std::string file = dataDir_ + "/deep.json";
        std::filesystem::create_directories(dataDir_);
        std::ofstream(file) << R"({"name": "Deep", "objects": [)" + node + "]}";
        return file;
    }
};

// Two limits are met in turn. Each wrapper adds an object and an array, so 100 wrappers make 203
// levels of JSON, below 256, and the limit on objects answers; 9000 wrappers go far past 256 and
// get the other message.
TEST_F(SceneDepth, ObjectsUpToTheLimitBuildAndDeeperFilesAreRefusedWithOneErrorNamingTheFile) {
    struct Case {
        int depth;  // levels of objects above the leaf
        const char* expect;
    } cases[] = {
        {kMaxObjectDepth - 1, ""},
        {kMaxObjectDepth, "objects nested deeper than 100 levels"},
        {9000, "nested deeper than 256 levels"},  // the size that overflowed the stack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // The checks below count captured lines exactly, so lines from the previous case must be
        // gone.
        Log::ClearCapture();
        std::string file = Nested(c.depth);
        SceneData scene;
        bool built = BuildSceneFile(file, scene);
        EXPECT_EQ(built, *c.expect == '\0');
        if (built) {
            ASSERT_EQ(scene.roots.size(), 1u);
            Transform* t = scene.roots[0];
            int levels = 0;
            // Only the leaf has no children, so the number of steps down equals the number of
            // wrappers.
            while (t->childCount() > 0) {
                t = t->GetChild(0).Get();
                ++levels;
            }
            EXPECT_EQ(levels, c.depth);
            // Destroyed before the log is checked, so tearing down the deepest allowed chain must
            // be silent too.
            World::Current().DestroyImmediate(scene.roots[0]->gameObject());
            EXPECT_EQ(Log::Lines().size(), 0u);
        } else {
            EXPECT_TRUE(scene.roots.empty()) << "nothing of a refused file is left";
            ASSERT_EQ(Log::Lines().size(), 1u);
            // rfind with position 0 matches only at the start, so the message must begin with the
            // file's path.
            EXPECT_EQ(Log::Lines()[0].message.rfind(file + ": ", 0), 0u) << Log::Lines()[0].message;
            EXPECT_NE(Log::Lines()[0].message.find(c.expect), std::string::npos) << Log::Lines()[0].message.substr(0, 400);
            // The deepest file is about 260,000 characters on one line, so an error that quoted
            // its text would fail here.
            EXPECT_LT(Log::Lines()[0].message.size(), 600u) << "one readable line";
        }
    }
}

// Both refused numbers are valid JSON and fit a double; it is the float they are meant for that
// cannot hold them.
TEST_F(SceneDepth, NumbersAFieldCannotHoldRefuseTheFileWithOneErrorNamingTheField) {
    struct Case {
        const char* object;
        const char* expect;
    } cases[] = {
        {R"({"name": "Far", "position": [1e39, 0, 0]})", "a number out of range for a float in [x, y, z]"},
        {R"({"name": "A", "components": [{"type": "AudioSource", "fields": {"volume": 1e300}}]})",
         "fields.volume: the number 1e+300 is out of range for this field"},
        {R"({"name": "Near", "position": [3.4e38, -1e-30, 0]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        Log::ClearCapture();
        std::string file = dataDir_ + "/values.json";
        std::filesystem::create_directories(dataDir_);
        std::ofstream(file, std::ios::trunc) << R"({"name": "Values", "objects": [)" << c.object << "]}";
        SceneData scene;
        bool built = BuildSceneFile(file, scene);
        EXPECT_EQ(built, *c.expect == '\0');
        if (built) {
            // Loops over a copy of the roots, so the iteration does not depend on what destroying
            // an object does to the scene's own list.
            for (Transform* t : std::vector<Transform*>(scene.roots)) World::Current().DestroyImmediate(t->gameObject());
            continue;
        }
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].message.rfind(file + ": ", 0), 0u) << Log::Lines()[0].message;
        EXPECT_NE(Log::Lines()[0].message.find(c.expect), std::string::npos) << Log::Lines()[0].message;
    }
}

// The log file across runs of the game.
class LogFiles : public testsupport::EngineTest {};

// After six runs log.txt holds run 6, log.1.txt run 5, log.2.txt run 4 and log.3.txt run 3; runs 1
// and 2 have been dropped.
TEST_F(LogFiles, EachRunStartsANewFileAndOnlyTheLastFewRunsAreKept) {
    std::string dir = dataDir_ + "/logs";
    for (int run = 1; run <= 6; ++run) {
        Log::SetFile(dir + "/log.txt");
        Debug::Log("run " + std::to_string(run));
        Log::SetFile("");
    }
    // A file that cannot be opened reads as an empty string, so a search for a run that should be
    // there fails cleanly.
    auto read = [](const std::string& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(read(dir + "/log.txt").find("run 6"), std::string::npos);
    EXPECT_EQ(read(dir + "/log.txt").find("run 5"), std::string::npos) << "one run a file";
    EXPECT_NE(read(dir + "/log.1.txt").find("run 5"), std::string::npos);
    EXPECT_NE(read(dir + "/log.3.txt").find("run 3"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/log.4.txt"));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    // Counts every regular file in the directory, so a leftover under an unexpected name fails as
    // well.
    EXPECT_EQ(files, 1 + static_cast<int>(Log::kKeptFiles));
}

}  // namespace
