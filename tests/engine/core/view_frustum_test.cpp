// The view volume's sphere test (what culling asks) and how large a sphere looks.

#include "engine/core/view_frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// From the origin along +z: 90 degrees up and down, twice as wide as high, 1 to 50.
TEST(ViewFrustum, SpheresInsideOutsideAndAcrossItsPlanes) {
    const ViewFrustum view(Mat4(1.0f), 90, 2, 1, 50);
    struct Case {
        const char* where;
        Vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 0.5f, true},
        {"behind the eye", {0, 0, -3}, 0.5f, false},
        {"before the near plane, reaching past it", {0, 0, 0.6f}, 0.5f, true},
        {"beyond the far plane", {0, 0, 52}, 1, false},
        {"across the far plane", {0, 0, 50.5f}, 1, true},
        {"above the top (45 degrees up)", {0, 12, 10}, 0.5f, false},
        {"across the top", {0, 10.5f, 10}, 0.5f, true},
        {"to the side, still inside the wide view", {15, 0, 10}, 0.5f, true},
        {"past the side", {22, 0, 10}, 0.5f, false},
        {"not a number counts as seen", {NAN, 0, 10}, 0.5f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.intersectsSphere(c.centre, c.radius), c.seen) << c.where;
}

TEST(ViewFrustum, AMovedCameraSeesFromWhereItStands) {
    // A camera at z 100 looking back along -z: its view matrix turns half round and moves it home.
    Mat4 view = glm::mat4_cast(glm::inverse(eulerToQuat({0, 180, 0})));
    view = view * glm::translate(Mat4(1.0f), Vec3(0, 0, -100));
    const ViewFrustum frustum(view, 60, 1, 0.3f, 100);
    float depth = 0;
    EXPECT_TRUE(frustum.intersectsSphere({0, 0, 90}, 1, &depth));
    EXPECT_NEAR(depth, 10, 1e-3f);
    EXPECT_FALSE(frustum.intersectsSphere({0, 0, 110}, 1));
}

TEST(ViewFrustum, HeightShareOfASphere) {
    const ViewFrustum view(Mat4(1.0f), 90, 1, 0.3f, 100); // half height at depth d is d
    EXPECT_FLOAT_EQ(view.heightShare(1, 10), 0.1f);
    EXPECT_FLOAT_EQ(view.heightShare(1, 20), 0.05f);
    EXPECT_FLOAT_EQ(view.heightShare(2, 1), 1.0f) << "around the eye it fills the view";
}

} // namespace
