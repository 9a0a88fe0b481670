// The application's platform identity and its web-address opening.
//
// This build runs on the desktop, so the identity is LinuxPlayer; tests set Android or IPhonePlayer to
// exercise the phone paths of the games (touch input). OpenURL is UrlOpener::Open under the name game
// code uses.
#pragma once

#include <string_view>

namespace platform {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

// "LinuxPlayer", "Android", "IPhonePlayer".
const char* RuntimePlatformName(RuntimePlatform platform);

class Application {
  public:
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // Android or IPhonePlayer.
    static bool IsMobilePlatform();

    static bool OpenURL(std::string_view url);
};

}  // namespace platform
