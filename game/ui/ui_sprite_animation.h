#pragma once
// A flip-book on an image: shows `SpriteFrames` one after another at `FPS` frames a second, forward or
// backward, once or looping; a forward one-shot may hide its element when it runs past its last frame.
// Time left over after a frame step counts toward the next one, so the rate holds at any frame rate.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

#include <vector>

namespace game {

class UISpriteAnimation : public engine::Component {
public:
    static constexpr const char* kFrameRangeError = "UISpriteAnimation: no frame ";

    engine::Handle<engine::Image> ImageSource; // the image on the same object, found at creation
    int mCurFrame = 0;
    float mDelta = 0; // seconds since the last frame step
    float FPS = 5;
    std::vector<engine::SpritePtr> SpriteFrames;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;
    bool PlayOverHide = false;

    int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }

    void Play();
    void PlayReverse();
    void Pause() { IsPlaying = false; }
    void Resume() { IsPlaying = true; }
    void Stop();
    void Rewind();
    // Shows frame `idx` at its native size; an index outside the frames is an error line and no change.
    void SetSprite(int idx);

    void awake() override;
    void start() override;
    void update() override;

private:
    // One frame step; false when playing ended (stopped at an end, or the element hid itself).
    bool step();
};

} // namespace game
