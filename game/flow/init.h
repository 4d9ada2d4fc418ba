#pragma once
// The boot component of the start scene: brings up the platform services with two half-second pauses,
// hides the launch splash and hands over to the game flow controller.

#include "engine/motion/tweens.h"
#include "game/core/mono_singleton.h"

namespace game {

// The ad mediation's start-up (the ad-network integration); on this platform there is no ad network.
class AdMediationHelper : public MonoSingleton<AdMediationHelper> {
public:
    void awake() override;
};

class Init : public MonoSingleton<Init> {
public:
    void awake() override;
    void start() override;

private:
    void createServices();
    void handOver();

    engine::Sequence m_initGame;
};

} // namespace game
