#pragma once
// Plays one baked vertex animation of the scenery (a waving flag) for as long as the object lives:
// its direct children are the animations (see AniPlay), and `Animation` names the one to play.

#include "engine/core/component.h"
#include "game/player/ani_play.h"

#include <memory>
#include <string>

namespace game {

class SceneryAnimation : public engine::Component {
public:
    std::string Animation; // child name of the animation to play
    bool Loop = true;

    void start() override;
    void update() override;

    // Empty until the first frame in which the object is active.
    AniPlay* Player() const { return m_play.get(); }

private:
    std::unique_ptr<AniPlay> m_play;
};

} // namespace game
