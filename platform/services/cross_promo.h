// The cross-promotion package stand-in. Initialize's answer (success flag and a short text) is queued
// and delivered at the next Services::DeliverPending; the stand-in always succeeds.
#pragma once

#include <functional>
#include <string>

namespace platform {

class CrossPromo {
  public:
    static void Initialize(std::function<void(bool success, std::string text)> onInitialized);
    static void ShowPromoPopup();

    // The text the stand-in's answer carries.
    static constexpr const char* kReadyText = "Cross-promotion ready";
};

}  // namespace platform
