/*
 * Checks the step from anchors, pivot, size and anchored position to screen pixels on a 400 x 800
 * screen, with y counted from the bottom. Tests build elements, run a frame so that layout
 * happens, and compare the resulting rectangles. They also cover the link between RectTransform
 * and Transform: either can move the element, and the other reads the new place at once.
 * Rectangles are recomputed by a frame, so changes to the screen, the canvas or the active state
 * are followed by one before they are checked.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace uitest {
namespace {

using UiLayout = UiTest;

// Compares the four numbers separately, so a failure shows which one is wrong and for which
// element.
void ExpectRect(const ScreenRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_FLOAT_EQ(r.x, x) << what;
    EXPECT_FLOAT_EQ(r.y, y) << what;
    EXPECT_FLOAT_EQ(r.width, w) << what;
    EXPECT_FLOAT_EQ(r.height, h) << what;
}

TEST_F(UiLayout, AnchorsPivotSizeAndPositionPlaceTheRectangleInsideItsParent) {
    GameObject* canvas = MakeCanvas("Canvas");
    // A panel inset by 20 pixels on every side: {20, 20, 360, 760}.
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {-40, -40}, {0, 0});
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, size, position, pivot;
        ScreenRect expect;
    };
    // Expected values are screen pixels, while the inputs are relative to the panel. For the
    // top-right case the anchor is the panel's corner (380, 780), the position moves it to (370,
    // 775), and the pivot (1, 1) puts the 100 x 50 rectangle at (270, 725). For the stretched case
    // the size is added to the anchored span: 360 - 20 = 340 wide.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {0.5f, 0.5f}, {150, 375, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {100, 50}, {10, 5}, {0, 0}, {30, 25, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {100, 50}, {-10, -5}, {1, 1}, {270, 725, 100, 50}},
        {"stretched across", {0, 0.5f}, {1, 0.5f}, {-20, 40}, {0, 10}, {0.5f, 0.5f}, {30, 390, 340, 40}},
        {"pivot at its right bottom",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {1, 0},
         {100, 400, 100, 50}},
        {"stretched fully, pivot off centre",
         {0, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {0.25f, 0.75f},
         {20, 20, 360, 760}},
    };
    // Filled in the order of the cases, so index i below pairs an element with its expectation.
    // All are laid out by the same frame.
    std::vector<RectTransform*> rts;
    for (const Case& c : cases)
        rts.push_back(MakeRect(c.what, panel, c.anchorMin, c.anchorMax, c.size, c.position, c.pivot)
                          ->GetComponent<RectTransform>()
                          .Get());
    Frame();
    ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), 20, 20, 360, 760, "panel");
    for (std::size_t i = 0; i < rts.size(); ++i) {
        const Case& c = cases[i];
        ExpectRect(rts[i]->screenRect(), c.expect.x, c.expect.y, c.expect.width, c.expect.height, c.what);
        // The Transform sits at the pivot's pixel.
        Vector3 p = rts[i]->transform()->position();
        // For the top-right case this is 270 + 1 * 100 = 370, the pixel where the pivot was
        // placed.
        EXPECT_FLOAT_EQ(p.x, c.expect.x + c.pivot.x * c.expect.width) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.expect.y + c.pivot.y * c.expect.height) << c.what;
        // Layout must not write back to the input values, or they would drift from frame to frame.
        EXPECT_EQ(rts[i]->anchoredPosition(), c.position) << c.what;
        EXPECT_TRUE(rts[i]->laidOut()) << c.what;
    }
}

TEST_F(UiLayout, AReferenceHeightScalesCanvasUnitsAndCornerAnchorsFollowAResize) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<Canvas>()->SetReferenceHeight(400);  // screen 800 high: 2 pixels per unit
    auto* corner = MakeRect("Corner", canvas, {0, 0}, {0, 0}, {50, 25}, {10, 10}, {0, 0})
                       ->GetComponent<RectTransform>()
                       .Get();
    auto* top = MakeRect("Top", canvas, {1, 1}, {1, 1}, {50, 25}, {0, 0}, {1, 1})
                    ->GetComponent<RectTransform>()
                    .Get();
    Frame();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2);
    // With 2 pixels per unit, the position (10, 10) becomes (20, 20) and the size 50 x 25 becomes
    // 100 x 50.
    ExpectRect(corner->screenRect(), 20, 20, 100, 50, "corner");
    ExpectRect(top->screenRect(), 300, 750, 100, 50, "top right");
    EXPECT_EQ(corner->transform()->position(), Vector3(20, 20, 0)) << "world position = pixels";

    Screen::SetSize(600, 1200);  // scale 3, canvas 200 x 400 units
    Frame();
    ExpectRect(corner->screenRect(), 30, 30, 150, 75, "corner after resize");
    // The pivot is the element's own top-right corner, so the rectangle starts at 600 - 150 = 450
    // and 1200 - 75 = 1125.
    ExpectRect(top->screenRect(), 450, 1125, 150, 75, "top right stays at the top right");

    // Zero switches scaling off, so units equal pixels again whatever the screen size.
    canvas->GetComponent<Canvas>()->SetReferenceHeight(0);
    Frame();
    ExpectRect(corner->screenRect(), 10, 10, 50, 25, "no reference: one unit per pixel");
}

TEST_F(UiLayout, MovingTheTransformMovesTheElementAndTheLastWriteWins) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* label = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 20}, {0, 0});
    auto* rt = label->GetComponent<RectTransform>().Get();
    Frame();
    EXPECT_EQ(rt->screenCenter(), Vector2(200, 400));

    // A label placed at the pointer's pixel through its Transform.
    label->transform()->SetPosition({123, 456, 0});
    // The anchor point is the canvas centre (200, 400), so the offset is 123 - 200 = -77 and 456 -
    // 400 = 56. No frame has run since the move.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-77, 56)) << "reads the move at once";
    Frame();
    EXPECT_EQ(rt->screenCenter(), Vector2(123, 456));
    EXPECT_EQ(label->transform()->position(), Vector3(123, 456, 0));

    rt->SetAnchoredPosition({10, -10});
    // The new offset replaces the earlier move instead of adding to it: (200 + 10, 400 - 10).
    EXPECT_EQ(label->transform()->position(), Vector3(210, 390, 0)) << "moves the Transform at once";
    Frame();
    EXPECT_EQ(rt->screenCenter(), Vector2(210, 390));

    // Children follow a parent that moves.
    GameObject* child = MakeRect("Child", label, {0, 0}, {0, 0}, {10, 10}, {0, 0}, {0, 0});
    Frame();
    // The label is 60 x 20 around (210, 390), so its bottom-left corner, where the child is
    // anchored, is (180, 380).
    ExpectRect(child->GetComponent<RectTransform>()->screenRect(), 180, 380, 10, 10,
               "child at the label's corner");
    label->transform()->SetPosition({100, 100, 0});
    Frame();
    ExpectRect(child->GetComponent<RectTransform>()->screenRect(), 70, 90, 10, 10, "child moved with it");
}

TEST_F(UiLayout, AnElementMadeAtTheRootKeepsItsAnchoredPlacementWhenParentedToACanvas) {
    GameObject* canvas = MakeCanvas("Canvas");
    Frame();
    GameObject* go = Make("Late");
    auto* rt = Add<RectTransform>(go);
    // The placement is set while there is no parent to measure against. Parenting must keep these
    // values and let the next layout resolve them.
    rt->Set({1, 0}, {1, 0}, {40, 40}, {-30, 30});
    go->transform()->SetParent(canvas->transform(), false);
    Frame();
    // The anchor is the bottom-right corner (400, 0), and the position is added to it: (370, 30).
    EXPECT_EQ(rt->screenCenter(), Vector2(370, 30));
}

TEST_F(UiLayout, OnlyActiveElementsUnderAnEnabledCanvasAreLaidOut) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* inside =
        MakeRect("Inside", panel, {0, 0}, {0, 0}, {10, 10}, {5, 5})->GetComponent<RectTransform>().Get();
    GameObject* loose = Make("Loose");
    auto* outside = Add<RectTransform>(loose);
    Frame();
    EXPECT_TRUE(inside->laidOut());
    EXPECT_FALSE(outside->laidOut()) << "not under a canvas";
    panel->SetActive(false);
    Frame();
    // The flag goes back to false once the element drops out of layout, so it describes the latest
    // frame and not whether layout ever happened.
    EXPECT_FALSE(inside->laidOut());
    // Activated again, so that the disabled canvas is the sole reason the element is skipped next.
    panel->SetActive(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Frame();
    EXPECT_FALSE(inside->laidOut());
}

TEST_F(UiLayout, GraphicsAndCanvasesBringTheirRectTransform) {
    // Starts from bare objects and adds no RectTransform by hand, so those found below must have
    // come with the Canvas and the Image.
    GameObject* canvas = Make("Canvas");
    Add<Canvas>(canvas);
    GameObject* go = Make("Picture");
    go->transform()->SetParent(canvas->transform(), false);
    Add<Image>(go);
    EXPECT_TRUE(canvas->GetComponent<RectTransform>());
    EXPECT_TRUE(go->GetComponent<RectTransform>());
    // Exactly one, so adding a graphic does not leave a duplicate behind.
    EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u);
}

}  // namespace
}  // namespace uitest
