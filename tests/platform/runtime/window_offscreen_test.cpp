// A real frame drawn through SDL's offscreen video and read back from the PNG files the runner
// writes: colours are checked where the scene's things must be.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/runtime/script.h"
#include "platform/runtime/window_runner.h"
#include "support/picture.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Stands in for the interface: one quad per frame in the render phase.
class QuadPainter : public EngineSystem {
public:
    QuadPainter() {
        // Rows from the top: red, then blue; columns: white, then black.
        const std::uint8_t px[] = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255};
        texture = Texture::FromPixels(2, 2, px);
    }
    void Render() override {
        Draw2D::Quad({10, 10, 30, 20}, Color(1, 1, 0, 1));
        // The texture's left column only (u 0..0.5): red above blue.
        Draw2D::Quad({150, 250, 40, 40}, Color::White(), texture.get(), {0, 0, 0.5f, 1});
    }
    std::shared_ptr<Texture> texture;
};

using testsupport::Picture;
using testsupport::Rgb;

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 40) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
                                         << want.g << ", " << want.b << ")";
}

class OffscreenFrame : public testsupport::EngineTest {
protected:
    GameObject* Shape(const std::string& name, const char* mesh, Vector3 position, std::shared_ptr<Material> m,
                      Vector3 scale = {1, 1, 1}) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        Add<MeshFilter>(go)->SetSharedMesh(Mesh::Primitive(mesh));
        Add<MeshRenderer>(go)->SetMaterial(std::move(m));
        return go;
    }
    GameObject* Sprite(const std::string& name, Vector3 position, Color color, int order) {
        GameObject* go = Make(name);
        go->SetLayer(8);
        go->transform()->SetPosition(position);
        auto* s = Add<SpriteRenderer>(go);
        std::vector<std::uint8_t> white(8 * 8 * 4, 255);
        s->sprite = Texture::FromPixels(8, 8, white.data());
        s->pixelsPerUnit = 8;  // one world unit square
        s->color = color;
        s->sortingOrder = order;
        return go;
    }
};

