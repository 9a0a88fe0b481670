// The demo scene (the start scene of the build list): drawn offscreen at both phone sizes, its things
// must land on the picture in their colours; run headless, its button must log, count on the label,
// sound and start the animated object's spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/runtime/window_runner.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/picture.h"
#include "support/probe.h"

#include "demo_behaviours.h"

using namespace platform;

namespace {

using testsupport::Picture;
using testsupport::Rgb;

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want about ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

bool Whitish(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// The scene's camera background (0.09, 0.11, 0.16).
const Rgb kBackground{23, 28, 41};

class DemoScene : public testsupport::EngineTest {
protected:
    void SetUp() override {
        RegisterDemoBehaviours();
        EngineTest::SetUp();
    }
    GameObject* Find(const std::string& name) {
        GameObject* go = GameObject::Find(name).TryGet();
        EXPECT_NE(go, nullptr) << "the demo scene has no \"" << name << "\"";
        return go;
    }
    Vector2 OnScreen(const std::string& name) {
        Vector3 p = Camera::main()->WorldToScreenPoint(Find(name)->transform()->position());
        return {p.x, p.y};
    }
    ScreenRect RectOf(const std::string& name) { return Find(name)->GetComponent<RectTransform>()->screenRect(); }
};

class DemoSceneOffscreen : public DemoScene, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DemoSceneOffscreen, ShowsTheLitCubesTheMirroredObjectTheTextAndTheButton) {
    const auto [width, height] = GetParam();
    ASSERT_TRUE(runner->Start("Demo"));
    Screen::SetSize(width, height);
    const std::string shot = dataDir_ + "/demo.png";
    std::filesystem::create_directories(dataDir_);
    WindowOptions options;
    options.offscreen = true;
    options.frames = 3;
    options.screenshotAtExit = shot;
    int code = RunWindowed(*runner, options);
    if (code == kWindowStartFailed)
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine (see the message above)";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Errors(""), 0u) << "the demo scene loads and runs without errors";
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0u);

    Resources::SetRoot(dataDir_);
    auto texture = Resources::Load<Texture>("demo");
    ASSERT_TRUE(texture);
    Picture pic(texture);
    ASSERT_EQ(pic.width(), width);
    ASSERT_EQ(pic.height(), height);
    const float s = static_cast<float>(height) / 960.0f;  // the canvas's reference height

    EXPECT_TRUE(Near(pic.At(3, static_cast<float>(height) - 3), kBackground, 6)) << "the camera's clear colour";

    // The red cube: red at its centre, and its faces lit differently by the light (the top, turned
    // to the light, brighter than the sides).
    Vector2 red = OnScreen("Red Cube");
    Rgb centre = pic.At(red);
    EXPECT_TRUE(centre.r > 90 && centre.r > 3 * centre.g && centre.r > 3 * centre.b)
        << "the red cube's centre: " << centre.r << ", " << centre.g << ", " << centre.b;
    int darkest = 255, brightest = 0;
    for (float dx = -60; dx <= 60; dx += 3)
        for (float dy = -60; dy <= 60; dy += 3) {
            Rgb p = pic.At(red.x + dx * s, red.y + dy * s);
            if (p.r < 3 * p.g || p.r < 3 * p.b) continue;  // not the cube
            darkest = std::min(darkest, p.r);
            brightest = std::max(brightest, p.r);
        }
    EXPECT_GT(brightest - darkest, 60) << "faces shaded by the light";
    EXPECT_TRUE(Near(pic.At(OnScreen("Green Cube")), {30, 180, 50}, 80)) << "another colour";

