// The photo frame on its real template, headless (the null renderer reads a capture back as the colour
// it was cleared to): the flash with the shutter sound, the capture of the main camera at a fixed size,
// the shrink and tilt, a second Show during the flash, a capture without a camera, the delayed hide,
// and the HUD taking a photo and hiding it again.

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/audio/sound_extension.h"
#include "game/screens/main_ui.h"
#include "game/screens/photo_frame_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"
#include "tests/game/screens/hud_places.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// Takes the place of the scene's sound service and keeps the names asked for, in order. Each name
// is copied into a string because the view it arrives in need not outlive the call.
struct RecordedSounds : SoundPort {
    std::vector<std::string> names;
    void PlaySound(std::string_view name) override { names.emplace_back(name); }
};

class PhotoFrameUITest : public ::testing::Test {
protected:
    // The root has to be instantiated before UIRoot::Instance is asked for the frame, and the
    // camera has its tag and clear colour before a test calls Show. The colour differs in each
    // channel, so the captured bytes also tell the channels apart.
    PhotoFrameUITest() {
        play.scene().setService<SoundPort>(&sounds);
        play.overlayText("Test/HudRoot", test::hud::kRoot);
        play.instantiate("Test/HudRoot");
        camera.setTag("MainCamera");
        camera.transform().setPosition({0, 6, 17});
        camera.addComponent<engine::Camera>().setClearFlags(engine::ClearFlags::SolidColor);
        camera.getComponent<engine::Camera>()->setBackgroundColor({0.2f, 0.4f, 0.6f, 1});
        photo = UIRoot::Instance(play.scene()).LoadUI<PhotoFrameUI>(PhotoFrameUI::kPath);
    }
    // These checks stand here rather than in the constructor because a fatal assertion in SetUp
    // keeps the test body from running and from following a null pointer.
    void SetUp() override {
        ASSERT_NE(photo, nullptr);
        ASSERT_TRUE(photo->BG && photo->Photo && photo->RawImage);
    }

    void runFor(double seconds) { play.runUntil(play.now() + seconds); }
    engine::Object& card() { return *photo->Photo; }
    float tilt() { return engine::deltaAngle(0, card().transform().eulerAngles().z); }
    // Renders into a target of the fixed size so far: a headless frame draws nothing itself, so the
    // passes the null back end keeps are the captures'.
    int fixedSizeRenders() {
        // The cast holds only while PlayEngine runs on the null back end. Nothing here clears the
        // kept passes, so the count covers the whole test and not just the latest showing.
        auto& null = static_cast<engine::NullBackend&>(play.engine->renderer().backend());
        int n = 0;
        for (const engine::PassState& pass : null.passes())
            n += pass.target && pass.viewport == engine::PixelRect{0, 0, 750, 1664};
        return n;
    }

    test::PlayEngine play;
    RecordedSounds sounds;
    engine::Object& camera = play.scene().createObject("Main Camera");
    PhotoFrameUI* photo = nullptr;
};

