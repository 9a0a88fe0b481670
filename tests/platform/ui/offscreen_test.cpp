#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/resources.h"
#include "platform/runtime/window_runner.h"
#include "platform/ui/ui_fixture.h"

namespace uitest {
namespace {

// One real frame through the offscreen GL runner: the interface must land on the picture where its
// rectangles are, in its colours, text included.
class UiOffscreen : public UiTest {
  protected:
    // The pixel at (x, y), y from the bottom as the interface counts it.
    static Color At(const Texture& shot, int x, int y) {
        std::size_t i =
            (static_cast<std::size_t>(shot.height - 1 - y) * static_cast<std::size_t>(shot.width) +
             static_cast<std::size_t>(x)) *
            4;
        return {shot.rgba[i] / 255.0f, shot.rgba[i + 1] / 255.0f, shot.rgba[i + 2] / 255.0f, 1};
    }
    static bool Near(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
    }
};

TEST_F(UiOffscreen, ImagesTextsAndCanvasGroupsDrawWhereTheirRectanglesAre) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* red = MakeImage("Red", canvas, {100, 100}, {100, 100});
    red->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    GameObject* faded = MakeImage("Faded", canvas, {300, 100}, {100, 100});
    faded->GetComponent<Image>()->SetColor({0, 0, 1, 1});
    Add<CanvasGroup>(faded)->SetAlpha(0.5f);
    GameObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {300, 120}, {200, 500});
    Text* text = Add<Text>(label);
    text->SetText("WWWW");
    text->SetFontSize(100);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor({0, 1, 0, 1});
    // The popup canvas draws above: its green square covers part of the red one.
    GameObject* popups = MakeCanvas("Popups", 5);
    MakeImage("Cover", popups, {150, 150}, {40, 40})->GetComponent<Image>()->SetColor({0, 1, 0, 1});

    std::string shotFile = dataDir_ + "/shot.png";
    std::filesystem::create_directories(dataDir_);
    WindowOptions o;
    o.offscreen = true;
    o.frames = 2;
    o.screenshotAtExit = shotFile;
    int code = RunWindowed(*runner, o);
    if (code == kWindowStartFailed) GTEST_SKIP() << "no offscreen GL on this machine";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(Screen::width(), 400);

    Resources::SetRoot(dataDir_);
    auto shot = Resources::Load<Texture>("shot");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 400);
    ASSERT_EQ(shot->height, 800);
    EXPECT_TRUE(Near(At(*shot, 100, 100), {1, 0, 0, 1})) << "red image";
    EXPECT_TRUE(Near(At(*shot, 160, 160), {0, 1, 0, 1})) << "the popup canvas on top";
    Color back = At(*shot, 10, 10);
    Color half = At(*shot, 300, 100);
    EXPECT_TRUE(Near(half, {back.r * 0.5f, back.g * 0.5f, back.b * 0.5f + 0.5f, 1}))
        << "half-transparent blue over the background";
    EXPECT_TRUE(Near(At(*shot, 200, 700), back)) << "nothing drawn outside the elements";
    // The label's glyphs: some pixels of its box are green, the box's corners are not.
    int green = 0;
    for (int y = 450; y < 550; ++y)
        for (int x = 60; x < 340; ++x)
            if (Near(At(*shot, x, y), {0, 1, 0, 1})) ++green;
    EXPECT_GT(green, 500) << "the text was rendered";
    EXPECT_TRUE(Near(At(*shot, 52, 442), back)) << "outside the glyphs";
    ASSERT_NE(text->texture(), nullptr);
    EXPECT_GT(text->texture()->width, 100);
}

}  // namespace
}  // namespace uitest
