// Light and RenderSettings: the scene's one directional light and its ambient light.
//
// The first enabled directional Light on an active object lights every lit surface along its
// transform's forward axis; other lights are kept (state) but not drawn. The ambient colour comes
// from the first active RenderSettings component, or kDefaultAmbient when the scene has none.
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

class RenderSettings : public Component {
public:
    static constexpr Color kDefaultAmbient{0.35f, 0.35f, 0.35f, 1};
    Color ambientLight = kDefaultAmbient;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
