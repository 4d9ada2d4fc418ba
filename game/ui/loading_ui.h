#pragma once
// The loading overlay shown while an ad is awaited: a flip-book of frames, one every 0.03 s of game time,
// restarting at frame 0 whenever it is shown. What draws a frame is behind LoadingFrames, so the overlay's
// timing works with the UI's image and sprites or with a test's recorder.

#include "engine/core/component.h"

#include <cstddef>

namespace game {

class LoadingFrames {
public:
    virtual ~LoadingFrames() = default;
    virtual std::size_t FrameCount() const = 0;
    virtual void ShowFrame(std::size_t index) = 0;
};

class LoadingUI : public engine::Component {
public:
    static constexpr float kFrameSeconds = 0.03f;

    void SetFrames(LoadingFrames* frames) { m_frames = frames; }

    // Activates the overlay and starts the animation at frame 0.
    void Show();
    void Hide();
    // Destroys the overlay's object.
    void Close();
    // Back to frame 0 without changing visibility.
    void ResetAni();
    // Advances the animation; a long step may skip frames, and time past the last frame is dropped.
    void UpdateAni(float deltaTime);

    void update() override;

    std::size_t FrameIndex() const { return m_index; }

private:
    LoadingFrames* m_frames = nullptr;
    float _timing = 0;
    std::size_t m_index = 0;
};

} // namespace game
