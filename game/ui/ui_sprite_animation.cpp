// The flip-book's play controls and frame steps.

#include "game/ui/ui_sprite_animation.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

namespace {
// Frame deltas that add up to a step exactly (two 1/60 s frames at 30 frames a second) step on time,
// however the float sums round.
constexpr float kStepSlack = 1e-5f;
// A pathological delta (a paused debugger) cannot spin the step loop for long.
constexpr int kMaxStepsPerFrame = 1000;
} // namespace

void UISpriteAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void UISpriteAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void UISpriteAnimation::Stop() {
    mCurFrame = 0;
    if (!SpriteFrames.empty()) SetSprite(0);
    IsPlaying = false;
}

void UISpriteAnimation::Rewind() {
    mCurFrame = 0;
    if (!SpriteFrames.empty()) SetSprite(0);
    Play();
}

void UISpriteAnimation::SetSprite(int idx) {
    if (idx < 0 || idx >= FrameCount()) {
        engine::log::errorf(kFrameRangeError, idx, " of ", FrameCount(), " on ", object().path());
        return;
    }
    engine::Image* image = ImageSource.get();
    if (!image) return;
    image->setSprite(SpriteFrames[static_cast<std::size_t>(idx)]);
    image->setNativeSize();
}

void UISpriteAnimation::awake() {
    ImageSource = object().getComponent<engine::Image>();
}

void UISpriteAnimation::start() {
    if (AutoPlay)
        Play();
    else
        Stop();
}

void UISpriteAnimation::update() {
    if (!IsPlaying || SpriteFrames.empty() || !(FPS > 0)) return;
    mDelta += scene().time().deltaTime();
    const float interval = 1.0f / FPS;
    for (int i = 0; i < kMaxStepsPerFrame && mDelta + kStepSlack >= interval; ++i) {
        mDelta -= interval;
        if (!step()) break;
    }
    if (mDelta < 0) mDelta = 0;
}

bool UISpriteAnimation::step() {
    mCurFrame += Foward ? 1 : -1;
    if (mCurFrame >= FrameCount()) {
        if (PlayOverHide) {
            // Rewound as it hides, so the next showing plays from the first frame, not the last.
            Rewind();
            mDelta = 0;
            object().setActive(false);
            return false;
        }
        if (Loop) {
            mCurFrame = 0;
            SetSprite(0);
            return true;
        }
        IsPlaying = false;
        mDelta = 0;
        return false;
    }
    if (mCurFrame < 0) {
        if (Loop) {
            mCurFrame = FrameCount() - 1;
            SetSprite(mCurFrame);
            return true;
        }
        IsPlaying = false;
        mDelta = 0;
        return false;
    }
    SetSprite(mCurFrame);
    return true;
}

} // namespace game
