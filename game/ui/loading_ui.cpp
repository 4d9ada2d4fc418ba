// The loading overlay's flip-book timing.

#include "game/ui/loading_ui.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

// Plays the overlay's flip-book by turning accumulated game time into a frame index, with
// activation and reset tied together in Show.
void LoadingUI::Show() {
    object().setActive(true);
    ResetAni();
}

void LoadingUI::Hide() {
    object().setActive(false);
}

void LoadingUI::Close() {
    scene().destroy(&object());
}

void LoadingUI::ResetAni() {
    _timing = 0;
    UpdateAni(0);
}

void LoadingUI::UpdateAni(float deltaTime) {
    _timing += deltaTime;
    auto index = static_cast<std::size_t>(_timing / kFrameSeconds);
    // At 0.07 s the index is 2; with no frames even index 0 lands here, and the sprite is left
    // alone.
    if (index >= loadImages.size()) {
        _timing = 0;
        index = 0;
    }
    m_index = index;
    if (!loadImages.empty() && loadingImage) loadingImage->setSprite(loadImages[index]);
}

void LoadingUI::update() {
    UpdateAni(scene().time().deltaTime());
}

} // namespace game
