// TextMesh: a text label placed in the world (the code lock's digits).
//
// The text is read and written like any field; windowed and offscreen runs draw it, rendered with
// the DejaVu Sans font into a texture, on a quad facing −z at the object's place, unlit and
// transparent. One line is characterSize * fontSize / 10 world units tall before the object's scale
// (fontSize 0 means 16). The label is hidden while a Renderer on the same object is disabled.
// Headless runs keep the text and draw nothing.
#pragma once

#include "platform/core/text_anchor.h"

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/render/draw2d.h"
#include "platform/render/font.h"

namespace platform {

class TextMesh : public Component {
public:
    std::string text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }

    Color color = Color::White();
    int fontSize = 0;
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;

    // The label's picture (white glyphs, alpha coverage) for the current text, rendered on demand;
    // nullptr for an empty text or when no font can be opened. `worldSize` gets the quad's size.
    const Texture* RenderedTexture(Vector2& worldSize);

    static void Describe(ClassBuilder& c);

private:
    std::string text_;
    std::shared_ptr<Texture> texture_;
    std::string renderedText_;
    TextAlignment renderedAlignment_ = TextAlignment::Center;
    bool rendered_ = false;
};

}  // namespace platform
