#pragma once
// The photo frame ("UI/PhotoFrameUI"): a snapshot of the 3D scene shown as a tilted, shrunken photo. A
// white flash fades in with the shutter sound; when it is opaque the main camera renders one frame into a
// 750 x 1664 target (24-bit depth, 8x multisampling), the centre 600 x 1000 of it becomes the photo's
// texture, the flash vanishes and the photo shrinks to 0.7 and tilts to -15 degrees.
//
// A capture that cannot be made (no main camera, no renderer, a read-back that fails) is an error line;
// the photo then shows without a picture. A second Show stops the first one's motions and frees its
// picture before it starts again.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/motion/tweens.h"
#include "game/ui/ui_interface.h"

#include <memory>

namespace engine {
class Image;
class Object;
class RawImage;
struct Texture;
} // namespace engine

namespace game {

class PhotoFrameUI : public engine::Component, public UIInterface {
public:
    static constexpr const char* kPath = "UI/PhotoFrameUI";
    static constexpr int TargetWidth = 750;
    static constexpr int TargetHeight = 1664;
    static constexpr int TargetDepthBits = 24;
    static constexpr int TargetSamples = 8;
    static constexpr int PhotoWidth = 600;
    static constexpr int PhotoHeight = 1000;
    static constexpr float FlashSeconds = 0.5f;
    static constexpr float ScaleSeconds = 0.5f;
    static constexpr float PhotoScaleTo = 0.7f;
    static constexpr float PhotoTilt = -15.0f;
    static constexpr float HideDelay = 1.5f;

    // Set in the template: the full-screen flash, the photo (frame and picture) and its picture.
    engine::Handle<engine::Image> BG;
    engine::Handle<engine::Object> Photo;
    engine::Handle<engine::RawImage> RawImage;

    // UIInterface: Show runs the photo sequence; Hide deactivates; Close does nothing.
    void Show() override;
    void Hide() override;
    void Close() override {}

    // The shrink and tilt of the photo.
    void PhotoScale();
    // Hides the screen 1.5 s from now; a Show meanwhile cancels it.
    void DelayHide();

    // The picture of the last capture; none before one, or when it failed.
    const std::shared_ptr<engine::Texture>& Picture() const { return m_picture; }

private:
    void capture();
    // The captured picture, or none with an error line.
    std::shared_ptr<engine::Texture> renderPicture();
    void stopMotions();
    void setFlashAlpha(float alpha);

    engine::Tween m_flash;
    engine::Tween m_shrink;
    engine::Tween m_tilt;
    engine::Sequence m_hide;
    std::shared_ptr<engine::Texture> m_picture;
};

} // namespace game
