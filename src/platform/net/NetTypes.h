#pragma once

namespace hr::platform::net {

// Registers the networked components (runner, object, transform, scene loader) for templates.
void RegisterNetTypes();

}  // namespace hr::platform::net
