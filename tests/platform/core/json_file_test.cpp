// The JSON reader every loader uses: the value, or the file, line, column and problem, and the same
// error text from each loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/json_file.h"
#include "platform/core/resources.h"
#include "platform/core/settings.h"
#include "platform/data/scene_file.h"
#include "platform/render/material.h"
#include "support/probe.h"

namespace {

using namespace platform;

// Each text is parsed with a depth limit of 3. A line of 0 marks a text that must parse; the
// others must fail at the given place, with a problem that begins with the given words. Text cut
// short is reported one past its end: "[1, 2" has 5 characters, so column 6. In the nesting case
// the fourth bracket is the one too many, hence column 4.
TEST(JsonReader, ParsesOrNamesTheLineColumnAndProblem) {
    struct Case {
        const char* name;
        std::string text;
        int line, column;  // 0: parsed
        const char* problem;
    } cases[] = {
        {"an object", "{\"a\": [1, 2]}", 0, 0, ""},
        {"a trailing comma, second line", "{\"a\": 1,\n  ]", 2, 3, "parse error: "},
        {"cut short", "[1, 2", 1, 6, "parse error: "},
        {"empty", "", 1, 1, "parse error: "},
        {"nested one too deep", "[[[[]]]]", 1, 4, "lists and objects nested deeper than 3 levels"},
        {"brackets inside strings do not count", "[[[\"[[[[\"]]]", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonRead read = ParseJson(c.text, "levels/x.json", 3);
        if (c.line == 0) {
            // The message part runs only when the check fails, so the error is not touched after a
            // good parse.
            EXPECT_TRUE(read.ok()) << read.error->Text();
            EXPECT_EQ(read.value, nlohmann::json::parse(c.text));
            continue;
        }
        ASSERT_FALSE(read.ok());
        // A failed read leaves the value null, so no half-parsed data gets out.
        EXPECT_TRUE(read.value.is_null());
        EXPECT_EQ(read.error->file, "levels/x.json");
        EXPECT_EQ(read.error->line, c.line);
        EXPECT_EQ(read.error->column, c.column);
        // rfind with position 0 can match only at the start, which makes this a "begins with"
        // test.
        EXPECT_EQ(read.error->problem.rfind(c.problem, 0), 0u) << read.error->problem;
        EXPECT_EQ(read.error->problem.find("json.exception"), std::string::npos) << "the library's prefix is dropped";
        EXPECT_EQ(read.error->Text(), "levels/x.json: line " + std::to_string(c.line) + ", column " +
                                          std::to_string(c.column) + ": " + read.error->problem);
    }
}

TEST(JsonReader, ErrorTextLeavesOutTheAbsentParts) {
    EXPECT_EQ((JsonError{"", 2, 5, "parse error: x"}).Text(), "line 2, column 5: parse error: x");
    EXPECT_EQ((JsonError{"a.json", 0, 0, "cannot open the file"}).Text(), "a.json: cannot open the file");
}

TEST(JsonReader, AFileThatCannotBeOpenedIsAnErrorWithoutAPlace) {
    JsonRead read = ReadJsonFile("/nonexistent/folder/x.json");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->Text(), "/nonexistent/folder/x.json: cannot open the file");
}

// Each loader reports a broken file in the reader's words.
class JsonLoaders : public testsupport::EngineTest {
protected:
    std::string Write(const std::string& name) {
        std::string file = dataDir_ + "/" + name + ".json";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << "{\"a\": 1,\n  ]";
        return file;
    }
    // Writes a broken file under the data folder, makes that folder the resource root and loads by
    // the path without its extension. Returns the exception's text; if nothing is thrown, the
    // "(loaded)" it returns cannot contain the expected text, so the caller's check fails.
    template <class T>
    std::string LoadError(const std::string& path) {
        Write(path);
        Resources::SetRoot(dataDir_);
        try {
            Resources::Load<T>(path);
        } catch (const ResourceLoadError& e) {
            return e.what();
        }
        return "(loaded)";
    }
    // Stops before the JSON library's own wording, so the tests depend only on the file, the place
    // and the start of the problem.
    static std::string Expected(const std::string& file) { return file + ": line 2, column 3: parse error: "; }
};

TEST_F(JsonLoaders, EveryLoaderGivesTheFileLineColumnAndProblem) {
    // For resources the text is searched for anywhere in the message, so a loader may put words of
    // its own in front.
    EXPECT_NE(LoadError<AnimationClip>("Clips/Broken").find(Expected(dataDir_ + "/Clips/Broken.json")), std::string::npos);
    EXPECT_NE(LoadError<AnimatorController>("Animators/Broken").find(Expected(dataDir_ + "/Animators/Broken.json")),
              std::string::npos);
    EXPECT_NE(LoadError<Material>("Materials/Broken").find(Expected(dataDir_ + "/Materials/Broken.json")),
              std::string::npos);
    EXPECT_NE(LoadError<Template>("Templates/Broken").find(Expected(dataDir_ + "/Templates/Broken.json")),
              std::string::npos);

    // The scene and settings loaders return false and log the error, so the capture is emptied
    // first and must then hold just their two lines, in call order.
    Log::ClearCapture();
    SceneData scene;
    EXPECT_FALSE(BuildSceneFile(Write("scenes/Broken"), scene));
    EXPECT_FALSE(ProjectSettings::Get().Load(Write("project")));
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0].message.rfind(Expected(dataDir_ + "/scenes/Broken.json"), 0), 0u) << Log::Lines()[0].message;
    EXPECT_EQ(Log::Lines()[1].message.rfind(Expected(dataDir_ + "/project.json"), 0), 0u) << Log::Lines()[1].message;
}

}  // namespace
