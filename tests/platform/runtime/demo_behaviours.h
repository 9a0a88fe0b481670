// The demo scene's behaviours (DemoLogger), registered by the tests that load the scene.
#pragma once

namespace platform {

void RegisterDemoBehaviours();

}  // namespace platform
