// The loading overlay's animation: one frame per 0.03 s, skipping frames on long steps, restarting at 0.

#include "engine/core/scene.h"
#include "game/ui/loading_ui.h"

#include <gtest/gtest.h>
#include <vector>

using namespace game;

namespace {

// Steps the loading overlay over ten numbered pictures and reads back which one is shown. Some
// tests pass time straight to UpdateAni, while others go through frame, where the scene updates
// the overlay only while it is active.
class LoadingUITest : public ::testing::Test {
protected:
    LoadingUITest() {
        engine::Object& root = scene.createObject("LoadingUI");
        loading = &root.addComponent<LoadingUI>();
        image = &scene.createObject("Image", &root).addComponent<engine::Image>();
        loading->loadingImage = image;
        for (int i = 0; i < 10; ++i) {
            auto frame = std::make_shared<engine::Sprite>();
            // The name carries the frame's number, which shown() turns back into an index; it
            // needs a sprite to be set.
            frame->name = std::to_string(i);
            loading->loadImages.push_back(frame);
        }
    }
    std::size_t shown() const { return static_cast<std::size_t>(std::stoi(image->sprite()->name)); }
    void frame(float dt) {
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
    }
    engine::Scene scene;
    LoadingUI* loading = nullptr;
    engine::Image* image = nullptr;
};

using Frames = std::vector<std::size_t>;

} // namespace

TEST_F(LoadingUITest, FrameSequencesForSteadySteps) {
    struct Case {
        float dt;
        int steps;
        Frames expected;
    };
    const Case cases[] = {
        {0.03f, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
        {0.07f, 6, {0, 2, 4, 7, 9, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // Show puts the animation back to 0, so the second case does not go on from the first.
        loading->Show();
        Frames seen{shown()};
        for (int i = 0; i < c.steps; ++i) {
            loading->UpdateAni(c.dt);
            seen.push_back(shown());
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(LoadingUITest, ShowRestartsAtFrameZeroAndAHiddenOverlayDoesNotAnimate) {
    loading->Show();
    frame(0.03f);
    frame(0.03f);
    EXPECT_EQ(shown(), 2u);
    loading->Hide();
    EXPECT_FALSE(loading->object().activeSelf());
    frame(0.03f);
    // Hiding keeps the last picture; only the next Show resets it.
    EXPECT_EQ(shown(), 2u);
    loading->Show();
    EXPECT_EQ(shown(), 0u);
}

TEST_F(LoadingUITest, NoFramesDrawNothing) {
    loading->loadImages.clear();
    loading->Show();
    loading->UpdateAni(0.5f);
    EXPECT_EQ(image->sprite(), nullptr);
    loading->loadingImage.reset();
    // Has no expectation: the call only has to cope with the image being gone.
    loading->UpdateAni(0.5f);
}

TEST_F(LoadingUITest, CloseDestroysTheOverlayAtTheEndOfTheFrame) {
    loading->Close();
    // Close only marks the object; this call removes it, as the end of a frame would.
    scene.destroyPending();
    EXPECT_EQ(scene.find("LoadingUI"), nullptr);
}
