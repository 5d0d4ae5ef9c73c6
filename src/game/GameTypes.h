#pragma once

namespace hr {

// Registers every component, record, enum and data asset type of the game (and of the engine)
// with the asset system. Call once before loading anything.
void RegisterGameTypes();

}  // namespace hr
