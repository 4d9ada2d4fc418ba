// The photo frame: the flash, the capture of the main camera and the photo's shrink and tilt.

#include "game/screens/photo_frame_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/audio/sound_extension.h"

namespace game {

// Takes a picture of the main camera's view behind a flash and shows it as a photo that shrinks
// and tilts into place. Show clears the last photo and fades the flash layer in; when that ends,
// capture renders the picture, hands it to RawImage, clears the flash and starts the shrink.
// Without a flash layer or tweens, Show calls capture directly. Hiding is separate: the caller
// starts it with DelayHide, and a new Show cancels a hide still waiting.
void PhotoFrameUI::Show() {
    // A Show during the last one's flash must not capture twice nor keep the last picture alive.
    stopMotions();
    m_picture.reset();
    if (RawImage) RawImage->setTexture(nullptr);
    if (Photo) {
        Photo->transform().setLocalScale(engine::Vec3(1, 1, 1));
        Photo->transform().setLocalEulerAngles(engine::Vec3(0, 0, 0));
        Photo->setActive(false);
    }
    SoundExtension::PlaySound(scene(), "image_capture");
    auto* tweens = scene().service<engine::Tweens>();
    if (!BG || !tweens) {
        engine::log::error("PhotoFrameUI: no flash layer or no tweens; the photo is taken at once");
        object().setActive(true);
        capture();
        return;
    }
    engine::Handle<engine::Image> bg = BG;
    engine::Handle<PhotoFrameUI> self(this);
    // Fades from the layer's present alpha up to 1, so the photo is swapped in while the layer is
    // opaque.
    m_flash = tweens->to<float>([bg] { return bg ? bg->color().a : 1.0f; },
                                [bg](float a) {
                                    if (bg) bg->setAlpha(a);
                                },
                                1.0f, FlashSeconds, &BG->object());
    m_flash.onComplete([self] {
        if (self) self->capture();
    });
    object().setActive(true);
}

void PhotoFrameUI::Hide() {
    object().setActive(false);
}

void PhotoFrameUI::DelayHide() {
    auto* tweens = scene().service<engine::Tweens>();
    if (!tweens) return engine::log::error("PhotoFrameUI: no tweens to hide the photo later");
    // A second call starts the wait again, so the photo is not hidden by the earlier one.
    m_hide.kill(false);
    engine::Handle<PhotoFrameUI> self(this);
    m_hide = tweens->sequence(&object());
    m_hide.appendInterval(HideDelay).appendCallback([self] {
        if (self) self->Hide();
    });
}

void PhotoFrameUI::capture() {
    if (Photo) Photo->setActive(true);
    m_picture = renderPicture();
    // The picture is set before the flash is cleared, so the photo is complete when the layer
    // turns transparent. A null picture is passed on as well, and the empty photo still shrinks
    // into place.
    if (RawImage) RawImage->setTexture(m_picture);
    setFlashAlpha(0);
    PhotoScale();
}

std::shared_ptr<engine::Texture> PhotoFrameUI::renderPicture() {
    engine::Scene& s = scene();
    engine::Camera* camera = engine::Camera::main(s);
    auto* renderer = s.service<engine::Renderer>();
    if (!camera || !renderer) {
        engine::log::error(!camera ? "PhotoFrameUI: no main camera to take the photo with"
                                   : "PhotoFrameUI: no renderer to take the photo with");
        return nullptr;
    }
    // A fixed-size render, whatever the screen: the photo is always the same central part of the view.
    engine::RenderTarget target(TargetWidth, TargetHeight, TargetDepthBits, TargetSamples);
    // Remembered so that it can be put back before either return below. No early return may be
    // added in between, or the camera would keep a pointer to a local object.
    engine::RenderTarget* before = camera->targetTexture();
    camera->setTargetTexture(&target);
    renderer->renderCamera(s, *camera);
    auto picture = std::make_shared<engine::Texture>();
    picture->name = "PhotoFrameUI capture";
    picture->linearFilter = false;
    // Leaves equal margins on both sides: a target 1000 wide with a photo 600 wide, for example,
    // would give a left edge of 200.
    const engine::PixelRect centre{float((TargetWidth - PhotoWidth) / 2),
                                   float((TargetHeight - PhotoHeight) / 2), float(PhotoWidth),
                                   float(PhotoHeight)};
    bool read = renderer->readPixels(target, centre, *picture);
    camera->setTargetTexture(before); // the target goes with this scope
    // A read that succeeds with another size counts as a failure too, so a picture returned from
    // here has exactly the photo's size.
    if (!read || picture->width != PhotoWidth || picture->height != PhotoHeight) {
        engine::log::error("PhotoFrameUI: the photo could not be read back; it shows without a picture");
        return nullptr;
    }
    return picture;
}

void PhotoFrameUI::PhotoScale() {
    auto* tweens = scene().service<engine::Tweens>();
    if (!Photo || !tweens) return engine::log::error("PhotoFrameUI: no photo or no tweens to shrink it");
    // Starts from the scale 1 and angle 0 that Show has set. Both motions last ScaleSeconds, so
    // they end together, and TakePhoto in the HUD counts on that length for its timer.
    m_shrink = tweens->scale(*Photo, PhotoScaleTo, ScaleSeconds);
    m_tilt = tweens->rotate(*Photo, engine::Vec3(0, 0, PhotoTilt), ScaleSeconds);
}

// Killing the flash also keeps its completion from calling capture, and killing m_hide keeps an
// old wait from closing a photo just opened.
void PhotoFrameUI::stopMotions() {
    m_flash.kill(false);
    m_shrink.kill(false);
    m_tilt.kill(false);
    m_hide.kill(false);
}

// Sets the whole colour, so the layer also returns to white whatever tint it had.
void PhotoFrameUI::setFlashAlpha(float alpha) {
    if (BG) BG->setColor(engine::Color{1, 1, 1, alpha});
}

} // namespace game
