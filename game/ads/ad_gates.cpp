// Ad gates: one pending callback per full-screen gate, answered once.

#include "game/ads/ad_gates.h"

#include <memory>

namespace game {

// Each full-screen request takes a new number, and its answer is honoured only while that number
// is current, the gate is alive and the callback is still held, so a late or repeated answer does
// nothing.
void FullScreenAdGate::Show(Callback callBack) {
    _callback = std::move(callBack);
    std::uint64_t request = ++m_request;
    auto answer = [this, request, alive = std::weak_ptr<char>(m_life)](bool shown) {
        if (alive.expired() || request != m_request || !_callback) return;
        // Taken out before the call, so a callback that calls Show again keeps its new callback.
        Callback callback = std::move(_callback);
        _callback = nullptr;
        callback(shown);
    };
    if (m_source)
        m_source->Request(answer);
    else
        answer(true);
}

void FullScreenAdGate::ClearState() {
    _callback = nullptr;
    ++m_request;
}

void BannerAD::Show(Style s, bool ReRequest) {
    Hide();
    m_requested = s;
    m_reRequest = ReRequest;
    if (m_view) m_view->ShowBanner(s == Style::Big);
}

void BannerAD::Hide() {
    if (m_view) m_view->HideBanner();
}

void BannerAD::Destroy() {
    Hide();
    m_requested.reset();
    m_reRequest = false;
}

} // namespace game
