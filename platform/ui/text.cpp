#include "platform/ui/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace platform {

namespace {

// Fonts by pixel size, opened on first use; the library stays open for the process.
class Fonts {
  public:
    static TTF_Font* At(int pixelSize) {
        // Kept for the whole process and never torn down: labels may draw until the very end, and
        // closing fonts during static destruction would race the font library's own shutdown.
        static Fonts* fonts = new Fonts;
        return fonts->Get(pixelSize);
    }

  private:
    TTF_Font* Get(int size) {
        if (failed_) return nullptr;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Fail(std::string("Could not start the font library: ") + TTF_GetError());
            return nullptr;
        }
        auto it = fonts_.find(size);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(Text::kFontFile, size);
        if (!f) {
            Fail(std::string("Could not open the font ") + Text::kFontFile + ": " + TTF_GetError());
            return nullptr;
        }
        fonts_[size] = f;
        return f;
    }
    // One line, then text draws nothing for the rest of the run.
    void Fail(const std::string& message) {
        failed_ = true;
        Debug::LogError(message);
    }

    std::map<int, TTF_Font*> fonts_;
    bool failed_ = false;
};

int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

void Text::Rerender(int pixelSize, int wrapWidth) {
    renderedText_ = text_;
    renderedSize_ = pixelSize;
    renderedWrap_ = wrapWidth;
    renderedAlignment_ = alignment_;
    TTF_Font* font = text_.empty() ? nullptr : Fonts::At(pixelSize);
    if (!font) {
        texture_.reset();
        return;
    }
    static const int kWrapAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                     TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(font, kWrapAlign[Column(alignment_)]);
    // White glyphs: the colour is applied when drawing, so a colour change needs no new texture.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) {
        texture_.reset();
        return;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        texture_.reset();
        return;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) *
                                     4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    if (texture_)
        texture_->SetPixels(rgba->w, rgba->h, pixels.data());
    else
        texture_ = Texture::FromPixels(rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
}

void Text::Draw(const GraphicDraw& where) {
    // Headless: keep the text, draw nothing, never touch the font.
    if (!Draw2D::Active()) return;
    Color c = FinalColor(where.alpha);
    if (c.a <= 0 || text_.empty()) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * where.scale)));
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
