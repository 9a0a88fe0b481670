// The adventure's registration: every behaviour its scenes name. Call it after
// platform::RegisterSystems, once at the start of a program that runs the adventure's scenes.
#pragma once

void RegisterAdventureTypes();
