/*
 * Checks that render components take their fields from scene files, keep them when objects are
 * copied, and give text pictures and sprite sizes with no drawing backend. The scene tests write
 * JSON into the fixture's data folder, start the runner on it, then find the objects by name or
 * read the captured log. The remaining tests attach a component directly and read back its state.
 * Materials follow one rule throughout: a renderer shares what it was given until material() is
 * read, which makes its own copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/resources.h"
#include "platform/data/scene_file.h"
#include "platform/render/backend.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "support/probe.h"

using namespace platform;

namespace {

class RenderComponents : public testsupport::EngineTest {
protected:
    // Returns the full path, ready for the runner. Parent folders are made first because a stream
    // does not create them, and the temporary stream closes at the end of its statement, so the
    // file is complete before anything reads it.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dataDir_ + "/" + name).parent_path());
        std::ofstream(dataDir_ + "/" + name) << text;
        return dataDir_ + "/" + name;
    }
};

TEST_F(RenderComponents, SceneFilesSetThemAndCopiesKeepThem) {
    Write("resources/Materials/Red.json", R"({"color": [1, 0, 0, 1]})");
    // Materials may be named by resource path or written in place, and both forms appear in one
    // list. The enabled flag stands beside the fields, not among them.
    std::string scene = Write("S.json", R"({"name": "S", "objects": [
        {"name": "Box", "scale": [-1, 1, 1], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Capsule"}},
            {"type": "MeshRenderer", "enabled": false,
             "fields": {"materials": ["Materials/Red", {"color": [0, 0, 1], "emission": [0.5, 0.5, 0.5]}]}}]},
        {"name": "Digit", "components": [
            {"type": "TextMesh", "fields": {"text": "7", "color": [0, 1, 0, 1], "characterSize": 0.2,
                                            "anchor": 0, "fontSize": 32}}]},
        {"name": "Wall", "components": [
            {"type": "SpriteRenderer", "fields": {"sortingOrder": 3, "flipX": true, "color": [1, 1, 1, 0.5],
                                                  "pixelsPerUnit": 50}}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "fields": {"type": 1, "color": [1, 0.9, 0.8], "intensity": 1.5}},
            {"type": "RenderSettings", "fields": {"ambientLight": [0.2, 0.2, 0.3]}}]}]})");
    // Must come before Start: loading the scene resolves "Materials/Red" to
    // resources/Materials/Red.json below this folder.
    Resources::SetAssetsFolder(dataDir_);
    // The lookups below dereference their results, so a scene that fails to start ends the test
    // here and prints the last log line, if there is one.
    ASSERT_TRUE(runner->Start(scene)) << (Log::Lines().empty() ? "" : Log::Lines().back().message);

    GameObject* box = GameObject::Find("Box").Get();
    auto filter = box->GetComponent<MeshFilter>();
    EXPECT_EQ(filter->sharedMesh(), Mesh::Primitive("Capsule"));
    auto renderer = box->GetComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->enabled());
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    // Equal pointers: the scene uses the same loaded material that Resources hands to other
    // callers.
    EXPECT_EQ(renderer->sharedMaterial(), Resources::Load<Material>("Materials/Red"));
    // The file gives three numbers, and the alpha left out becomes 1.
    EXPECT_EQ(renderer->sharedMaterials()[1]->color(), Color(0, 0, 1, 1)) << "a material written in place";
    EXPECT_EQ(renderer->sharedMaterials()[1]->GetColor("_EmissionColor"), Color(0.5f, 0.5f, 0.5f, 1));

    auto text = GameObject::Find("Digit")->GetComponent<TextMesh>();
    EXPECT_EQ(text->text(), "7");
    // Enum fields are stored as numbers: 0 is the upper left anchor here, and 1 is a directional
    // light below.
    EXPECT_EQ(text->anchor, TextAnchor::UpperLeft);
    EXPECT_EQ(text->fontSize, 32);
    auto sprite = GameObject::Find("Wall")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sortingOrder, 3);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 50);
    auto light = GameObject::Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(light->type, LightType::Directional);
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(GameObject::Find("Sun")->GetComponent<RenderSettings>()->ambientLight, Color(0.2f, 0.2f, 0.3f, 1));

    // Headless frames keep every state and draw nothing.
    EXPECT_FALSE(render::BackendActive());
    EXPECT_FALSE(Draw2D::Active());
    runner->Step(3);
    EXPECT_EQ(text->text(), "7");

    // An object copy keeps the fields: the mesh and materials shared, the text and flags copied.
    text->SetText("8");
    // Reading material() first gives the renderer its own copy, so the loaded Red stays red.
    renderer->material()->SetColor(Color::Green());
    Ref<GameObject> boxCopy = Instantiate(box);
    auto copyRenderer = boxCopy->GetComponent<MeshRenderer>();
    EXPECT_FALSE(copyRenderer->enabled());
    EXPECT_EQ(boxCopy->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive("Capsule"));
    // Compares pointers, so the copied object points at the very same materials, including the
    // green one that belongs to the first renderer.
    EXPECT_EQ(copyRenderer->sharedMaterials(), renderer->sharedMaterials());
    copyRenderer->material()->SetColor(Color::Black());
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color::Green()) << "the copy makes its own copy in turn";
    Ref<GameObject> digitCopy = Instantiate(GameObject::Find("Digit").Get());
    EXPECT_EQ(digitCopy->GetComponent<TextMesh>()->text(), "8");
    EXPECT_EQ(digitCopy->GetComponent<TextMesh>()->color, Color(0, 1, 0, 1));
    Ref<GameObject> wallCopy = Instantiate(GameObject::Find("Wall").Get());
    EXPECT_EQ(wallCopy->GetComponent<SpriteRenderer>()->sortingOrder, 3);
    EXPECT_TRUE(wallCopy->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(RenderComponents, BadRenderFieldsAreNamed) {
    struct Case {
        const char* fields;
        const char* expect;
    };
    // Each row is one component with one bad field, and a piece of the message that must point at
    // it.
    const Case cases[] = {
        {R"({"type": "MeshFilter", "fields": {"mesh": "Teapot"}})", "no mesh \"Teapot\""},
        {R"({"type": "MeshRenderer", "fields": {"materials": ["Materials/Nothing"]}})", "no material \"Materials/Nothing\""},
        {R"({"type": "MeshRenderer", "fields": {"materials": [{"color": "blue"}]}})", "\"color\""},
        {R"({"type": "TextMesh", "fields": {"text": 7}})", "expected a text"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The counter gives every case its own file, Bad0.json to Bad3.json, so the error count
        // for a path cannot pick up another case.
        std::string file = Write("Bad" + std::to_string(i++) + ".json",
                                 std::string(R"({"objects": [{"name": "A", "components": [)") + c.fields + "]}]}");
        // Without this, errors from earlier cases would stay in the log and the counts of exactly
        // one could not be trusted.
        Log::ClearCapture();
        EXPECT_FALSE(runner->Start(file)) << c.fields;
        ASSERT_EQ(Errors(file), 1u) << c.fields;
        EXPECT_EQ(Errors(c.expect), 1u) << (Log::Lines().empty() ? "" : Log::Lines().back().message);
    }
}

TEST_F(RenderComponents, TextLabelTextIsReadAndWritten) {
    GameObject* go = Make("Label");
    auto* t = Add<TextMesh>(go);
    EXPECT_EQ(t->text(), "");
    t->SetText("3");
    EXPECT_EQ(t->text(), "3");
    t->SetText(std::to_string(std::stoi(t->text()) + 1));
    EXPECT_EQ(t->text(), "4");
    // Its picture is rendered on demand, whatever the runner: white glyphs on a clear background.
    Vector2 size;
    // The size comes back through the argument, in world units; the texture's own width and height
    // are in pixels.
    const Texture* tex = t->RenderedTexture(size);
    ASSERT_TRUE(tex);
    EXPECT_GT(tex->width, 0);
    EXPECT_GT(tex->height, 0);
    EXPECT_NEAR(size.y, 1.6f, 1e-5) << "one line is characterSize * 16 / 10 tall by default";
    // Both have the same proportions, so the glyphs are not stretched when the picture is drawn at
    // that size.
    EXPECT_NEAR(size.x / size.y, static_cast<float>(tex->width) / tex->height, 1e-4);
    bool inked = false;
    // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 reads alpha only.
    // One nearly opaque pixel proves that a glyph was drawn.
    for (std::size_t i = 3; i < tex->rgba.size(); i += 4) inked = inked || tex->rgba[i] > 200;
    EXPECT_TRUE(inked);
    t->SetText("");
    // An empty text has no picture, so callers must check for null before they use the texture.
    EXPECT_FALSE(t->RenderedTexture(size));
}

TEST_F(RenderComponents, SpriteSizeFollowsPixelsPerUnit) {
    auto* s = Add<SpriteRenderer>(Make("Sprite"));
    // Without a sprite there is nothing to measure, and the size is zero.
    EXPECT_EQ(s->size(), Vector2(0, 0));
    std::vector<std::uint8_t> px(200 * 100 * 4, 255);
    s->sprite = Texture::FromPixels(200, 100, px.data());
    // By default 100 pixels make one unit: 200 x 100 pixels become 2 x 1.
    EXPECT_EQ(s->size(), Vector2(2, 1));
    s->pixelsPerUnit = 0;
    EXPECT_EQ(s->size(), Vector2(0, 0)) << "no division by zero";
}

}  // namespace
