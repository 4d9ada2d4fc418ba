// Motions bound to objects: they end silently when the object is destroyed and pause while it is
// inactive in the hierarchy.

#include "motion_fixture.h"

#include <vector>

using namespace engine;
using test::MotionTest;

using OwnershipTest = MotionTest;

// Exercises what ties a motion to an object: the target of a free tween, or the owner given to a
// sequence or timer. Destroying that object ends the motion without its callbacks, and hiding it
// through a parent stops its clock until it is shown again. Tweens placed in a sequence run on the
// sequence's clock, yet a kill by target still finds them there. The last test reaches the service
// from a component's own start and destroy hooks.
TEST_F(OwnershipTest, TargetDestroyedInTheMiddleOfATween) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "destroyImmediate" : "destroy");
        Object& o = object("o");
        int calls = 0;
        Tween t = tweens.moveLocalX(o, 1.0f, 1.0f).onUpdate([&] { ++calls; }).onComplete([&] { ++calls; });
        frame(0.5f);
        // The first half second already ran onUpdate, so the count is reset to see only calls made
        // after the destruction.
        calls = 0;
        if (immediate)
            scene.destroyImmediate(&o);
        else
            scene.destroy(&o); // the object is still there until the end of the frame
        // The handle reads inactive at once, even for the deferred destroy, where the object
        // itself lasts until the frame ends.
        EXPECT_FALSE(t.isActive());
        frames(10, 0.1f);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(OwnershipTest, OwnerDestroyedInTheMiddleOfASequence) {
    Object& owner = object("owner");
    Object& mover = object("mover");
    std::vector<int> calls;
    Sequence s = tweens.sequence(&owner);
    s.append(tweens.moveLocalX(mover, 1.0f, 1.0f))
        .appendCallback([&] { calls.push_back(1); })
        .append(tweens.moveLocalX(owner, 1.0f, 1.0f))
        .appendCallback([&] { calls.push_back(2); })
        .onComplete([&] { calls.push_back(3); });
    // 1.5 s: the first move and its callback are over at 1 s, and the owner's own move is half
    // way.
    frames(15, 0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    scene.destroyImmediate(&owner);
    frames(20, 0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_FALSE(s.isActive());
    // The mover outlives the sequence and keeps the value it had reached.
    EXPECT_EQ(localX(mover), 1.0f);
}

TEST_F(OwnershipTest, CallbackThatDestroysTheOwnerEndsTheSequenceAtOnce) {
    Object& owner = object("owner");
    int after = 0;
    tweens.sequence(&owner)
        .appendCallback([&] { scene.destroy(&owner); })
        .appendCallback([&] { ++after; })
        .onComplete([&] { ++after; });
    // Both callbacks sit at time 0 and fall due in this one step. The destroy is deferred, so the
    // sequence has to notice its owner's end between two callbacks, not at the next frame.
    frame(0.1f);
    frames(3, 0.1f);
    EXPECT_EQ(after, 0);
}

TEST_F(OwnershipTest, ChildTargetDestroyedLeavesTheRestOfTheSequenceRunning) {
    Object& a = object("a");
    Object& b = object("b");
    int tail = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.moveLocalX(a, 1.0f, 1.0f)).join(tweens.moveLocalX(b, 1.0f, 1.0f)).appendCallback([&] {
        ++tail;
    });
    frame(0.5f);
    scene.destroyImmediate(&a);
    // Brings the total to 1.1 s, past the end of the joined move, so the callback behind it is due
    // even though one of the two targets is gone.
    frames(6, 0.1f);
    EXPECT_EQ(localX(b), 1.0f);
    EXPECT_EQ(tail, 1);
}

TEST_F(OwnershipTest, InactiveOwnerPausesAndResumesWhereItStopped) {
    Object& guide = object("guide");
    Object& finger = object("finger", &guide);
    Object& owner = object("owner", &guide);
    int waited = 0, timed = 0;
    tweens.moveLocalX(finger, 1.0f, 1.0f).setEase(Ease::Linear);
    tweens.sequence(&owner).appendInterval(1.0f).appendCallback([&] { ++waited; });
    tweens.after(
        1.0f, [&] { ++timed; }, &owner);
    frames(5, 0.1f);
    guide.setActive(false);
    // Two hidden seconds, twice the length of each motion; had they counted, all three would have
    // ended here.
    frames(20, 0.1f);
    EXPECT_NEAR(localX(finger), 0.5f, 1e-5f);
    EXPECT_EQ(waited + timed, 0);
    guide.setActive(true);
    // 0.5 s before the pause plus 0.4 s after it makes 0.9 s, one frame short of the end.
    frames(4, 0.1f);
    EXPECT_NEAR(localX(finger), 0.9f, 1e-5f);
    EXPECT_EQ(waited + timed, 0);
    frame(0.1f);
    EXPECT_EQ(localX(finger), 1.0f);
    EXPECT_EQ(waited, 1);
    EXPECT_EQ(timed, 1);
}

TEST_F(OwnershipTest, SequenceWithoutOwnerKeepsMovingAHiddenObject) {
    // A motion that must not pause (a hint that runs on while its guide is hidden) has no owner;
    // tweens inside a sequence follow the sequence's clock, not their objects' active flags.
    Object& guide = object("guide");
    Object& finger = object("finger", &guide);
    tweens.sequence().append(tweens.moveLocalX(finger, 1.0f, 1.0f).setEase(Ease::Linear));
    guide.setActive(false);
    frames(5, 0.1f);
    EXPECT_NEAR(localX(finger), 0.5f, 1e-5f);
}

TEST_F(OwnershipTest, KillByTargetReachesIntoSequences) {
    Object& snake = object("snake");
    Object& other = object("other");
    int tail = 0, snakeDone = 0;
    tweens.sequence()
        .append(tweens.moveLocalX(snake, 1.0f, 1.0f).onComplete([&] { ++snakeDone; }))
        .join(tweens.moveLocalX(other, 1.0f, 1.0f))
        .appendCallback([&] { ++tail; });
    Sequence owned = tweens.sequence(&snake);
    owned.appendInterval(1.0f).appendCallback([&] { ++tail; });
    frame(0.5f);
    float stoppedAt = localX(snake);
    // The two are the snake's tween inside the ownerless sequence and the sequence that the snake
    // owns. The sequence holding the tween is not counted and stays alive.
    EXPECT_EQ(tweens.kill(snake), 2);
    EXPECT_FALSE(owned.isActive());
    frames(10, 0.1f);
    EXPECT_EQ(localX(snake), stoppedAt);
    EXPECT_EQ(snakeDone, 0);
    EXPECT_EQ(localX(other), 1.0f);
    EXPECT_EQ(tail, 1); // the other sequence goes on
}

namespace {

// A component that finds the service through its scene, as game code does.
struct Bobber : Component {
    Tween bob;
    // Points at a variable of the test, since the component is gone when the result is read. It
    // must be set before the object is destroyed, because onDestroy writes through it.
    int* killedOnDestroy = nullptr;
    void start() override {
        if (auto* tweens = scene().service<Tweens>())
            bob = tweens->moveLocalY(object(), 0.2f, 1.5f).setLoops(-1);
    }
    void onDestroy() override {
        // A count of 1 means the tween was still registered when this hook ran, so a component can
        // end its own motions here.
        if (auto* tweens = scene().service<Tweens>()) *killedOnDestroy = tweens->kill(object());
    }
};

} // namespace

TEST_F(OwnershipTest, ComponentsReachTheServiceThroughTheirScene) {
    Object& garment = object("garment");
    int killed = -1;
    Bobber& bobber = garment.addComponent<Bobber>();
    bobber.killedOnDestroy = &killed;
    frame(0.1f);
    EXPECT_TRUE(bobber.bob.isActive());
    // Copies the handle out, because the component and its member go with the object.
    Tween bob = bobber.bob;
    scene.destroyImmediate(&garment);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(bob.isActive());
}
