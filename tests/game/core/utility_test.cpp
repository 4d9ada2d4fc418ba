// The network check the HUD makes before a run.

#include "engine/core/scene.h"
#include "engine/platform/network.h"
#include "game/core/utility.h"

#include <gtest/gtest.h>

TEST(Utility, CheckIsNetWorkFollowsTheReachabilityService) {
    engine::Scene scene;
    EXPECT_TRUE(game::Utility::CheckIsNetWork(scene)) << "no service: taken as online";
    engine::NetworkReachability offline(true);
    scene.setService(&offline);
    EXPECT_FALSE(game::Utility::CheckIsNetWork(scene));
}
