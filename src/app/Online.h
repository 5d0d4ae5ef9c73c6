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

// Headless, paced by the wall clock: meets another game in a quick match or the named room and
// plays one whole online match with the autopilot on its own side, then prints from its side
// the result (win, loss, draw or forfeit win) with the score, and "digest <hex>" of the match
// actions it applied in order, the same on both sides of one match. Exit code 0 when the match
// ended, by the whistle or by forfeit; 1 when it never started or this side lost the room.
int RunOnlineAutoplay(const AppOptions& opts);

}  // namespace hr::app
