/*
 * Checks that drawing and hit testing agree on one order: what is drawn last is hit first. Swatch
 * graphics write their name and final alpha to a shared journal instead of painting, and the
 * fixture compares the journal of a single frame with the expected list. Top asks the event system
 * which object lies under a pixel. Between them the tests cover sibling order, canvas sorting
 * order, nested canvases, raycast blocking and group alpha.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_fixture.h"

namespace uitest {
namespace {

// A graphic that journals its draws: "<object>@<alpha>".
class Swatch : public Graphic {
  public:
    // Shared by all swatches, so the order of entries is the draw order across objects and
    // canvases.
    static std::vector<std::string>& Draws() {
        static std::vector<std::string> d;
        return d;
    }
    void Draw(const GraphicDraw& where) override {
        char buf[32];
        // Two decimals turn the alpha into stable text, so products such as 0.5 * 0.4 can be
        // compared without a float tolerance.
        std::snprintf(buf, sizeof buf, "@%.2f", static_cast<double>(FinalColor(where.alpha).a));
        Draws().push_back(name() + buf);
    }
};

class UiOrder : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Swatch::Draws().clear();
    }
    // By default pieces are stacked on the same spot, so order alone decides which one is hit at
    // (200, 400). The centre is measured from the parent's bottom-left corner, not from the
    // screen.
    GameObject* Piece(const std::string& name, GameObject* parent, Vector2 centre = {200, 400},
                      Vector2 size = {100, 100}) {
        GameObject* go = MakeRect(name, parent, {0, 0}, {0, 0}, size, centre);
        Add<Swatch>(go);
        return go;
    }
    // Clears the journal before the frame, so entries from earlier frames do not mix in.
    std::vector<std::string> DrawnThisFrame() {
        Swatch::Draws().clear();
        Frame();
        return Swatch::Draws();
    }
    static std::string Top(Vector2 p) {
        GameObject* go = EventSystem::RaycastTop(p);
        return go ? go->name() : "none";
    }
    using Names = std::vector<std::string>;
};

TEST_F(UiOrder, SiblingsDrawInSiblingOrderChildrenAfterTheirParentAndTheLastDrawnIsHit) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* a = Piece("A", canvas);
    Piece("A1", a, {10, 10}, {20, 20});  // covers (150..170, 350..370)
    GameObject* b = Piece("B", canvas);
    Piece("C", canvas);
    EXPECT_EQ(DrawnThisFrame(), (Names{"A@1.00", "A1@1.00", "B@1.00", "C@1.00"}));
    EXPECT_EQ(Top({200, 400}), "C");
    EXPECT_EQ(Top({155, 355}), "C") << "A1 lies under C";

    b->transform()->SetAsLastSibling();
    // Moving B to the end gives A, C, B. Putting A at index 2 then gives C, B, A, and A1 moves
    // along with its parent.
    a->transform()->SetSiblingIndex(2);
    EXPECT_EQ(DrawnThisFrame(), (Names{"C@1.00", "B@1.00", "A@1.00", "A1@1.00"}));
    EXPECT_EQ(Top({155, 355}), "A1");
    EXPECT_EQ(Top({200, 400}), "A");
    EXPECT_EQ(Top({10, 10}), "none");
    // The full list runs from the topmost hit down, the reverse of the draw order above.
    EXPECT_EQ(EventSystem::RaycastAll({155, 355}),
              (std::vector<GameObject*>{a->transform()->GetChild(0)->gameObject(), a, b,
                                        GameObject::Find("C").TryGet()}));
}

TEST_F(UiOrder, CanvasesDrawBySortingOrderWhateverTheirCreationOrder) {
    // The canvas with the higher order is created first, so creation order and sorting order
    // disagree and the result shows which one counts.
    GameObject* popups = MakeCanvas("PopupCanvas", 10);
    GameObject* main = MakeCanvas("MainCanvas", 0);
    Piece("Popup", popups);
    Piece("Interface", main);
    EXPECT_EQ(DrawnThisFrame(), (Names{"Interface@1.00", "Popup@1.00"}));
    EXPECT_EQ(Top({200, 400}), "Popup");
    popups->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(DrawnThisFrame(), (Names{"Popup@1.00", "Interface@1.00"}));
    EXPECT_EQ(Top({200, 400}), "Interface");
}

TEST_F(UiOrder, ACanvasBelowAnotherCanvasIsPartOfIt) {
    GameObject* outer = MakeCanvas("Outer", 5);
    GameObject* inner = MakeCanvas("Inner", -100);
    inner->transform()->SetParent(outer->transform(), false);
    inner->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    Piece("Before", outer);
    Piece("InInner", inner);
    // The inner canvas was parented before the "Before" piece was added, so it has to be moved
    // behind it. Its order of -100 would put it first if nested canvases were sorted on their own.
    inner->transform()->SetAsLastSibling();
    EXPECT_EQ(DrawnThisFrame(), (Names{"Before@1.00", "InInner@1.00"}));
    EXPECT_FALSE(inner->GetComponent<Canvas>()->isRootCanvas());
}

TEST_F(UiOrder, HitTestSkipsNonTargetsAndSubtreesThatDoNotBlockRaycasts) {
    GameObject* canvas = MakeCanvas("Canvas");
    Piece("Under", canvas);
    GameObject* label = Piece("Label", canvas);
    label->GetComponent<Swatch>()->SetRaycastTarget(false);
    Frame();
    EXPECT_EQ(Top({200, 400}), "Under") << "a graphic that is no raycast target lets the pointer through";

    GameObject* overlay = Piece("Overlay", canvas);
    // The overlay's bottom-left corner is at (150, 350), so (50, 50) puts the child's centre at
    // (200, 400), on top of the rest of the stack.
    Piece("OverlayChild", overlay, {50, 50});
    Frame();
    EXPECT_EQ(Top({200, 400}), "OverlayChild");
    auto* group = Add<CanvasGroup>(overlay);
    group->SetBlocksRaycasts(false);
    Frame();
    EXPECT_EQ(Top({200, 400}), "Under") << "the whole subtree is hidden from the hit test";
    EXPECT_EQ(DrawnThisFrame(), (Names{"Under@1.00", "Label@1.00", "Overlay@1.00", "OverlayChild@1.00"}))
        << "but still drawn";
    group->SetEnabled(false);
    Frame();
    EXPECT_EQ(Top({200, 400}), "OverlayChild") << "a disabled group counts for nothing";
    overlay->SetActive(false);
    Frame();
    EXPECT_EQ(Top({200, 400}), "Under") << "inactive elements are neither drawn nor hit";
}

TEST_F(UiOrder, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* screen = Piece("Screen", canvas);
    GameObject* panel = Piece("Panel", screen);
    GameObject* fresh = Piece("Fresh", panel);
    GameObject* leaf = Piece("Leaf", panel);
    Add<CanvasGroup>(screen)->SetAlpha(0.5f);
    Add<CanvasGroup>(panel)->SetAlpha(0.4f);
    auto* restart = Add<CanvasGroup>(fresh);
    restart->SetAlpha(0.8f);
    // Makes the product start again at this group, so Fresh stays at 0.80 whatever the groups
    // above it are set to.
    restart->SetIgnoreParentGroups(true);
    leaf->GetComponent<Swatch>()->SetColor({1, 1, 1, 0.5f});
    // Panel is 0.5 * 0.4 = 0.20. Leaf has no group of its own, so its colour alpha of 0.5 is
    // multiplied by the panel's 0.20 to give 0.10.
    EXPECT_EQ(DrawnThisFrame(), (Names{"Screen@0.50", "Panel@0.20", "Fresh@0.80", "Leaf@0.10"}));
    screen->GetComponent<CanvasGroup>()->SetAlpha(0);
    // Screen, Panel and Leaf all multiply to zero and are skipped. Fresh ignores its parent groups
    // and is still drawn.
    EXPECT_EQ(DrawnThisFrame(), (Names{"Fresh@0.80"})) << "nothing invisible is drawn";
}

}  // namespace
}  // namespace uitest
