/*
 * Starts one named child animation when the object starts, then advances it by each frame's game
 * time.
 */
#include "game/player/scenery_animation.h"

#include "engine/core/scene.h"

namespace game {

void SceneryAnimation::start() {
    m_play = std::make_unique<AniPlay>(object());
    m_play->Play(Animation, Loop);
}

void SceneryAnimation::update() {
    if (m_play) m_play->Update(scene().time().deltaTime());
}

} // namespace game
