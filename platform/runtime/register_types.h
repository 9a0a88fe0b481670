// The engine layer's registration, in one place: the subsystems of the frame in the order they run
// and every class, state behaviour and resource loader the layer provides. Each program calls it once
// at start (the runner does too); the games add theirs after it (RegisterAdventureTypes,
// Hoplet::RegisterTypes). Running it again changes nothing.
#pragma once

namespace platform {

void RegisterSystems();

}  // namespace platform
