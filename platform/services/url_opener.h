// Opening a web address in the system's browser or store app.
//
// Only http and https addresses are opened, and only whole ones: a scheme, a host, and no blanks or
// control characters (those must be percent-encoded); anything else is refused with a warning. The
// store page's address is a setting (the project settings' store address, set by the runtime), so
// game code never builds an address from data.
//
// Starting the opener: the system's opener program ("xdg-open") is started directly with the address as
// its one argument (no shell, so nothing in the address is interpreted) and not waited for; finished
// openers are reaped at each Services::DeliverPending. Launching is off until the executable turns it
// on for a windowed run, so tests, headless and offscreen runs only record and log the call.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class UrlOpener {
  public:
    // The store page's address, from the settings. Empty: no store page.
    static void SetStoreUrl(std::string_view url);
    static const std::string& StoreUrl();

    // Open(StoreUrl()); false with a warning when no address is set.
    static bool OpenStorePage();

    // Records "Url.Open <url>" and logs it; returns true when the address was accepted (and, with
    // launching on, the opener started).
    static bool Open(std::string_view url);

    // Whether the address is one Open accepts.
    static bool IsOpenableUrl(std::string_view url);

    // Whether to start the opener program (default off), and which program (default "xdg-open", looked up on PATH).
    static void SetLaunchEnabled(bool enabled);
    static void SetOpenerProgram(std::string_view program);

    // Collects openers that have finished, without waiting. Called by Services::DeliverPending.
    static void ReapFinished();
    // Openers started and not yet collected.
    static std::size_t RunningOpeners();

    static constexpr std::size_t kMaxUrlLength = 2048;
};

}  // namespace platform
