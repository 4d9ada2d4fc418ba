#pragma once
// The gates through which the game asks for ads. A full-screen gate holds the callback of the request it
// is showing; without an ad source behind it, it reports success at once. Banners show nothing here:
// the gate remembers what was last asked of it and shows it through the ad network's view, if any.

#include "game/ads/ad_services.h"
#include "game/core/mono_singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace game {

class FullScreenAdGate {
public:
    virtual ~FullScreenAdGate() = default;

    using Callback = std::function<void(bool)>;

    // Shows an ad and reports its outcome to `callBack` (at once when no source is set).
    void Show(Callback callBack);
    // Forgets the pending request, so a late answer reaches nobody.
    void ClearState();
    bool Pending() const { return static_cast<bool>(_callback); }

    void SetSource(AdSource* source) { m_source = source; }

private:
    Callback _callback;
    std::uint64_t m_request = 0; // answers to an earlier request are ignored
    AdSource* m_source = nullptr;
    std::shared_ptr<char> m_life = std::make_shared<char>(); // answers after the gate is gone reach nobody
};

class RewardedVideoAD final : public MonoSingleton<RewardedVideoAD>, public FullScreenAdGate {};
class InterstitialAD final : public MonoSingleton<InterstitialAD>, public FullScreenAdGate {};

class BannerAD final : public MonoSingleton<BannerAD> {
public:
    enum class Style : int { Normal = 0, Big = 1 };

    // Hides what is on screen, then requests a banner of the style.
    void Show(Style s, bool ReRequest);
    void Hide();
    // Releases the banners held.
    void Destroy();

    std::optional<Style> Requested() const { return m_requested; }
    bool ReRequested() const { return m_reRequest; }
    // The ad network's banners; none shows without one.
    void SetView(BannerView* view) { m_view = view; }

private:
    BannerView* m_view = nullptr;
    std::optional<Style> m_requested;
    bool m_reRequest = false;
};

} // namespace game
