// The local-notification package stand-in.
//
// Nothing is shown: each scheduled notification is appended to "notifications.json" in the data folder,
// a readable JSON object {"notifications": [ ... ]} whose entries hold the title, the text, the delay
// in seconds, the two optional texts ("smallIcon", "largeIcon"), the custom data, and when it was
// scheduled and falls due (UTC, as text and as Unix seconds). The file is rewritten atomically at
// each call. Entries already due are dropped at the next write (a real device has shown them by then),
// and at most kMaxKept entries are kept, the newest, so a long session that loses focus again and
// again cannot grow the file without bound. A damaged file is kept aside as ".corrupt" and reported.
//
// Main thread only; nothing blocks beyond the small file write.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Notifications {
  public:
    static void Initialize();
    static void SendNotification(std::string_view title, std::string_view text, std::chrono::seconds delay,
                                 std::string_view smallIcon = "", std::string_view largeIcon = "",
                                 std::string_view data = "");

    // Where the scheduled notifications are kept (in the data folder as it is now).
    static std::string FilePath();

    static constexpr const char* kFileName = "notifications.json";
    static constexpr std::size_t kMaxKept = 1000;
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
};

}  // namespace platform