TEST_F(PhotoFrameUITest, TheFlashFadesInThenTheCameraIsCapturedAndThePhotoShrinksAndTilts) {
    test::LogCapture log;
    EXPECT_FALSE(photo->object().activeSelf());
    photo->Show();
    EXPECT_TRUE(photo->object().activeSelf());
    EXPECT_EQ(sounds.names, std::vector<std::string>{"image_capture"});
    runFor(0.25);
    float alpha = photo->BG->color().a;
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_FALSE(card().activeSelf()) << "no photo during the flash";
    EXPECT_EQ(photo->Picture(), nullptr);

    // Stops on the first frame that has a picture, with half a second more as the limit, so the
    // checks below see the state at the capture, before the shrink has finished.
    ASSERT_TRUE(play.runUntil([&] { return photo->Picture() != nullptr; }, play.now() + 0.5));
    EXPECT_EQ(fixedSizeRenders(), 1);
    EXPECT_TRUE(card().activeSelf());
    const engine::Texture& picture = *photo->Picture();
    EXPECT_EQ(picture.width, 600);
    EXPECT_EQ(picture.height, 1000);
    EXPECT_FALSE(picture.linearFilter) << "point filtering";
    EXPECT_EQ(photo->RawImage->texture(), photo->Picture());
    // What the camera cleared its view to, headless.
    EXPECT_EQ(picture.pixels[0], 51);
    // Red is 0.2 * 255 = 51 and blue is 0.6 * 255 = 153, so swapped channels would fail.
    EXPECT_EQ(picture.pixels[2], 153);
    EXPECT_EQ(photo->BG->color(), (engine::Color{1, 1, 1, 0})) << "the flash is gone at once";
    EXPECT_EQ(camera.getComponent<engine::Camera>()->targetTexture(), nullptr) << "back to the screen";

    runFor(0.55);
    EXPECT_NEAR(card().transform().localScale().x, PhotoFrameUI::PhotoScaleTo, 1e-4);
    EXPECT_NEAR(tilt(), PhotoFrameUI::PhotoTilt, 1e-3);
    runFor(3);
    EXPECT_TRUE(photo->object().activeSelf()) << "it stays until hidden";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(PhotoFrameUITest, ASecondShowDuringTheFlashStartsOverWithOneCaptureAndFreesTheLastPicture) {
    photo->Show();
    runFor(1.2);
    // A weak pointer watches the picture without keeping it alive; a shared one would hold it, and
    // the expiry below could not happen.
    std::weak_ptr<engine::Texture> first = photo->Picture();
    ASSERT_FALSE(first.expired());

    photo->Show(); // after a whole showing: the old picture goes
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(card().transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_NEAR(tilt(), 0, 1e-4);
    runFor(0.25);
    photo->Show();                                // during the flash
    std::vector<const engine::Texture*> pictures; // each capture makes a new one
    for (int frame = 0; frame < 90; ++frame) {
        play.frames(1);
        const engine::Texture* now = photo->Picture().get();
        // The address is compared with the last one recorded, and frames without a picture are
        // skipped, so one capture that stays up for many frames counts once.
        if (now && (pictures.empty() || pictures.back() != now)) pictures.push_back(now);
        // Index 28 is the 29th frame after the restart, on top of the 0.25 seconds already run. A
        // timer left over from the interrupted flash would have shown the card by then.
        if (frame == 28) {
            EXPECT_FALSE(card().activeSelf()) << "the first flash would have ended here";
        }
    }
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(fixedSizeRenders(), 2) << "one capture for the first showing, one for the last";
    EXPECT_NEAR(card().transform().localScale().x, PhotoFrameUI::PhotoScaleTo, 1e-4);
    // Each Show sounds, the interrupted one included, although only two of the three led to a
    // capture.
    EXPECT_EQ(sounds.names.size(), 3u);
}

TEST_F(PhotoFrameUITest, WithoutACameraThePhotoShowsWithoutAPicture) {
    // The camera still exists and only loses its tag, so what fails is the lookup by tag.
    camera.setTag("Untagged");
    test::LogCapture log;
    photo->Show();
    runFor(1.2);
    EXPECT_TRUE(log.hasError("no main camera"));
    EXPECT_TRUE(card().activeSelf());
    EXPECT_EQ(photo->RawImage->texture(), nullptr);
    EXPECT_NEAR(card().transform().localScale().x, PhotoFrameUI::PhotoScaleTo, 1e-4);
}

TEST_F(PhotoFrameUITest, DelayHideHidesAfterOneAndAHalfSecondsUnlessShownAgain) {
    photo->Show();
    photo->DelayHide();
    runFor(1.4);
    EXPECT_TRUE(photo->object().activeSelf());
    runFor(0.15);
    EXPECT_FALSE(photo->object().activeSelf());

    photo->Show();
    photo->DelayHide();
    // The first hide would fall due at 1.5 seconds. The second Show comes at 1.0 and the check at
    // 2.0, well past it.
    runFor(1.0);
    photo->Show();
    runFor(1.0);
    EXPECT_TRUE(photo->object().activeSelf()) << "the new showing cancelled the hide";
}

TEST(PhotoFromTheHud, TheHudTakesAPhotoAndHidesItWhenItHasBeenShownInPlace) {
    test::PlayEngine play;
    play.overlayText("Test/HudRoot", test::hud::kRoot);
    play.instantiate("Test/HudRoot");
    play.scene().createObject("Main Camera").setTag("MainCamera");
    play.scene().find("Main Camera")->addComponent<engine::Camera>();
    MainUI* hud = UIRoot::Instance(play.scene()).LoadUI<MainUI>("UI/MainUI");
    ASSERT_NE(hud, nullptr);
    hud->TakePhoto();
    PhotoFrameUI* photo = UIRoot::Instance(play.scene()).FindUI<PhotoFrameUI>();
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->object().activeSelf());
    // runUntil takes a time on the engine's clock and not a duration, so the hide has to fall
    // between 2.4 and 2.6 on that clock.
    play.runUntil(2.4);
    EXPECT_TRUE(photo->object().activeSelf());
    EXPECT_NE(photo->Picture(), nullptr);
    play.runUntil(2.6);
    EXPECT_FALSE(photo->object().activeSelf());
    hud->TakePhoto();
    EXPECT_EQ(UIRoot::Instance(play.scene()).FindUI<PhotoFrameUI>(), photo) << "one frame, shown again";
    EXPECT_TRUE(photo->object().activeSelf());
}

} // namespace
