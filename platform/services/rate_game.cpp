/*
 * Each request is recorded with Services and logged; custom events also raise one process-wide
 * counter, which the services' reset sets back to zero.
 */
#include "platform/services/rate_game.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/service_reset.h"
#include "platform/services/services.h"

namespace platform {
namespace {

// Returned by reference so that increment, read and reset share one counter.
int& EventCount() {
    static int count = 0;
    return count;
}

}  // namespace

void RateGame::ShowRatePopup() {
    Services::Record("RateGame.ShowRatePopup");
    Debug::Log("RateGame: show rate popup");
}

void RateGame::IncreaseCustomEvents() {
    Services::Record("RateGame.IncreaseCustomEvents");
    ++EventCount();
    Debug::Log("RateGame: custom event " + std::to_string(EventCount()));
}

int RateGame::CustomEvents() {
    return EventCount();
}

void detail::ResetRateGame() {
    EventCount() = 0;
}

}  // namespace platform
