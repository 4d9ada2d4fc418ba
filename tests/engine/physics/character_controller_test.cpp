// The character controller: standing on the road, walls, ledges, slopes, falling, and being off.

#include "physics_fixture.h"

using namespace engine;

namespace {

// Shared set-up for the controller tests: a flat road, a runner with its feet at the object's
// origin, and a loop that moves it once a frame. The distances expected below rest on a frame
// being 1/60 s, so 60 frames are one second.
class Controller : public test::PhysicsTest {
protected:
    // The box is 1 high with its centre at -0.5, so the road's surface is at y = 0 and standing on
    // it means a height of 0. It reaches from z = -10 to 110.
    Object& road() { return box("road", {0, -0.5f, 50}, {10, 1, 120}, false); }

    // With height 1.6 and centre 0.8 the capsule spans 0 to 1.6 above the object's position, so
    // the position is that of the feet.
    CharacterController& runner(const Vec3& at) {
        Object& o = scene.createObject("runner");
        o.transform().setPosition(at);
        auto& cc = o.addComponent<CharacterController>();
        cc.setRadius(0.3f);
        cc.setHeight(1.6f);
        cc.setCenter({0, 0.8f, 0});
        cc.setSlopeLimit(60);
        return cc;
    }

    // Frames with the controller's simple move given `velocity` each frame.
    void run(CharacterController& cc, const Vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The frame comes first because simpleMove multiplies the velocity by the time of the
            // current frame.
            frame();
            cc.simpleMove(velocity);
        }
    }
};

TEST_F(Controller, OnAFlatRoadKeepsItsHeightAndAdvances) {
    road();
    auto& cc = runner({0, 0, 25});
    run(cc, {0, 0, 6.5f}, 60);
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 25 + 6.5f, 0.01f);
    EXPECT_TRUE(cc.isGrounded());
}

// Half a second at 20 upwards would lift the runner by 10 if the y part counted. simpleMove takes
// only x and z from its argument.
TEST_F(Controller, VerticalPartOfTheVelocityIsIgnored) {
    road();
    auto& cc = runner({0, 0, 25});
    run(cc, {0, 20, 0}, 30);
    EXPECT_NEAR(cc.transform().position().y, 0.0f, 1e-3f);
}

// The barrier's face is at 2.1 - 0.1 = 2.0, so the centre stops at 1.7. Only the part of the move
// into the wall is lost: z still gains the full 6.5 in the second.
TEST_F(Controller, SideWallStopsItAndItSlidesAlong) {
    road();
    box("barrier", {2.1f, 1, 50}, {0.2f, 2, 120}, false);
    auto& cc = runner({0, 0, 25});
    run(cc, {4, 0, 6.5f}, 60);
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 2.0f - 0.3f, 0.01f); // the wall's face less the radius
    EXPECT_NEAR(p.z, 25 + 6.5f, 0.01f);   // the forward run goes on
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_TRUE(cc.collisionFlags() & CharacterController::Sides);
}

// Ten frames would carry it from z = 25 to 35, each step being twenty times the wall's thickness,
// so the way between two positions has to be tested too.
TEST_F(Controller, FastMoveDoesNotPassThroughAThinWall) {
    road();
    box("barrier", {0, 1, 30}, {10, 2, 0.05f}, false);
    auto& cc = runner({0, 0, 25});
    run(cc, {0, 0, 60}, 10); // a metre a frame
    EXPECT_LT(cc.transform().position().z, 30.0f);
}

// A zero velocity still lets it fall, so gravity comes from simpleMove itself. One frame is enough
// to leave the ground state false; two more seconds bring it down from 3 to the surface.
TEST_F(Controller, FallsWithoutGroundAndLandsOnIt) {
    road();
    auto& cc = runner({0, 3, 25});
    frame();
    cc.simpleMove({0, 0, 0});
    EXPECT_LT(cc.transform().position().y, 3.0f);
    EXPECT_FALSE(cc.isGrounded());
    run(cc, {0, 0, 0}, 120);
    EXPECT_NEAR(cc.transform().position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(cc.isGrounded());
}

// The ledge starts at z = 30, and 90 frames would reach z = 34.75 unhindered. With an offset of
// 0.3 the 0.2 ledge is climbed, leaving the runner at y = 0.2, and the 0.6 one stops it a radius
// short, at 29.7.
TEST_F(Controller, ClimbsLedgesUpToTheStepOffset) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.ledge);
        // Clearing destroys the previous case's objects, so the road and the runner are made anew
        // each time.
        scene.clear();
        road();
        box("step", {0, c.ledge / 2, 40}, {10, c.ledge, 20}, false);
        auto& cc = runner({0, 0, 25});
        cc.setStepOffset(0.3f);
        run(cc, {0, 0, 6.5f}, 90);
        Vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.ledge, 0.01f);
            EXPECT_GT(p.z, 31.0f);
        } else {
            EXPECT_NEAR(p.y, 0.0f, 1e-3f);
            EXPECT_NEAR(p.z, 30.0f - 0.3f, 0.01f);
        }
    }
}

