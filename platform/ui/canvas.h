// Canvas: the root of an interface drawn over the 3D view in screen pixels (origin bottom-left).
//
// Every active, enabled canvas that has no canvas above it is a root canvas: its rectangle covers the
// screen, and the elements below it are laid out, drawn and hit-tested in tree order (a parent before
// its children, siblings in sibling order: later on top). Root canvases draw in ascending
// sortingOrder, those of equal order in the order they were enabled; a canvas below another canvas is
// part of that canvas. With a reference height set the canvas units are scaled so that the reference
// height fills the screen's height (scale = Screen::height() / referenceHeight); otherwise one unit is
// one pixel. A root canvas without a parent object has its Transform placed at the origin with the
// scale factor as its scale, so that an element's world position is its pixel position.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace platform {

class ClassBuilder;

class Canvas final : public Behaviour {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // 0: no reference, one canvas unit per pixel.
    float referenceHeight() const { return referenceHeight_; }
    void SetReferenceHeight(float height) { referenceHeight_ = height; }
    float scaleFactor() const;
    // Whether this canvas is a root canvas (no enabled canvas on an ancestor).
    bool isRootCanvas() const;

    // Active, enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();

    static void Describe(ClassBuilder& c);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    int sortingOrder_ = 0;
    float referenceHeight_ = 0;
};

}  // namespace platform
