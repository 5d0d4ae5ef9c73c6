#pragma once
#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace hr::app {

// Where the room server is: --server, else the stored setting "server" (written with this
// machine's default at first launch). A stored value that does not parse is kept and reported,
// and the default is used.
void ConfigureServer(platform::Engine& engine, const AppOptions& opts);

// Headless, paced by the wall clock: opens the practice hub, starts a quick match or the named
// room, and prints one line per room event until the room shuts down or the time is up. Exit
// code 0 when the room reached the match scene and then shut down, 1 otherwise.
int RunOnline(platform::Engine& engine, const AppOptions& opts);

}  // namespace hr::app
