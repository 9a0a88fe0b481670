/*
 * Keeps one process-wide platform value and hands web addresses to UrlOpener. Platform and
 * IsMobilePlatform read the value at each call, so SetPlatform takes effect at once. It then holds
 * until the next SetPlatform or ResetApplication.
 */
#include "platform/services/application.h"

#include "platform/services/service_reset.h"
#include "platform/services/url_opener.h"

namespace platform {
namespace {

RuntimePlatform& Current() {
    static RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    return platform;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "LinuxPlayer";
}

RuntimePlatform Application::Platform() {
    return Current();
}
void Application::SetPlatform(RuntimePlatform platform) {
    Current() = platform;
}

bool Application::IsMobilePlatform() {
    return Current() == RuntimePlatform::Android || Current() == RuntimePlatform::IPhonePlayer;
}

bool Application::OpenURL(std::string_view url) {
    return UrlOpener::Open(url);
}

void detail::ResetApplication() {
    Current() = RuntimePlatform::LinuxPlayer;
}

}  // namespace platform
