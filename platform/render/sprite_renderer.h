// SpriteRenderer: a textured, transparent quad for 2D scenes (the jumper's walls, background,
// character and hazards).
//
// The quad is centred on the object, sprite.width / pixelsPerUnit by sprite.height / pixelsPerUnit
// world units before the object's scale, facing −z (towards a camera looking along +z). It is drawn
// unlit after every opaque mesh, in increasing sortingOrder, then from far to near, tinted by color;
// flipX and flipY mirror the picture. Headless: the state is kept, nothing draws.
#pragma once

#include <memory>

#include "platform/render/draw2d.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Texture> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100;

    // World size of the quad before scaling (0 x 0 without a sprite).
    Vector2 size() const;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
