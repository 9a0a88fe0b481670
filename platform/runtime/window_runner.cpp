#include "platform/runtime/window_runner.h"

#include <cstdio>

namespace platform {

int RunWindowed(Runner&, const WindowOptions&) {
    std::fprintf(stderr, "This build has no window support yet; run with --headless.\n");
    return 2;
}

}  // namespace platform
