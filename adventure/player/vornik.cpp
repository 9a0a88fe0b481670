#include "adventure/player/vornik.h"

#include "platform/core/time.h"
#include "platform/data/scene_manager.h"
#include "platform/services/advertising.h"

using namespace platform;

namespace {
constexpr float kBootDelaySeconds = 5.0f;
constexpr int kTitleScene = 1;
}  // namespace

void Vornik::Start() {
    Advertising::Initialize();
    StartCoroutine(LoadNextSceneAfterDelay());
}

Routine Vornik::LoadNextSceneAfterDelay() {
    // A game-time wait never ends while the time scale is 0, and nothing in the boot or title scene
    // sets it back, so a boot entered paused waits on the real clock.
    if (Time::timeScale() == 0)
        co_await WaitForSecondsRealtime{kBootDelaySeconds};
    else
        co_await WaitForSeconds{kBootDelaySeconds};
    SceneManager::LoadScene(kTitleScene);
}

void Vornik::Describe(ClassBuilder&) {}

