#pragma once

namespace hr::platform {

// Whether the network can be reached at all: some interface other than loopback is up and has
// an address. Tests and the --offline flag force the answer to unreachable.
class Reachability {
public:
    static bool IsReachable();
    static void ForceOffline(bool offline) { forcedOffline_ = offline; }
    static bool ForcedOffline() { return forcedOffline_; }

private:
    static inline bool forcedOffline_ = false;
};

}  // namespace hr::platform
