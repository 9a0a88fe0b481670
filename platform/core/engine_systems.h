// The list of the engine layer's subsystems (physics, navigation, animation, sound, rendering,
// interface). platform::RegisterSystems adds them in the order they run within each phase; every
// runner makes one of each, in that order, and adds them to its world.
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
    // Appends a subsystem; one added before under the same name keeps its place and takes the new
    // factory, so that registering twice changes nothing.
    static void Add(std::string name, Factory factory);
    static std::vector<std::unique_ptr<EngineSystem>> MakeAll();
};

}  // namespace platform
