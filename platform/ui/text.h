// Text: a text label drawn with the DejaVu Sans font (SDL2_ttf).
//
// The text is UTF-8; "\n" breaks lines, and with wrap set lines also break at the rectangle's width.
// The block of lines is placed in the element's rectangle by `alignment`. fontSize is in canvas units
// (scaled with the canvas to pixels). The label is rendered into a texture when it is first drawn and
// again whenever its text, size, wrap width or alignment changed; runs without a drawing surface
// (headless) keep the text and render nothing, and never open the font.
#pragma once

#include <memory>
#include <string>

#include "platform/core/reflect.h"
#include "platform/core/text_anchor.h"
#include "platform/ui/graphic.h"

namespace platform {

class Text final : public Graphic {
  public:
    std::string text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value) { fontSize_ = value; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value) { alignment_ = value; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool value) { wrap_ = value; }

    // The rendered label (nullptr until drawn on a real surface, or for an empty text).
    const Texture* texture() const { return texture_.get(); }

    void Draw(const GraphicDraw& where) override;

    static void Describe(ClassBuilder& c);

  private:
    void Rerender(int pixelSize, int wrapWidth);

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    std::shared_ptr<Texture> texture_;
    // What texture_ shows; a difference means it must be rendered again.
    std::string renderedText_;
    int renderedSize_ = -1, renderedWrap_ = -1;
    TextAnchor renderedAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace platform
