#pragma once
// What stands behind the ad gates, chosen with --ads or the "Project" asset's "AdNetwork": the gates
// answering success at once ("instant", the default), a built-in test network ("test": full-screen test
// ads after a short load and labelled banner strips), an ad network that has nothing to show ("nofill":
// failure at once), one that never answers ("slow": the play managers' time-out ends the wait) or ads
// switched off ("off": the flow controller's Ad switch).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ads/ad_services.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Button;
class Object;
class Scene;
class Text;
} // namespace engine

namespace game {

enum class AdNetworkMode { Instant, Test, NoFill, Slow, Off };
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view name);
const char* AdNetworkModeName(AdNetworkMode mode);

// The command line's choice, a scene service read when the flow controller starts; the "Project" asset
// decides without it.
struct AdNetworkChoice {
    AdNetworkMode mode = AdNetworkMode::Instant;
};

// A full-screen test ad (template "UtilityUI/TestAdUI"). It loads for a moment (the play manager's loading
// overlay shows meanwhile), then covers the screen: a rewarded ad counts down RewardSeconds and earns its
// reward only when the countdown has run (its close button answers failure before); an interstitial can
// be skipped after SkipSeconds. Its clock is real time, so a slowed game does not stretch an ad.
class TestAdUI final : public engine::Component {
public:
    enum class Kind { Rewarded, Interstitial };
    static constexpr float RewardSeconds = 5;
    static constexpr float SkipSeconds = 3;

    engine::Handle<engine::Object> Ad; // the visible ad, hidden while it loads
    engine::Handle<engine::Text> Title;
    engine::Handle<engine::Text> Countdown;
    engine::Handle<engine::Button> CloseBtn;
    engine::Handle<engine::Text> CloseTxt;

    // Loads for `loadSeconds`, then shows; `answer` hears once: true for a rewarded ad watched to its end
    // or an interstitial shown, false when the rewarded ad is closed early. An ad still open is answered
    // false first.
    void Begin(Kind kind, float loadSeconds, std::function<void(bool)> answer);
    void Close();

    bool Loading() const { return m_answer && m_loadLeft > 0; }
    bool Showing() const { return m_answer && m_loadLeft <= 0; }
    Kind Shown() const { return m_kind; }
    // Seconds until the reward is earned or the skip is offered.
    float Remaining() const { return m_left; }

    void awake() override;
    void update() override;

private:
    void refresh();
    void finish(bool state);

    Kind m_kind = Kind::Rewarded;
    std::function<void(bool)> m_answer;
    float m_loadLeft = 0, m_left = 0;
};

// A banner strip (template "UtilityUI/TestBannerUI"), at the bottom of the screen: small while a level waits
// to start, big on the result.
class TestBannerUI : public engine::Component {
public:
    engine::Handle<engine::Object> Strip;
    engine::Handle<engine::Text> Label;
    void ShowStrip(bool big);
    void HideStrip();
    bool Big() const { return m_big; }

private:
    bool m_big = false;
};

// Installs what `mode` asks for behind the scene's gates; lives on the flow controller's object, whose
// lifetime the sources share.
class AdNetwork : public engine::Component {
public:
    AdNetwork();
    ~AdNetwork() override;
    void Install(AdNetworkMode mode);
    AdNetworkMode Mode() const { return m_mode; }

    void onDestroy() override;

private:
    class FullScreen;
    class Banner;
    void uninstall();

    AdNetworkMode m_mode = AdNetworkMode::Instant;
    std::unique_ptr<FullScreen> m_rewarded, m_interstitial;
    std::unique_ptr<Banner> m_banner;
};

} // namespace game
