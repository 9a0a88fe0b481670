// RenderSettings: the scene's ambient light. It comes from the first active RenderSettings component,
// or kDefaultAmbient when the scene has none.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace platform {

class RenderSettings : public Component {
public:
    static constexpr Color kDefaultAmbient{0.35f, 0.35f, 0.35f, 1};
    Color ambientLight = kDefaultAmbient;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
