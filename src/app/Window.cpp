#include "app/Window.h"

#include <cstdio>

#include "platform/core/DebugLog.h"

namespace hr::app {

bool RunWindow(platform::Engine&, const AppOptions&) {
    platform::DebugLog("No window support yet: running headless");
    return false;
}

int RunScreenshot(platform::Engine&, const AppOptions&) {
    std::fprintf(stderr, "screenshots are not supported yet\n");
    return 1;
}

}  // namespace hr::app
