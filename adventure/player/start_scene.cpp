#include "adventure/player/start_scene.h"

#include "platform/core/settings.h"
#include "platform/data/scene_manager.h"
#include "platform/services/advertising.h"
#include "platform/services/rate_game.h"
#include "platform/services/url_opener.h"

using namespace platform;

namespace {
constexpr int kFirstPlayScene = 2;
}  // namespace

void StartScene::Play() {
    // The load happens at the end of the frame; the advert is asked for right after the request.
    SceneManager::LoadScene(kFirstPlayScene);
    Advertising::ShowInterstitial();
}

void StartScene::RateUs() { RateGame::ShowRatePopup(); }

void StartScene::MoreGame() { UrlOpener::Open(ProjectSettings::Get().storeUrl); }

void StartScene::Describe(ClassBuilder& c) {
    c.Method("Play", &StartScene::Play);
    c.Method("RateUs", &StartScene::RateUs);
    c.Method("MoreGame", &StartScene::MoreGame);
}

