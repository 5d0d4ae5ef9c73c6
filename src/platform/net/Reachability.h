#pragma once

namespace hr::platform {

// Whether the game's server can be reached at all: it is configured on this machine, or some
// interface other than loopback is up and has an address. Tests and the --offline flag force
// the answer to unreachable.
class Reachability {
public:
    static bool IsReachable();
    static void ForceOffline(bool offline) { forcedOffline_ = offline; }
    static bool ForcedOffline() { return forcedOffline_; }

private:
    static inline bool forcedOffline_ = false;
};

}  // namespace hr::platform
