#include "platform/services/services.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"
#include "platform/services/service_reset.h"
#include "platform/services/url_opener.h"

namespace platform {
namespace {

struct ServiceState {
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> delivering;  // reused between frames to avoid reallocating
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

}  // namespace

const std::vector<std::string>& Services::Calls() {
    return State().calls;
}

std::size_t Services::CallCount(std::string_view call) {
    const auto& calls = State().calls;
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

void Services::ClearCalls() {
    State().calls.clear();
}

void Services::Record(std::string call) {
    auto& calls = State().calls;
    // A long session calls interstitials at every pause: drop the oldest half rather than growing.
    if (calls.size() >= kCallLimit) calls.erase(calls.begin(), calls.begin() + kCallLimit / 2);
    // At 100000 entries the first 50000 go, so the list then holds 50001 and results of CallCount
    // may fall.
    calls.push_back(std::move(call));
}

void Services::Post(std::function<void()> answer) {
    // An empty function is dropped here, because calling one would throw std::bad_function_call.
    if (answer) State().pending.push_back(std::move(answer));
}

std::size_t Services::DeliverPending(const StepRunner& runStep) {
    ServiceState& s = State();
    // Comes before the early return so that finished openers are collected on frames without
    // answers too.
    UrlOpener::ReapFinished();
    if (s.pending.empty()) return 0;
    s.delivering.clear();
    // An answer may call Post while the loop runs: that appends to pending and leaves the vector
    // being iterated alone.
    s.delivering.swap(s.pending);
    std::size_t delivered = 0;
    for (auto& answer : s.delivering) {
        // Counted before the call, so an answer that throws is included in the result.
        ++delivered;
        try {
            if (runStep)
                runStep(answer);
            else
                answer();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Services: a package answer failed: ") + e.what());
        }
    }
    s.delivering.clear();
    return delivered;
}

std::size_t Services::PendingCount() {
    return State().pending.size();
}

void Services::Reset() {
    ServiceState& s = State();
    s.calls.clear();
    s.pending.clear();
    detail::ResetAdvertising();
    detail::ResetRateGame();
    detail::ResetUrlOpener();
    detail::ResetApplication();
    detail::ResetScreen();
}

}  // namespace platform
