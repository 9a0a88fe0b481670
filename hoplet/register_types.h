// Hoplet's registration: every behaviour its scenes name and the state behaviour its animator
// controllers name. Call it after platform::RegisterSystems, once at the start of a program that runs
// Hoplet's scenes.
#pragma once

namespace Hoplet {

void RegisterTypes();

}  // namespace Hoplet