TEST_F(OffscreenFrame, DrawsMeshesMirroredObjectsTextSpritesAndInterface) {
    Screen::SetSize(200, 300);
    const std::string dir = dataDir_ + "/shots";
    std::filesystem::create_directories(dir);

    // The 3D view: perspective, lit from behind the camera, layer 8 left to the second camera.
    GameObject* camObject = Make("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform()->SetPosition({0, 0, -8});
    auto* cam = Add<Camera>(camObject);
    cam->backgroundColor = Color(0, 0, 0.5f, 1);
    cam->cullingMask = LayerMask(~(LayerBit(8) | LayerBit(9)));
    GameObject* sun = Make("Sun");
    auto* light = Add<Light>(sun);  // forward +z: faces turned to the camera are fully lit
    light->color = Color::White();
    Add<RenderSettings>(sun)->ambientLight = Color(0.2f, 0.2f, 0.2f, 1);

    auto red = std::make_shared<Material>(Color(1, 0, 0, 1));
    auto blue = std::make_shared<Material>(Color(0, 0, 1, 1));
    GameObject* redCube = Shape("Red Cube", "Cube", {-1.5f, 2.5f, 0}, red);
    // A quad is one-sided: mirrored it must still show its front, turned away it must not show.
    GameObject* mirrored = Shape("Mirrored", "Quad", {1.5f, 2.5f, 0}, std::make_shared<Material>(Color(0, 1, 0, 1)), {-1, 1, 1});
    GameObject* turned = Shape("Turned Away", "Quad", {1.5f, 0.8f, 0}, red);
    turned->transform()->SetRotation(Quat::Euler(0, 180, 0));
    // Two cubes share blue; one turns yellow through its own copy. A black cube glows by emission.
    GameObject* shared = Shape("Shared", "Cube", {-1.5f, 0.8f, 0}, blue);
    GameObject* own = Shape("Own", "Cube", {-1.5f, -0.9f, 0}, blue);
    own->GetComponent<MeshRenderer>()->material()->SetColor(Color(1, 1, 0, 1));
    GameObject* glow = Shape("Glow", "Sphere", {1.5f, -0.9f, 0}, std::make_shared<Material>(Color::Black()));
    glow->GetComponent<MeshRenderer>()->material()->SetColor("_EmissionColor", Color(0, 1, 1, 1));
    GameObject* hidden = Shape("Hidden", "Cube", {0, 0.8f, 0}, red, {0.5f, 0.5f, 0.5f});
    hidden->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* unseen = Shape("Unseen", "Cube", {0, 2.5f, 0}, red, {0.5f, 0.5f, 0.5f});
    unseen->SetLayer(9);  // in no camera's culling mask
    GameObject* label = Make("Label");
    label->transform()->SetPosition({0, -2.6f, 0});
    auto* text = Add<TextMesh>(label);
    text->SetText("8888");
    text->characterSize = 0.6f;

    // The 2D view on top: orthographic, clearing depth only, seeing only layer 8; a half-clear blue
    // sprite in front of an opaque red one mixes to purple.
    GameObject* cam2Object = Make("Sprite Camera");
    cam2Object->transform()->SetPosition({0, 0, -10});
    auto* cam2 = Add<Camera>(cam2Object);
    cam2->orthographic = true;
    cam2->orthographicSize = 5;
    cam2->depth = 1;
    cam2->clearFlags = CameraClearFlags::Depth;
    cam2->cullingMask = LayerMask(LayerBit(8));
    Sprite("Back", {0, -4, 0}, Color(1, 0, 0, 1), 0);
    Sprite("Front", {0.5f, -4, -1}, Color(0, 0, 1, 0.5f), 1);  // nearer, and later by sorting order
    Sprite("Under", {-0.5f, -4, -2}, Color(0, 1, 0, 1), -1);   // nearest, but drawn first: covered

    QuadPainter painter;
    runner->world().AddSystem(&painter);
    std::string error;
    auto script = Script::Parse("at 1 screenshot " + dir + "/early.png\n", "test", error);
    ASSERT_TRUE(script) << error;
    runner->SetScript(*script);

    WindowOptions options;
    options.offscreen = true;
    options.frames = 3;
    options.screenshotAtExit = dir + "/last.png";
    int code = RunWindowed(*runner, options);
    runner->world().RemoveSystem(&painter);
    if (code == kWindowStartFailed)
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine (see the message above)";
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(runner->screenshot) << "the screenshot hook goes with the window";
    EXPECT_EQ(Errors(""), 0u) << Log::Lines().back().message;

    Resources::SetRoot(dir);
    ASSERT_TRUE(Resources::Load<Texture>("early")) << "the script's screenshot";
    auto last = Resources::Load<Texture>("last");
    ASSERT_TRUE(last);
    Picture pic(last);
    ASSERT_EQ(pic.width(), 200);
    ASSERT_EQ(pic.height(), 300);

    auto at = [&](GameObject* go) { return cam->WorldToScreenPoint(go->transform()->position()); };
    EXPECT_TRUE(Near(pic.At(5, 295), {0, 0, 128})) << "the background colour";
    EXPECT_TRUE(Near(pic.At(at(redCube)), {255, 0, 0})) << "the lit red cube";
    EXPECT_TRUE(Near(pic.At(at(mirrored)), {0, 255, 0})) << "the mirrored quad shows its front";
    EXPECT_TRUE(Near(pic.At(at(turned)), {0, 0, 128})) << "a quad turned away is culled";
    EXPECT_TRUE(Near(pic.At(at(shared)), {0, 0, 255})) << "the shared material stays blue";
    EXPECT_TRUE(Near(pic.At(at(own)), {255, 255, 0})) << "the own copy is yellow";
    EXPECT_TRUE(Near(pic.At(at(glow)), {0, 255, 255})) << "emission shows on a black material";
    EXPECT_TRUE(Near(pic.At(at(hidden)), {0, 0, 128})) << "a disabled renderer draws nothing";
    EXPECT_TRUE(Near(pic.At(at(unseen)), {0, 0, 128})) << "culling masks leave out its layer";

    // The label: white ink somewhere around its centre, background beside it.
    Vector3 c = at(label);
    int white = 0;
    for (int dx = -40; dx <= 40; ++dx)
        for (int dy = -10; dy <= 10; ++dy) {
            Rgb p = pic.At(c.x + static_cast<float>(dx), c.y + static_cast<float>(dy));
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(white, 20) << "the text label's glyphs";

    auto at2 = [&](Vector3 world) { return cam2->WorldToScreenPoint(world); };
    EXPECT_TRUE(Near(pic.At(at2({-0.3f, -4, 0})), {255, 0, 0})) << "the back sprite over the green one";
    EXPECT_TRUE(Near(pic.At(at2({0.25f, -4, 0})), {128, 0, 128})) << "half-clear blue over red";
    EXPECT_TRUE(Near(pic.At(at2({-0.8f, -4, 0})), {0, 255, 0})) << "the part of the green sprite left uncovered";

    EXPECT_TRUE(Near(pic.At(25, 20), {255, 255, 0})) << "the interface quad on top";
    EXPECT_TRUE(Near(pic.At(170, 282), {255, 0, 0})) << "a texture's top row at the top";
    EXPECT_TRUE(Near(pic.At(170, 258), {0, 0, 255})) << "its bottom row at the bottom";
    // Filtering blends towards the sub-rectangle's edge, but the black column itself is left out.
    EXPECT_GT(pic.At(188, 282).r, 100) << "the sub-rectangle leaves the black column out";
}

}  // namespace
