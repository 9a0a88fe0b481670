#include "platform/render/text_mesh.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kRasterPixels = 64;  // glyph height the label is rendered at, whatever its world size
constexpr int kDefaultFontSize = 16;

// The label font, opened on first use and kept for the process (SDL_ttf is initialised once).
TTF_Font* Font() {
    static TTF_Font* font = nullptr;
    static bool tried = false;
    if (tried) return font;
    tried = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Debug::LogError(std::string("Text labels cannot be drawn: SDL_ttf failed to start (") + TTF_GetError() + ").");
        return nullptr;
    }
    font = TTF_OpenFont(kFontFile, kRasterPixels);
    if (!font) Debug::LogError(std::string("Text labels cannot be drawn: ") + TTF_GetError());
    return font;
}

int LineCount(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

const Texture* TextMesh::RenderedTexture(Vector2& worldSize) {
    worldSize = {0, 0};
    if (text_.empty()) return nullptr;
    if (!rendered_ || renderedText_ != text_ || renderedAlignment_ != alignment) {
        rendered_ = true;
        renderedText_ = text_;
        renderedAlignment_ = alignment;
        texture_.reset();
        TTF_Font* font = Font();
        if (!font) return nullptr;
        TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                          : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (!s) {
            Debug::LogError("Text label \"" + name() + "\": " + TTF_GetError());
            return nullptr;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return nullptr;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(px.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        texture_ = Texture::FromPixels(rgba->w, rgba->h, px.data());
        SDL_FreeSurface(rgba);
    }
    if (!texture_ || texture_->height <= 0) return nullptr;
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
