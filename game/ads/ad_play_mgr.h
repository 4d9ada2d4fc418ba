#pragma once
// The play managers around the full-screen gates: a loading overlay while the ad is awaited, a time-out
// in game time, and exactly one answer per request. The interstitial manager also keeps the cadence: an
// interstitial on every m_interADGap-th result. The time-out is a timer of the scene's Tweens service, so
// it counts game time: slower under a time scale below 1, standing still at 0. One request is handled at a
// time: an Open while another waits is answered at once with no ad, and the waiting one keeps its own
// callback and time-out.

#include "engine/motion/tweens.h"
#include "game/ads/ad_gates.h"
#include "game/ads/ad_services.h"
#include "game/core/mono_singleton.h"

#include <functional>

namespace game {

// The waiting shared by both managers; `self` is the manager, whose object owns the time-out.
class ADPlayMgrBase {
public:
    virtual ~ADPlayMgrBase() = default;
    ADPlayMgrBase(const ADPlayMgrBase&) = delete;
    ADPlayMgrBase& operator=(const ADPlayMgrBase&) = delete;

    // Cancels and forgets a running time-out.
    void ClearTimer();

    // The UI root's loading overlay unless another is set.
    void SetOverlay(LoadingOverlay* overlay) { m_overlay = overlay; }
    // Whether ads are switched on (the game flow controller's switch); on when not set.
    void SetAdsOn(std::function<bool()> adsOn) { m_adsOn = std::move(adsOn); }

    bool Waiting() const { return m_waiting; }

protected:
    using Complete = std::function<void(bool)>;
    explicit ADPlayMgrBase(engine::Component& self) : m_self(self) {}

    bool AdsOn() const { return !m_adsOn || m_adsOn(); }
    // Shows the overlay, starts the time-out and asks the gate; `complete` hears back exactly once.
    void Await(FullScreenAdGate* gate, Complete complete);

    int m_waitTime = 15;
    engine::Timer m_Timer;
    bool m_ADShow = false;

private:
    void done(std::uint64_t request, bool state);
    void timedOut(std::uint64_t request);
    void finish(bool state);
    LoadingOverlay& overlay();

    LoadingOverlay* m_overlay = nullptr;
    std::function<bool()> m_adsOn;
    engine::Component& m_self;
    FullScreenAdGate* m_awaited = nullptr; // the gate of the waiting request
    Complete m_complete;
    std::uint64_t m_request = 0;
    bool m_waiting = false;
};

class InsertADPlayMgr final : public MonoSingleton<InsertADPlayMgr>, public ADPlayMgrBase {
public:
    InsertADPlayMgr() : ADPlayMgrBase(static_cast<engine::Component&>(*this)) {}
    void SetInterADGap(int interADGap) { m_interADGap = interADGap; }
    // The scene's InterstitialAD unless another is set.
    void SetGate(InterstitialAD* gate) { m_gate = gate; }
    // Makes the scene's gate now, at start, rather than when the first interstitial is due on the frame a
    // result arrives (which then builds nothing).
    void PrepareGate();

    // `noInter` when no interstitial is due (or ads are off), `complete` with the outcome when one was
    // asked for; exactly one of them per call, either may be absent.
    void Open(std::function<void(bool)> complete, std::function<void()> noInter);

    int InterADGap() const { return m_interADGap; }
    int CurInterAdGap() const { return m_curInterAdGap; }

private:
    int m_interADGap = 2;
    int m_curInterAdGap = 0;
    InterstitialAD* m_gate = nullptr;
};

class VideoADPlayMgr final : public MonoSingleton<VideoADPlayMgr>, public ADPlayMgrBase {
public:
    VideoADPlayMgr() : ADPlayMgrBase(static_cast<engine::Component&>(*this)) {}
    // The scene's RewardedVideoAD unless another is set.
    void SetGate(RewardedVideoAD* gate) { m_gate = gate; }

    // `complete(true)` when the player earned the reward (at once when ads are off).
    void Open(std::function<void(bool)> complete);

private:
    RewardedVideoAD* m_gate = nullptr;
};

} // namespace game
