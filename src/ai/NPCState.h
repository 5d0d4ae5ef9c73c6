#pragma once

namespace hr {

// Values are fixed: tuning and logs refer to the states by number.
enum class NPCState : int {
    None = 0,
    ChaseBall = 1,
    Deffance = 2,
    Attack = 3,
};

}  // namespace hr
