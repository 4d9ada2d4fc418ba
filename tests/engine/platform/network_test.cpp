// Network reachability: forced offline always says no; otherwise it follows the interfaces.

#include "engine/platform/network.h"

#include <gtest/gtest.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

using engine::NetworkReachability;

namespace {

#ifdef __EMSCRIPTEN__
// Under node: what node's own interface list says (interfaces that are up, with an address).
// clang-format off
EM_JS(int, nodeSeesAnInterface, (), {
    var interfaces = require("os").networkInterfaces();
    return Object.keys(interfaces).some(function(name) {
        return interfaces[name].some(function(a) { return !a.internal; });
    })
               ? 1
               : 0;
});
// clang-format on
bool interfaceUp() {
    return nodeSeesAnInterface() != 0;
}
#else
bool interfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) ADD_FAILURE() << "getifaddrs failed";
    bool found = false;
    for (ifaddrs* i = list; i; i = i->ifa_next)
        if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK) &&
            i->ifa_addr)
            found = true;
    freeifaddrs(list);
    return found;
}
#endif

} // namespace

TEST(NetworkReachability, ForcedOfflineIsUnreachable) {
    NetworkReachability net(true);
    EXPECT_FALSE(net.reachable());
    net.setForcedOffline(false);
    // The answer then matches what the interface list says, whatever this machine has.
    EXPECT_EQ(net.reachable(), interfaceUp());
}
