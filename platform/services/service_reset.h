// Internal to platform/services: each stand-in's return to its defaults, called by Services::Reset.
#pragma once

namespace platform::detail {

void ResetAdvertising();
void ResetRateGame();
void ResetUrlOpener();
void ResetApplication();
void ResetScreen();

}  // namespace platform::detail
