// The boot sequence.

#include "game/flow/init.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ads/analytics.h"
#include "game/ads/attribution.h"
#include "game/flow/game_main.h"
#include "game/ui/ui_root.h"

namespace game {

// Boots the game in a fixed order, and only from the registered instance: awake creates the ad
// mediation helper, then start queues createServices and handOver on one tween sequence. Without a
// tween service the same two steps run at once, so on either path the platform helpers are
// requested before GameMain::Init runs.
void AdMediationHelper::awake() {
    MonoSingleton::awake();
    if (IsRegistered())
        engine::log::trace("AdMediationHelper: no ad network on this platform; gates answer alone");
}

void Init::awake() {
    MonoSingleton::awake();
    if (IsRegistered()) AdMediationHelper::Instance(scene());
}

void Init::start() {
    if (!IsRegistered()) return;
    auto* tweens = scene().service<engine::Tweens>();
    if (!tweens) {
        engine::log::error("Init: no timers in the scene; the game starts without the pauses");
        createServices();
        handOver();
        return;
    }
    // Counted from start, the services come up at about 0.5 s and the hand-over at about 1 s.
    m_initGame = tweens->sequence(&object());
    m_initGame.appendInterval(0.5f)
        .appendCallback([this] { createServices(); })
        .appendInterval(0.5f)
        .appendCallback([this] { handOver(); });
}

void Init::createServices() {
    engine::Scene& s = scene();
    GaHelper::Instance(s);
    DeepLinkHelper::Instance(s);
    InstallTrackingHelper::Instance(s);
    AppEventsHelper::Instance(s);
}

void Init::handOver() {
    engine::log::trace("开始进入游戏");
    if (engine::Image* splash = UIRoot::Instance(scene()).Splash.get()) splash->object().setActive(false);
    GameMain::Instance(scene()).Init();
}

} // namespace game
