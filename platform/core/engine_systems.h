// The registry of the engine layer's subsystems (physics, navigation, animation, sound, interface,
// rendering). Each registers a factory once; every runner makes one of each, in registration order
// sorted by `order`, and adds them to its world.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace platform {

class EngineSystems {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>()>;
    // Lower `order` runs first within each phase.
    static void Register(std::string name, int order, Factory factory);
    static std::vector<std::unique_ptr<EngineSystem>> MakeAll();
};

}  // namespace platform
