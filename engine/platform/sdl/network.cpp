#include "engine/platform/network.h"

#if defined(__unix__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#endif

namespace engine {

bool NetworkReachability::reachable() const {
    if (m_forcedOffline) return false;
#if defined(__unix__) || defined(__APPLE__)
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        bool loopback = i->ifa_flags & IFF_LOOPBACK;
        found = up && !loopback && i->ifa_addr != nullptr;
    }
    freeifaddrs(list);
    return found;
#else
    return true; // platforms without interface listing are taken as online
#endif
}

} // namespace engine
