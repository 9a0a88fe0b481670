// Graphic: the base of what an interface element draws (Image, Text).
//
// A graphic draws into its element's rectangle with its colour, times the tint a button gives it for
// its state, times the alpha of the canvas groups above it. A graphic with raycastTarget is what the
// pointer's hit test finds; the events then go to it or to its nearest ancestor that handles them.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw2d.h"

namespace platform {

class ClassBuilder;
class RectTransform;

// Where and how a graphic is drawn this frame (worked out by layout).
struct GraphicDraw {
    ScreenRect rect;      // pixels
    float alpha = 1;      // product of the canvas groups above
    float scale = 1;      // pixels per canvas unit (font sizes are in canvas units)
    float rotation = 0;   // degrees, counter-clockwise
    Vector2 pivot{0, 0};  // pixels, the point the rotation turns about
};

class Graphic : public Behaviour {
  public:
    Color color() const { return color_; }
    void SetColor(const Color& value) { color_ = value; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // Set by a button for its colour state (white when no button tints it). Not saved.
    Color tint() const { return tint_; }
    void SetTint(const Color& value) { tint_ = value; }
    // The colour drawn: colour × tint, its alpha times `alpha`.
    Color FinalColor(float alpha) const;

    RectTransform* rectTransform() const;

    virtual void Draw(const GraphicDraw& where) = 0;

    static void Describe(ClassBuilder& c);

  protected:
    void Awake() override;

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color tint_ = Color::White();
};

}  // namespace platform
