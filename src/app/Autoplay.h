#pragma once
#include <filesystem>

#include "app/CommandLine.h"

namespace hr::app {

// A new folder under the temporary one, for a run's own settings; empty, after saying why, when
// there is none to be had.
std::filesystem::path FreshFolder();

// Plays opts.matches whole matches headless with the autopilot on the player's side, printing
// one line per match and a summary. Returns the exit code.
int RunAutoplay(const AppOptions& opts);

// Plays the first of those matches off screen up to opts.frames and writes that frame to
// opts.screenshot: the same seed shows the match that RunAutoplay prints first.
int RunAutoplayScreenshot(const AppOptions& opts);

// Plays one playoffs run the same way, printing the bracket as drawn and after each match.
int RunPlayoffs(const AppOptions& opts);

}  // namespace hr::app
