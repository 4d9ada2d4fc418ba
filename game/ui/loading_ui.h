#pragma once
// The loading overlay shown while an ad is awaited: a flip-book of frames on one image, one frame every
// 0.03 s of game time, restarting at frame 0 whenever it is shown.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "game/ui/ui_interface.h"

#include <cstddef>
#include <vector>

namespace game {

class LoadingUI final : public engine::Component, public UIInterface {
public:
    static constexpr float kFrameSeconds = 0.03f;

    // The frames in playing order, and the image that shows the current one (set in the template).
    std::vector<engine::SpritePtr> loadImages;
    engine::Handle<engine::Image> loadingImage;

    // Activates the overlay and starts the animation at frame 0.
    void Show() override;
    void Hide() override;
    // Destroys the overlay's object.
    void Close() override;
    // Back to frame 0 without changing visibility.
    void ResetAni();
    // Advances the animation; a long step may skip frames, and time past the last frame is dropped.
    void UpdateAni(float deltaTime);

    void update() override;

    std::size_t FrameIndex() const { return m_index; }

private:
    float _timing = 0;
    std::size_t m_index = 0;
};

} // namespace game
