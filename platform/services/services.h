// What the platform's package stand-ins share: the record of calls and the answer queue.
//
// The packages the games call (advertising, rating, cross-promotion, game services, notifications,
// web addresses) are stand-ins here: each writes an information line saying what it was asked and
// appends the call to a list that tests read ("Ads.ShowInterstitial", "Url.Open https://...").
// None blocks. Package answers (a rewarded video's close, the cross-promotion's start) are not called
// inside the request: they are queued and delivered by DeliverPending, which the frame loop calls once
// per frame on the main thread, so game code sees them on a later frame, as with a real package.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Services {
  public:
    // Every call made so far, oldest first (at most kCallLimit; older ones are dropped).
    static const std::vector<std::string>& Calls();
    // How many recorded calls are exactly `call`.
    static std::size_t CallCount(std::string_view call);
    static void ClearCalls();

    // Used by the stand-ins: append one call to the record.
    static void Record(std::string call);

    // Queue an answer for the next DeliverPending.
    static void Post(std::function<void()> answer);
    // Calls, in order, the answers queued before this call began; answers queued while delivering wait
    // for the next call. Each answer is passed to `runStep` when one is given (the frame loop hands
    // in its step guard, so that each answer is a step of its own); an answer that still throws is
    // logged as an error and the others still run. Returns how many were delivered.
    using StepRunner = std::function<void(const std::function<void()>& answer)>;
    static std::size_t DeliverPending(const StepRunner& runStep = nullptr);
    static std::size_t PendingCount();

    // Back to the state of a fresh process: no calls, no answers, every stand-in's settings at their
    // defaults (rewarded video ready, no store address, launching off, desktop platform, system sleep
    // timeout). For tests.
    static void Reset();

    static constexpr std::size_t kCallLimit = 100000;
};

}  // namespace platform
