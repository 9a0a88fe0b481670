// Image: a rectangle filled with a colour, or with a sprite (a texture resource) tinted by it.
#pragma once

#include <memory>

#include "platform/ui/graphic.h"

namespace platform {

class Image final : public Graphic {
  public:
    std::shared_ptr<Texture> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Texture> value) { sprite_ = std::move(value); }

    void Draw(const GraphicDraw& where) override;

    static void Describe(ClassBuilder& c);

  private:
    std::shared_ptr<Texture> sprite_;
};

}  // namespace platform
