// The loading overlay's animation: one frame per 0.03 s, skipping frames on long steps, restarting at 0.

#include "engine/core/scene.h"
#include "game/ui/loading_ui.h"

#include <gtest/gtest.h>
#include <vector>

using namespace game;

namespace {

struct RecordedFrames : LoadingFrames {
    std::size_t count = 10;
    std::vector<std::size_t> shown;
    std::size_t FrameCount() const override { return count; }
    void ShowFrame(std::size_t index) override { shown.push_back(index); }
};

class LoadingUITest : public ::testing::Test {
protected:
    LoadingUITest() {
        loading = &scene.createObject("LoadingUI").addComponent<LoadingUI>();
        loading->SetFrames(&frames);
    }
    void frame(float dt) {
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
    }
    engine::Scene scene;
    RecordedFrames frames;
    LoadingUI* loading = nullptr;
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
        loading->Show();
        frames.shown.clear();
        loading->ResetAni();
        for (int i = 0; i < c.steps; ++i)
            loading->UpdateAni(c.dt);
        EXPECT_EQ(frames.shown, c.expected);
    }
}

TEST_F(LoadingUITest, ShowRestartsAtFrameZeroAndHiddenOverlayDoesNotAnimate) {
    loading->Show();
    frame(0.03f);
    frame(0.03f);
    EXPECT_EQ(loading->FrameIndex(), 2u);
    loading->Hide();
    EXPECT_FALSE(loading->object().activeSelf());
    frames.shown.clear();
    frame(0.03f);
    EXPECT_TRUE(frames.shown.empty());
    loading->Show();
    EXPECT_EQ(frames.shown, Frames{0});
}

TEST_F(LoadingUITest, NoFramesDrawNothing) {
    frames.count = 0;
    loading->Show();
    loading->UpdateAni(0.5f);
    EXPECT_TRUE(frames.shown.empty());
    loading->SetFrames(nullptr);
    loading->UpdateAni(0.5f);
}

TEST_F(LoadingUITest, CloseDestroysTheOverlayAtTheEndOfTheFrame) {
    loading->Close();
    scene.destroyPending();
    EXPECT_EQ(scene.find("LoadingUI"), nullptr);
}
