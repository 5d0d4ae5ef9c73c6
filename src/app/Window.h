#pragma once
#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace hr::app {

// Plays in a window until the player quits. Returns false, having said why, when no window can
// be opened (no display): the caller then runs headless.
bool RunWindow(platform::Engine& engine, const AppOptions& opts);

// Runs opts.frames frames (or a default) off screen and writes opts.screenshot. Returns the exit
// code.
int RunScreenshot(platform::Engine& engine, const AppOptions& opts);

}  // namespace hr::app
