#include "adventure/player/character_controls.h"

#include <string_view>

#include "adventure/player/pick_up_controller.h"
#include "adventure/player/pick_up_egg.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/services/advertising.h"

using namespace platform;

namespace {
constexpr float kTapReach = 100.0f;
constexpr int kBootScene = 0;
constexpr int kTitleScene = 1;
}  // namespace

void characterControls::Awake() { Time::SetTimeScale(1); }

void characterControls::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    Ray ray = Camera::main()->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, kTapReach)) return;
    Ref<GameObject> item(hit.transform()->gameObject());

    // Six independent tests: each reads the tag again and runs whether or not an earlier one matched.
    auto carry = [&](std::string_view tag) {
        if (!item->CompareTag(tag)) return;
        item->GetComponent<PickUpController>()->PickUpCake();
        Debug::Log(item->name());
    };
    carry("Remot");
    carry("Usb");
    carry("Hammer");
    if (item->CompareTag("Egg")) {
        item->GetComponent<PickUpEgg>()->PickUpCake();
        Debug::Log(item->name());
    }
    carry("Card");
    carry("Card2");
}

void characterControls::OnTriggerEnter(Collider* other) {
    if (other->CompareTag("Finish")) {
        Winpanel->SetActive(true);
        Time::SetTimeScale(0);
    }
    if (other->CompareTag("bigDoor")) player->SetBool("kick", true);
    if (other->CompareTag("Enemy")) {
        Gameoverpanel->SetActive(true);
        Time::SetTimeScale(0);
    }
}

void characterControls::Pause() {
    PasuePanel->SetActive(true);
    Advertising::ShowInterstitial();
    Time::SetTimeScale(0);
}

void characterControls::Resume() {
    Time::SetTimeScale(1);
    Advertising::ShowInterstitial();
    PasuePanel->SetActive(false);
}

void characterControls::Restart() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    Advertising::ShowInterstitial();
}

void characterControls::Next() {
    int next = SceneManager::GetActiveScene().buildIndex + 1;
    if (next >= SceneManager::sceneCountInBuildSettings()) {
        // After the last play scene there is no following index: back to the title, running (the win
        // panel stopped the game, and the title sets no time scale of its own).
        next = kTitleScene;
        Time::SetTimeScale(1);
    }
    SceneManager::LoadScene(next);
}

void characterControls::Home() {
    SceneManager::LoadScene(kBootScene);
    Advertising::ShowInterstitial();
    // Home is pressed on panels that stopped the game; the boot's wait and the title run on game
    // time and set no time scale themselves.
    Time::SetTimeScale(1);
}

void characterControls::ShowInter() { Advertising::ShowInterstitial(); }

void characterControls::ShowHint(Ref<GameObject> hint) {
    if (Advertising::IsRewardedVideoAvailable()) {
        // The video's answer comes on a later frame, possibly after this scene has gone: it reaches
        // this component only while it still exists (and does nothing then either).
        Ref<characterControls> self(this);
        Advertising::ShowRewardedVideo([self](bool completed) {
            if (characterControls* c = self.TryGet()) c->OnHintVideoClosed(completed);
        });
        hint->SetActive(true);
        Hint_btn->SetActive(false);
    } else {
        RewardedVideoPanel->SetActive(true);
    }
}

void characterControls::gameOver() {
    Gameoverpanel->SetActive(true);
    Time::SetTimeScale(0);
}

void characterControls::SkipLevel() {}

// The hint is granted when the video starts, whatever its outcome.
void characterControls::OnHintVideoClosed(bool) {}

void characterControls::Describe(ClassBuilder& c) {
    c.Field("player", &characterControls::player);
    c.Field("Winpanel", &characterControls::Winpanel);
    c.Field("Gameoverpanel", &characterControls::Gameoverpanel);
    c.Field("RewardedVideoPanel", &characterControls::RewardedVideoPanel);
    c.Field("PasuePanel", &characterControls::PasuePanel);
    c.Field("Hint_btn", &characterControls::Hint_btn);
    c.Method("Pause", &characterControls::Pause);
    c.Method("Resume", &characterControls::Resume);
    c.Method("Restart", &characterControls::Restart);
    c.Method("Next", &characterControls::Next);
    c.Method("Home", &characterControls::Home);
    c.Method("ShowInter", &characterControls::ShowInter);
    c.Method("ShowHint", &characterControls::ShowHint);
    c.Method("gameOver", &characterControls::gameOver);
    c.Method("SkipLevel", &characterControls::SkipLevel);
}