TEST_F(Controller, SlopeSteeperThanTheLimitIsAWall) {
    struct Case {
        float degrees;
        bool walksUp;
    };
    for (Case c : {Case{20, true}, Case{75, false}}) {
        SCOPED_TRACE(c.degrees);
        scene.clear();
        road();
        Object& ramp = box("ramp", {0, 0, 34}, {10, 0.2f, 12}, false);
        // Tilted up towards +z about the x axis; it starts at the road.
        ramp.transform().setLocalEulerAngles({-c.degrees, 0, 0});
        // The ramp is 12 long and turns about its centre, so half of it, 6, gives the centre's
        // rise and its distance from the foot at z = 28. At 20 degrees that is about 2.05 up and
        // 5.64 along. The 0.1 taken off is half the thickness, which brings the upper face to road
        // level at the foot.
        float rise = std::sin(c.degrees * kDegToRad) * 6;
        ramp.transform().setPosition({0, rise - 0.1f, 28 + std::cos(c.degrees * kDegToRad) * 6});
        auto& cc = runner({0, 0, 25});
        run(cc, {0, 0, 3}, 120);
        float y = cc.transform().position().y;
        // Two seconds at 3 end near z = 31, 3 past the foot, where a 20 degree slope is about 1.09
        // high. The 75 degree one exceeds the runner's limit of 60 and must hold it near the road.
        if (c.walksUp)
            EXPECT_GT(y, 1.0f);
        else
            EXPECT_LT(y, 0.3f);
    }
}

// Disabling takes the controller out of the world's collider count, which leaves the road and the
// barrier, and enabling puts it back. While it is off, simpleMove does nothing, and a position set
// inside the barrier is not pushed out.
TEST_F(Controller, DisabledNeitherMovesNorCollidesAndTransformMovesPutItAnywhere) {
    road();
    box("barrier", {0, 1, 27}, {10, 2, 0.5f}, false);
    auto& cc = runner({0, 0, 25});
    cc.setEnabled(false);
    EXPECT_EQ(world.colliderCount(), 2u);
    run(cc, {0, 0, 6.5f}, 10);
    EXPECT_EQ(cc.transform().position(), Vec3(0, 0, 25));
    cc.transform().setPosition({0, 0.5f, 27}); // inside the barrier
    run(cc, {0, 0, 6.5f}, 5);
    EXPECT_EQ(cc.transform().position(), Vec3(0, 0.5f, 27));
    cc.setEnabled(true);
    EXPECT_EQ(world.colliderCount(), 3u);
}

// With no physics world the move is velocity times time, (2, 4) * 0.5 in x and z. The y part is
// still ignored and no fall is added.
TEST_F(Controller, WithoutAWorldItMovesWithoutCollisions) {
    Scene bare;
    Object& o = bare.createObject("runner");
    auto& cc = o.addComponent<CharacterController>();
    bare.time().advance(0.5);
    cc.simpleMove({2, 5, 4});
    EXPECT_EQ(o.transform().position(), Vec3(1, 0, 2));
}

// Both colliders, one on the runner's own object and one on its child, surround the controller
// from the start. If they counted as obstacles it could not cover the 3.25 of half a second.
TEST_F(Controller, ItsOwnBodysCollidersDoNotBlockIt) {
    road();
    auto& cc = runner({0, 0, 25});
    auto& own = cc.object().addComponent<CapsuleCollider>();
    own.setCenter({0, 0.8f, 0});
    Object& model = scene.createObject("model", &cc.object());
    model.addComponent<BoxCollider>();
    run(cc, {0, 0, 6.5f}, 30);
    EXPECT_NEAR(cc.transform().position().z, 25 + 3.25f, 0.01f);
    EXPECT_NEAR(cc.transform().position().y, 0.0f, 1e-3f);
}

} // namespace
