// Textures: pixels loaded from PNG files (SDL2_image) or made by code, uploaded by the GL backend.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/render/backend.h"
#include "platform/render/draw2d.h"

namespace platform {
namespace {

// Converts any SDL surface to RGBA8 rows from the top.
bool CopySurface(SDL_Surface* surface, Texture& out) {
    // The conversion makes a second surface, owned here and freed below; the caller still owns and
    // frees the one it passed in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because a surface's pitch may be larger than width * 4, while
    // the texture's rows are packed without padding.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    ++out.version;
    return true;
}

std::shared_ptr<Resource> LoadTexture(const std::string& file, const std::string&) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) throw ResourceLoadError("image \"" + file + "\": " + IMG_GetError());
    auto t = std::make_shared<Texture>();
    // The result is kept rather than thrown on at once, so that the loaded surface is freed on
    // both paths.
    bool ok = CopySurface(s, *t);
    SDL_FreeSurface(s);
    if (!ok) throw ResourceLoadError("image \"" + file + "\": " + SDL_GetError());
    return t;
}

}  // namespace

void RegisterTextureLoader() { Resources::RegisterLoader(typeid(Texture), {".png"}, LoadTexture); }

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, const std::uint8_t* pixels) {
    auto t = std::make_shared<Texture>();
    t->SetPixels(w, h, pixels);
    return t;
}

void Texture::SetPixels(int w, int h, const std::uint8_t* pixels) {
    // A null pointer is accepted when the area is 0. A refused size becomes 0 x 0, and version
    // still goes up, so the change shows as it does for a good picture.
    if (w < 0 || h < 0 || (w * h > 0 && !pixels)) {
        Debug::LogError("Texture::SetPixels: a size of " + std::to_string(w) + "x" + std::to_string(h) +
                        " needs that many pixels; the texture is left empty.");
        w = h = 0;
    }
    width = w;
    height = h;
    rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    ++version;
}

Texture::~Texture() {
    // A nonzero glName means the texture is known to the GL backend, which is told while the
    // object still exists.
    if (glName) render::ForgetTexture(*this);
}

namespace render {

bool WritePng(const std::string& file, int width, int height, const std::uint8_t* rgba) {
    // The surface borrows the caller's pixels instead of copying them, so they must outlive the
    // save; freeing the surface leaves them alone. Rows must be packed, width * 4 bytes each. SDL
    // takes a non-const pointer, hence the cast.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Debug::LogError("Could not write \"" + file + "\": " + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Debug::LogError("Could not write \"" + file + "\": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace render
}  // namespace platform
