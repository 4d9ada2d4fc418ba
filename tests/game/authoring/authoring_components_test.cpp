// The hand-entered point list: its points, an empty asset, and a malformed one refused with a line.

#include "game/authoring/authoring_components.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using game::CustomPosAsset;

namespace {

TEST(CustomPosAssetTest, ReadsPointsAndRefusesWhatIsNoList) {
    auto asset = CustomPosAsset::Parse(R"({"posLst":[[1,2],{"x":-3,"y":0.5}]})", "Custom/points");
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->posLst.size(), 2u);
    EXPECT_EQ(asset->posLst[1], engine::Vec2(-3, 0.5f));
    auto empty = CustomPosAsset::Parse("{}", "Custom/points");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->posLst.empty());
    test::LogCapture log;
    EXPECT_FALSE(CustomPosAsset::Parse(R"({"posLst":[[1,2],[3]]})", "Custom/points"));
    EXPECT_TRUE(log.hasError("Custom/points: posLst: element 1"));
    EXPECT_FALSE(CustomPosAsset::Parse("[1,2]", "Custom/points"));
}

} // namespace
