// The ad play managers: waiting for a gate with an overlay and a time-out, and the interstitial cadence.

#include "game/ads/ad_play_mgr.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ui/ui_root.h"

#include <memory>

namespace game {

// Open either answers straight away or hands the callback to Await, which raises the overlay,
// starts the time-out and asks the gate. The gate's answer and the time-out then race: done and
// timedOut both check the request number and m_ADShow, and whichever comes first runs finish,
// which turns the other away. Open must clear m_ADShow before Await, or both would be turned away
// and the wait would not end.
void ADPlayMgrBase::ClearTimer() {
    m_Timer.cancel();
    m_Timer = {};
}

void ADPlayMgrBase::Await(FullScreenAdGate* gate, Complete complete) {
    auto* tweens = m_self.scene().service<engine::Tweens>();
    if (!gate || !tweens) {
        // Without a gate nothing can answer, and without a timer nothing would end the wait.
        engine::log::errorf("ad play: no ", gate ? "timers in the scene" : "ad gate",
                            "; answered without an ad");
        m_ADShow = true;
        if (complete) complete(false);
        return;
    }
    std::uint64_t request = ++m_request;
    m_awaited = gate;
    m_complete = std::move(complete);
    m_waiting = true;
    overlay().ShowLoadingUI();
    // The timer ends with this manager's object; the gate's answer may come after it and then reaches
    // nobody.
    m_Timer = tweens->after(
        static_cast<float>(m_waitTime), [this, request] { timedOut(request); }, &m_self.object());
    std::weak_ptr<const char> alive = m_self.lifeToken();
    // The gate may answer inside this call, so the request number, callback, overlay and timer
    // must all be in place before it.
    gate->Show([this, request, alive](bool state) {
        if (!alive.expired()) done(request, state);
    });
}

LoadingOverlay& ADPlayMgrBase::overlay() {
    if (!m_overlay) m_overlay = &UIRoot::Instance(m_self.scene());
    return *m_overlay;
}

void ADPlayMgrBase::done(std::uint64_t request, bool state) {
    if (request != m_request || m_ADShow) return;
    finish(state);
}

void ADPlayMgrBase::timedOut(std::uint64_t request) {
    if (request != m_request || m_ADShow) return;
    m_Timer = {}; // it has fired
    // Drops the gate's callback too, so an ad that answers after the time-out finds nothing to
    // call.
    if (m_awaited) m_awaited->ClearState();
    finish(false);
}

void ADPlayMgrBase::finish(bool state) {
    m_ADShow = true;
    m_waiting = false;
    ClearTimer();
    overlay().HideLoadingUI();
    // The callback runs last and from a local, with m_waiting already false, so it may call Open
    // again.
    Complete complete = std::move(m_complete);
    m_complete = nullptr;
    if (complete) complete(state);
}

void InsertADPlayMgr::PrepareGate() {
    if (!m_gate) m_gate = &InterstitialAD::Instance(scene());
}

void InsertADPlayMgr::Open(std::function<void(bool)> complete, std::function<void()> noInter) {
    if (Waiting()) {
        engine::log::error("InsertADPlayMgr.Open: an interstitial is still awaited; this result shows none");
        if (complete)
            complete(false);
        else if (noInter)
            noInter();
        return;
    }
    ClearTimer();
    m_ADShow = false;
    if (AdsOn()) {
        ++m_curInterAdGap;
        // With a gap of 2, the first result counts 1 and gets noInter; the second counts 2, resets
        // to 0 and asks for an ad. Results that come while ads are off are not counted.
        if (m_curInterAdGap >= m_interADGap) {
            m_curInterAdGap = 0;
            engine::log::trace("显示插页广告");
            if (!m_gate) m_gate = &InterstitialAD::Instance(scene());
            Await(m_gate, std::move(complete));
            return;
        }
        engine::log::trace("没有插页，直接显示结算.........");
    }
    if (noInter) noInter();
}

void VideoADPlayMgr::Open(std::function<void(bool)> complete) {
    if (Waiting()) {
        engine::log::error("VideoADPlayMgr.Open: a video is still awaited; this request earns nothing");
        if (complete) complete(false);
        return;
    }
    ClearTimer();
    m_ADShow = false;
    if (!AdsOn()) {
        if (complete) complete(true);
        return;
    }
    if (!m_gate) m_gate = &RewardedVideoAD::Instance(scene());
    Await(m_gate, std::move(complete));
}

} // namespace game
