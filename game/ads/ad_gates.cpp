// Ad gates: one pending callback per full-screen gate, answered once.

#include "game/ads/ad_gates.h"

#include <memory>

namespace game {

void FullScreenAdGate::Show(Callback callBack) {
    _callback = std::move(callBack);
    std::uint64_t request = ++m_request;
    auto answer = [this, request, alive = std::weak_ptr<char>(m_life)](bool shown) {
        if (alive.expired() || request != m_request || !_callback) return;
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
}

void BannerAD::Hide() {}

void BannerAD::Destroy() {
    m_requested.reset();
    m_reRequest = false;
}

} // namespace game
