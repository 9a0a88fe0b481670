/*
 * Records and logs cross-promotion calls, and answers Initialize through the Services queue.
 */
#include "platform/services/cross_promo.h"

#include "platform/core/log.h"
#include "platform/services/services.h"

namespace platform {

void CrossPromo::Initialize(std::function<void(bool success, std::string text)> onInitialized) {
    Services::Record("CrossPromo.Initialize");
    Debug::Log("CrossPromo: initialise");
    // With no callback nothing is queued, since calling an empty std::function throws.
    if (!onInitialized) return;
    Services::Post([onInitialized = std::move(onInitialized)] { onInitialized(true, kReadyText); });
}

void CrossPromo::ShowPromoPopup() {
    Services::Record("CrossPromo.ShowPromoPopup");
    Debug::Log("CrossPromo: show promo popup");
}

}  // namespace platform
