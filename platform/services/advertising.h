// The advertising package stand-in: one facade for the whole process, surviving scene loads.
//
// Interstitials complete at once (nothing is shown). Whether a rewarded video is ready is a setting,
// ready by default; ShowRewardedVideo queues its completion (see services.h), so the callback runs at
// the next Services::DeliverPending, never inside the call: true when a video was ready, false when
// none was.
#pragma once

#include <functional>

namespace platform {

class Advertising {
  public:
    static void Initialize();
    static void ShowInterstitial();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(std::function<void(bool completed)> onClosed);

    // The setting behind IsRewardedVideoAvailable (default true).
    static void SetRewardedReady(bool ready);
};

}  // namespace platform
