#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/PlayoffsScriptable.h"
#include "game/MatchRunner.h"

namespace hr {

// One whole playoffs run with the autopilot: the semi-final, then the final if it is won, each
// a real match whose end fills the table as the game's own does.
struct PlayoffsOptions {
    uint64_t seed = 1;
    int skill = 50;
    std::filesystem::path dataDir;  // the settings store of the run
};

struct PlayoffsRun {
    std::vector<std::string> lookNames;  // by look index
    int playerLook = 0;
    std::vector<PlayoffsScriptable> brackets;  // as drawn, then after each match
    std::vector<MatchReport> matches;
    // The run reached its end (the table says so); false when a match did not finish.
    bool complete = false;
    bool won = false;
};

PlayoffsRun PlayPlayoffs(const PlayoffsOptions& options);

// The bracket as the table shows it: slots not reached yet are left out, scores only once
// played. One line of text, or a JSON object.
std::string FormatBracket(const PlayoffsScriptable& b, const PlayoffsRun& run, bool json);
std::string FormatPlayoffsEnd(const PlayoffsRun& run, bool json);

}  // namespace hr
