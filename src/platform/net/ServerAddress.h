#pragma once
#include <string>

#include "platform/net/Transport.h"

namespace hr::platform::net {

// Where the game's room server is: --server, else the stored setting "server", else this
// machine on the default port.
class ServerAddress {
public:
    static void Set(HostPort server) { server_ = std::move(server); }
    static const HostPort& Get() { return server_; }
    // 127.0.0.0/8, ::1 or "localhost": a server on this machine, reachable without a network.
    static bool IsLoopback(const std::string& host) {
        return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
    }
    static bool ConfiguredOnLoopback() { return IsLoopback(server_.host); }

private:
    static inline HostPort server_{"127.0.0.1", kDefaultPort};
};

}  // namespace hr::platform::net
