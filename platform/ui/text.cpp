/*
 * Draws a label as one textured quad. Draw works out the pixel size and wrap width, has Rerender
 * rebuild the texture when these, the text or the alignment differ from the last render, then
 * places the block in the rectangle. Colour is applied to the quad, so fades and tints need no new
 * texture.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/font.h"

namespace platform {

namespace {

// Relies on TextAnchor being numbered row by row: 5 gives column 5 % 3 = 2 (right) and row 5 / 3 =
// 1 (middle).
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

void Text::Rerender(int pixelSize, int wrapWidth) {
    // Recorded before rendering, so a failed render is not tried again each frame but waits until
    // one of these values changes.
    renderedText_ = text_;
    renderedSize_ = pixelSize;
    renderedWrap_ = wrapWidth;
    renderedAlignment_ = alignment_;
    RenderedText rendered;
    std::string problem;
    if (text_.empty() || !Font::Render(text_, pixelSize, wrapWidth, static_cast<TextAlignment>(Column(alignment_)),
                                       rendered, problem)) {
        texture_.reset();
        return;
    }
    if (texture_)
        texture_->SetPixels(rendered.width, rendered.height, rendered.rgba.data());
    else
        texture_ = Texture::FromPixels(rendered.width, rendered.height, rendered.rgba.data());
}

void Text::Draw(const GraphicDraw& where) {
    // Headless: keep the text, draw nothing, never touch the font.
    if (!Draw2D::Active()) return;
    Color c = FinalColor(where.alpha);
    if (c.a <= 0 || text_.empty()) return;
    // 14 units at scale 1.5 give 21 pixels; at scale 0.01 the rounded 0 is raised to 1.
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * where.scale)));
    // 0 stands for no wrapping, so a wrapping label in a rectangle under one pixel wide is held at
    // 1.
    int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(where.rect.width))) : 0;
    if (text_ != renderedText_ || pixelSize != renderedSize_ || wrapWidth != renderedWrap_ ||
        alignment_ != renderedAlignment_)
        Rerender(pixelSize, wrapWidth);
    if (!texture_) return;
    auto w = static_cast<float>(texture_->width), h = static_cast<float>(texture_->height);
    const ScreenRect& r = where.rect;
    float x = r.x, y = r.y;
    switch (Column(alignment_)) {
        case 0:
            x = r.x;
            break;
        case 1:
            x = r.x + (r.width - w) * 0.5f;
            break;
        default:
            x = r.x + r.width - w;
            break;
    }
    switch (Row(alignment_)) {
        case 0:
            // y grows upwards: with r.y 100, height 50 and h 20, the upper row puts the block's
            // bottom at 130 and the middle row at 115.
            y = r.y + r.height - h;
            break;
        case 1:
            y = r.y + (r.height - h) * 0.5f;
            break;
        default:
            y = r.y;
            break;
    }
    // Whole pixels keep the glyphs sharp.
    Draw2D::Quad({std::round(x), std::round(y), w, h}, c, texture_.get(), {0, 0, 1, 1}, where.rotation,
                 where.pivot);
}

void Text::Describe(ClassBuilder& c) {
    Graphic::Describe(c);
    c.Property("text", &Text::text, &Text::SetText);
    c.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
    c.Property("alignment", &Text::alignment, &Text::SetAlignment);
    c.Property("wrap", &Text::wrap, &Text::SetWrap);
}

}  // namespace platform