    // The mirrored quad (negative x scale from its parent) still shows its front, lit cyan: drawn
    // with the normal winding it would be culled and the background would show.
    EXPECT_TRUE(Near(pic.At(OnScreen("Mirrored Quad")), {26, 230, 230}, 30)) << "the mirrored quad";
    Vector2 mirroredCube = OnScreen("Mirrored Cube");
    Rgb orange = pic.At(mirroredCube);
    EXPECT_TRUE(orange.r > 150 && orange.g > 40 && orange.b < 60) << "the mirrored cube: " << orange.r << ", " << orange.g
                                                                   << ", " << orange.b;

    // The title text: white glyphs inside its rectangle, background at its top-left corner.
    ScreenRect title = RectOf("Title");
    EXPECT_NEAR(title.height, 90 * s, 1) << "the canvas scales from its reference height";
    EXPECT_GT(pic.Count(title, Whitish), static_cast<int>(800 * s * s)) << "the title's glyphs";
    EXPECT_TRUE(Near(pic.At(title.x + 4, title.y + title.height - 4), kBackground, 6)) << "beside the glyphs";

    // The button: its blue face around its white caption.
    ScreenRect button = RectOf("Button");
    EXPECT_NEAR(button.width, 260 * s, 1);
    EXPECT_TRUE(Near(pic.At(button.x + 10 * s, button.y + button.height / 2), {51, 128, 242}, 12)) << "the button's face";
    EXPECT_TRUE(Near(pic.At(button.x + button.width - 10 * s, button.y + 10 * s), {51, 128, 242}, 12));
    EXPECT_GT(pic.Count(button, Whitish), static_cast<int>(400 * s * s)) << "the caption on the button";

    // The image: the sprite's white face tinted orange inside its dark frame.
    ScreenRect tile = RectOf("Tile");
    EXPECT_TRUE(Near(pic.At(tile.x + tile.width / 2, tile.y + tile.height / 2), {255, 140, 26}, 12)) << "the tinted sprite";
    Rgb frame = pic.At(tile.x + 3 * s, tile.y + tile.height / 2);
    EXPECT_LT(frame.r, 80) << "the sprite's dark frame";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, DemoSceneOffscreen, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

TEST_F(DemoScene, TheButtonLogsCountsSoundsAndSpinsTheAnimatedObject) {
    ASSERT_TRUE(runner->Start("Demo"));
    runner->Step(30);
    EXPECT_EQ(Errors(""), 0u);
    auto* animator = Find("Spinner")->GetComponent<Animator>().TryGet();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Float"));
    EXPECT_GT(Find("Spinner")->transform()->localPosition().y, -0.9f) << "floating up from its place";

    auto* source = Find("Button")->GetComponent<AudioSource>().TryGet();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    Vector2 centre = Find("Button")->GetComponent<RectTransform>()->screenCenter();
    for (int click = 1; click <= 2; ++click) {
        InputState::Get().QueueMouseMove(centre.x, centre.y);
        InputState::Get().QueueMouseButton(0, true);
        runner->Step();
        InputState::Get().QueueMouseButton(0, false);
        runner->Step();
        EXPECT_EQ(Log::Count(LogLevel::Info, "Demo button clicked (" + std::to_string(click) + ")"), 1u) << click;
    }
    EXPECT_EQ(Find("Status")->GetComponent<Text>()->text(), "Clicks: 2");
    EXPECT_TRUE(source->isPlaying()) << "the click sound";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Spin"));
    // Each spin lasts 0.8 s; the second click came during the first, so a second spin follows it,
    // then the object floats again.
    runner->Step(60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Spin"));
    runner->Step(60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Float"));

    // A press that slides off the button before the release is no click.
    InputState::Get().QueueMouseMove(centre.x, centre.y);
    InputState::Get().QueueMouseButton(0, true);
    runner->Step();
    InputState::Get().QueueMouseMove(centre.x, centre.y + 300);
    InputState::Get().QueueMouseButton(0, false);
    runner->Step();
    EXPECT_EQ(Log::Count(LogLevel::Info, "Demo button clicked"), 2u);
    EXPECT_EQ(Errors(""), 0u);
}

}  // namespace
