// RectTransform: the rectangle of an interface element, laid out inside its parent's rectangle.
//
// It sits beside the object's Transform. Units are canvas units: screen pixels divided by the canvas's
// scale factor (canvas.h). The parent's rectangle gives two anchor points (anchorMin, anchorMax as
// fractions of it); the element's size is their distance plus sizeDelta; its pivot (a fraction of its
// own size) sits at the anchor reference point (the anchors blended by the pivot) plus
// anchoredPosition.
//
// The Transform and the rectangle agree by one rule: layout writes the Transform's local position as
// the pivot's place in the parent (so transform()->position() of an element under a canvas is its
// pivot's screen pixel), and a local position that someone else changed since the RectTransform woke
// or was last laid out is taken as the new placement (anchoredPosition is worked out from it). So
// SetPosition on an element's Transform moves the element, SetAnchoredPosition moves the Transform,
// and whichever was written last wins. An element's placement in a file is its anchoredPosition (the
// node's own "position" does not count once the RectTransform is there).
//
// Layout runs before pointer dispatch and before drawing each frame (and on demand through
// EventSystem::UpdateLayout); rectangles read in between are those of the last layout. Rotation is
// drawn but not taken into account by layout or hit tests.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw2d.h"

namespace platform {

class ClassBuilder;
class Canvas;

class RectTransform final : public Component {
  public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v) { pivot_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }
    // The pivot's offset from the anchor reference point; follows the Transform when game code moved it.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    // Anchors, size and position in one go (stretch or fixed), for elements made in code.
    void Set(const Vector2& anchorMinimum, const Vector2& anchorMaximum, const Vector2& size,
             const Vector2& position, const Vector2& pivotPoint = {0.5f, 0.5f});

    // The element's rectangle relative to its pivot, in canvas units (x, y: the bottom-left corner).
    ScreenRect rect() const { return rect_; }
    // The element's rectangle in screen pixels, as of the last layout.
    ScreenRect screenRect() const { return screenRect_; }
    Vector2 screenCenter() const {
        return {screenRect_.x + screenRect_.width * 0.5f, screenRect_.y + screenRect_.height * 0.5f};
    }
    // Whether the last layout reached the element (it is active under an enabled canvas).
    bool laidOut() const;

    static void Describe(ClassBuilder& c);

    // Layout's side (event_system.cpp). `parentRect` is the parent's rectangle in the parent's own
    // units, relative to the parent's Transform origin. Writes the local position and rect().
    void Layout(const ScreenRect& parentRect);
    void SetLaidOut(const ScreenRect& screen, std::uint64_t pass) {
        screenRect_ = screen;
        layoutPass_ = pass;
    }
    // Root canvases are driven directly: their rectangle covers the screen.
    void SetDriven(const ScreenRect& localRect) {
        rect_ = localRect;
        lastReference_ = {0, 0};
    }

  protected:
    void Awake() override;

  private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{0, 0};
    // The local position (x, y) that layout or SetAnchoredPosition last wrote; a different one means
    // the Transform was moved by someone else. Set at the latest when the component wakes.
    std::optional<Vector2> written_;
    Vector2 lastReference_{0, 0};  // anchor reference point of the last layout, parent units
    ScreenRect rect_{-50, -50, 100, 100};
    ScreenRect screenRect_{};
    std::uint64_t layoutPass_ = 0;
};

}  // namespace platform
