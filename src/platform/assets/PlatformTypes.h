#pragma once

namespace hr::platform {

// Registers the engine's components, enums and asset loaders with the asset system. Call once
// at start-up, before loading anything.
void RegisterPlatformTypes();

}  // namespace hr::platform
