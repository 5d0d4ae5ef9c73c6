/*
 * Answers from overrides first, then a loopback server, then any non-loopback interface that is up
 * with an IPv4 or IPv6 address, so true doesn't prove a server answers.
 */
#include "platform/net/Reachability.h"

#include "platform/net/ServerAddress.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

namespace hr::platform {

bool Reachability::IsReachable() {
    if (forcedOffline_) return false;
    // Unset, empty or exactly "0" has no effect; "1", "false" and even "00" force offline.
    if (const char* env = std::getenv("HOOPRUMBLE_OFFLINE"); env && *env && std::strcmp(env, "0"))
        return false;
    // A server on this machine needs no network: loopback is always up.
    if (net::ServerAddress::ConfiguredOnLoopback()) return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs can list an interface with a null address, so that is tested before sa_family
        // is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        int family = a->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

}  // namespace hr::platform
