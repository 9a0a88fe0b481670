/*
 * Records and logs ad requests without showing anything, answering rewarded-video questions from
 * one process-wide flag. SetRewardedReady changes the flag and ResetAdvertising puts it back to
 * true. ShowRewardedVideo passes its outcome through the Services queue.
 */
#include "platform/services/advertising.h"

#include "platform/core/log.h"
#include "platform/services/service_reset.h"
#include "platform/services/services.h"

namespace platform {
namespace {

bool& RewardedReady() {
    static bool ready = true;
    return ready;
}

}  // namespace

void Advertising::Initialize() {
    Services::Record("Ads.Initialize");
    Debug::Log("Advertising: initialise");
}

void Advertising::ShowInterstitial() {
    Services::Record("Ads.ShowInterstitial");
    Debug::Log("Advertising: show interstitial");
}

bool Advertising::IsRewardedVideoAvailable() {
    Services::Record("Ads.IsRewardedVideoAvailable");
    bool ready = RewardedReady();
    Debug::Log(ready ? "Advertising: rewarded video available: yes"
                     : "Advertising: rewarded video available: no");
    return ready;
}

void Advertising::ShowRewardedVideo(std::function<void(bool completed)> onClosed) {
    Services::Record("Ads.ShowRewardedVideo");
    // Read once and captured by value, so the log lines and the callback agree: after
    // SetRewardedReady(false) between this call and delivery, onClosed still gets true.
    bool ready = RewardedReady();
    Debug::Log(ready ? "Advertising: show rewarded video" : "Advertising: show rewarded video (none ready)");
    // Calling an empty std::function throws, so none is queued; the request is already recorded
    // and logged.
    if (!onClosed) return;
    Services::Post([onClosed = std::move(onClosed), ready] {
        Debug::Log(ready ? "Advertising: rewarded video closed, completed"
                         : "Advertising: rewarded video closed, none shown");
        onClosed(ready);
    });
}

void Advertising::SetRewardedReady(bool ready) {
    RewardedReady() = ready;
}

void detail::ResetAdvertising() {
    RewardedReady() = true;
}

}  // namespace platform
