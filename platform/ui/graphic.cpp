/*
 * Supplies what graphics share, namely the final colour and a guaranteed RectTransform, and draws
 * an Image as a single quad from the values that the layout passes in.
 */
#include "platform/ui/graphic.h"

#include "platform/core/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Color Graphic::FinalColor(float alpha) const {
    Color c = color_ * tint_;
    // The canvas groups' alpha comes last: 0.4 from colour and tint with a group alpha of 0.5
    // draws at 0.2.
    c.a *= alpha;
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return ui::Find<RectTransform>(*gameObject());
}

void Graphic::Awake() {
    // Added only when missing, so several graphics on one object share it.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Describe(ClassBuilder& c) {
    c.Property("color", &Graphic::color, &Graphic::SetColor);
    c.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

// ---- Image --------------------------------------------------------------------------------------------

void Image::Draw(const GraphicDraw& where) {
    Color c = FinalColor(where.alpha);
    if (c.a <= 0 || where.rect.width <= 0 || where.rect.height <= 0) return;
    Draw2D::Quad(where.rect, c, sprite_.get(), {0, 0, 1, 1}, where.rotation, where.pivot);
}

void Image::Describe(ClassBuilder& c) {
    // Without this call the shared properties would not be registered for Image.
    Graphic::Describe(c);
    c.Property("sprite", &Image::sprite, &Image::SetSprite);
}

}  // namespace platform
