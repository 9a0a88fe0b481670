#include "platform/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>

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
        TTF_Font* f = TTF_OpenFont(Font::kFile, size);
        if (!f) {
            Fail(std::string("Could not open the font ") + Font::kFile + ": " + TTF_GetError());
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

}  // namespace

bool Font::Render(const std::string& text, int pixelSize, int wrapWidth, TextAlignment alignment, RenderedText& out,
                  std::string& problem) {
    problem.clear();
    TTF_Font* font = Fonts::At(pixelSize);
    if (!font) return false;
    TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
    // White glyphs: the colour is applied when drawing, so a colour change needs no new rendering.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) {
        problem = TTF_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        problem = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    out.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace platform
