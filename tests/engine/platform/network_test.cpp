// Network reachability: forced offline always says no; otherwise it follows the interfaces.

#include "engine/platform/network.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>

using engine::NetworkReachability;

TEST(NetworkReachability, ForcedOfflineIsUnreachable) {
    NetworkReachability net(true);
    EXPECT_FALSE(net.reachable());
    net.setForcedOffline(false);
    // The answer then matches what the interface list says, whatever this machine has.
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    bool expected = false;
    for (ifaddrs* i = list; i; i = i->ifa_next)
        if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK) &&
            i->ifa_addr)
            expected = true;
    freeifaddrs(list);
    EXPECT_EQ(net.reachable(), expected);
}
