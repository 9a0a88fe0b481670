// Light: the scene's one directional light.
//
// The first enabled directional Light on an active object lights every lit surface along its
// transform's forward axis; other lights are kept (state) but not drawn. The ambient light is
// RenderSettings' (render_settings.h).
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace platform {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
