#pragma once
#include <vector>

#include "foundation/PowerUpType.h"

namespace hr {

// One side's statistics of the running match.
struct PlayerStats {
    int score = 0;
    int twoPtsShootCount = 0;
    int twoPtsScoreCount = 0;
    int threePtsShootCount = 0;
    int threePtsScoreCount = 0;
    int fivePtsShootCount = 0;
    int fivePtsScoreCount = 0;
    int slamDunkCount = 0;
    int stealCount = 0;
    std::vector<PowerUpType> powerUpUses;
    // Online: the other side left before the whistle, so this side won whatever the score.
    bool forfeitWin = false;
};

}  // namespace hr
