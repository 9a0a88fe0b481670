// The 2D drawing contract between the interface toolkit (platform/ui) and the GL backend
// (platform/render): textures made from pixels, and quads drawn in screen pixels over the 3D view.
//
// Coordinates are pixels with (0, 0) at the bottom-left of the screen. Without a GL context (headless
// runs) every draw call does nothing and textures only keep their pixels, so the interface keeps the
// same state in every runner. Calls are made during the render phase, in draw order (later on top).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/resources.h"

namespace platform {

// RGBA8 pixels, rows from the top. Loaded by path as a resource (".png") or made from pixels.
class Texture : public Resource {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, kept so a texture survives a lost context
    // Creates a texture from pixels (copied).
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba);
    // Replaces the pixels (a text label re-rendered); the GL copy is refreshed on next draw.
    void SetPixels(int width, int height, const std::uint8_t* rgba);
    std::uint64_t version = 0;  // bumped by SetPixels; the backend re-uploads when it changes
    ~Texture() override;
    // GL name owned by the backend (0 when not uploaded). Set and cleared by the backend only.
    unsigned glName = 0;
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size, pixels
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Draw2D {
public:
    // A rectangle filled with `color`, times the texture when one is given. `uv` is the texture's
    // sub-rectangle (u0, v0, u1, v1) with v = 0 at the top row. `rotationDegrees` turns the quad about
    // `pivot` (pixels), counter-clockwise.
    static void Quad(const ScreenRect& rect, const Color& color, const Texture* texture = nullptr,
                     const Vector4& uv = {0, 0, 1, 1}, float rotationDegrees = 0, Vector2 pivot = {0, 0});
    // Whether drawing reaches a real surface (false headless).
    static bool Active();
};

// Registers the loader of images (".png" under the resources folder).
void RegisterTextureLoader();

}  // namespace platform
