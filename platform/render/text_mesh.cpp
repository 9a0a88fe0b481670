/*
 * Renders a label's text into a texture on demand and works out how large the quad showing it is
 * in the world. The picture is kept together with the text and alignment it was made from, while
 * the size is computed again on each call that has a picture, so fontSize and characterSize can
 * change without a new render.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/font.h"

namespace platform {
namespace {

constexpr int kRasterPixels = 64;  // glyph height the label is rendered at, whatever its world size
constexpr int kDefaultFontSize = 16;

int LineCount(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

const Texture* TextMesh::RenderedTexture(Vector2& worldSize) {
    worldSize = {0, 0};
    if (text_.empty()) return nullptr;
    // The text and alignment are recorded before rendering, so a failure is remembered too: its
    // problem is logged once, and later calls return nullptr until one of the two changes.
    if (!rendered_ || renderedText_ != text_ || renderedAlignment_ != alignment) {
        rendered_ = true;
        renderedText_ = text_;
        renderedAlignment_ = alignment;
        texture_.reset();
        RenderedText rendered;
        std::string problem;
        if (!Font::Render(text_, kRasterPixels, 0, alignment, rendered, problem)) {
            if (!problem.empty()) Debug::LogError("Text label \"" + name() + "\": " + problem);
            return nullptr;
        }
        texture_ = Texture::FromPixels(rendered.width, rendered.height, rendered.rgba.data());
    }
    if (!texture_ || texture_->height <= 0) return nullptr;
    // With characterSize 1 and fontSize 0 a line is 1 * 16 / 10 = 1.6 units tall. Two lines make
    // 3.2, and a 160 by 80 texture then gives a width of 6.4.
    float line = characterSize * static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize) / 10.0f;
    float height = line * static_cast<float>(LineCount(text_));
    worldSize = {height * static_cast<float>(texture_->width) / static_cast<float>(texture_->height), height};
    return texture_.get();
}

void TextMesh::Describe(ClassBuilder& c) {
    c.Property("text", &TextMesh::text, &TextMesh::SetText);
    c.Field("color", &TextMesh::color);
    c.Field("fontSize", &TextMesh::fontSize);
    c.Field("characterSize", &TextMesh::characterSize);
    c.Field("anchor", &TextMesh::anchor);
    c.Field("alignment", &TextMesh::alignment);
}

}  // namespace platform
