// The ad networks behind the gates: the test network's full-screen ads and banner strips, and the sources
// that answer failure at once or never.

#include "game/ads/test_ad_network.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_gates.h"
#include "game/ui/ui_root.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

// Install puts an AdSource behind each full-screen gate and, in test mode, a view behind the
// banner gate. A request then reaches FullScreen::Request, which answers failure, stays silent, or
// finds or loads the TestAdUI screen and calls Begin. The screen keeps the answer, runs down its
// loading and ad time in update, and gives the answer back from finish once Close is accepted. The
// gates hold raw pointers to objects that AdNetwork owns, so uninstall unhooks them before freeing
// them.
constexpr const char* kAdUI = "UtilityUI/TestAdUI";
constexpr const char* kBannerUI = "UtilityUI/TestBannerUI";
// A test ad loads for a short random time, so the loading overlay is seen.
constexpr float kLoadMin = 0.4f, kLoadMax = 1.2f;

void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

// Matches exactly the names AdNetworkModeName returns, case included; other text gives nullopt. A
// new mode has to join this list as well as the switch below, or its name will not parse.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view name) {
    for (AdNetworkMode mode : {AdNetworkMode::Instant, AdNetworkMode::Test, AdNetworkMode::NoFill,
                               AdNetworkMode::Slow, AdNetworkMode::Off})
        if (name == AdNetworkModeName(mode)) return mode;
    return std::nullopt;
}

const char* AdNetworkModeName(AdNetworkMode mode) {
    switch (mode) {
    case AdNetworkMode::Instant:
        return "instant";
    case AdNetworkMode::Test:
        return "test";
    case AdNetworkMode::NoFill:
        return "nofill";
    case AdNetworkMode::Slow:
        return "slow";
    case AdNetworkMode::Off:
        return "off";
    }
    return "?";
}

void TestAdUI::awake() {
    // The listener holds a handle instead of a bare this, so a click that outlives the screen does
    // nothing.
    engine::Handle<TestAdUI> self(this);
    if (CloseBtn)
        CloseBtn->onClick().addListener([self] {
            if (self) self->Close();
        });
    else
        engine::log::error("TestAdUI: the template has no CloseBtn");
}

void TestAdUI::Begin(Kind kind, float loadSeconds, std::function<void(bool)> answer) {
    // A request still open is answered false before its callback is replaced, so its caller is not
    // left waiting. This also deactivates the object, which is why it is activated again below.
    if (m_answer) finish(false);
    m_kind = kind;
    m_answer = std::move(answer);
    m_loadLeft = std::max(0.0f, loadSeconds);
    m_left = kind == Kind::Rewarded ? RewardSeconds : SkipSeconds;
    object().setActive(true);
    refresh();
}

void TestAdUI::Close() {
    if (!Showing()) return;
    // A rewarded ad closed before its countdown has run earns nothing; an interstitial is only closable
    // once it may be skipped.
    if (m_kind == Kind::Interstitial && m_left > 0) return;
    // An interstitial gets here only with its wait over, so it reports true. A rewarded ad closed
    // with 2 s left reports false, as does one closed while loading.
    finish(m_left <= 0);
}

void TestAdUI::finish(bool state) {
    // The answer is taken out and the screen hidden before the call, so a callback that begins
    // another ad finds the screen free and its new ad is not hidden afterwards.
    std::function<void(bool)> answer = std::move(m_answer);
    m_answer = nullptr;
    setShown(Ad.get(), false);
    object().setActive(false);
    engine::log::tracef("test ad: ", m_kind == Kind::Rewarded ? "rewarded" : "interstitial", " closed, ",
                        state ? "shown" : "closed early");
    if (answer) answer(state);
}

void TestAdUI::update() {
    if (!m_answer) return;
    // Unscaled time lets the ad run on while a time scale of 0 holds the game still.
    const float dt = scene().time().unscaledDeltaTime();
    if (m_loadLeft > 0) {
        m_loadLeft -= dt;
        // The frame that ends the loading only reveals the ad. With 0.010 s left and a frame of
        // 0.016 s, the extra 0.006 s is not taken from m_left; the countdown starts on the next
        // frame.
        if (m_loadLeft > 0) return;
        engine::log::tracef("test ad: ", m_kind == Kind::Rewarded ? "rewarded" : "interstitial", " showing");
    } else {
        m_left = std::max(0.0f, m_left - dt);
    }
    refresh();
}

void TestAdUI::refresh() {
    const bool loading = m_loadLeft > 0;
    setShown(Ad.get(), !loading);
    if (loading) return;
    const bool rewarded = m_kind == Kind::Rewarded;
    // Rounded up, so 2.1 s left reads as 3 and the text does not show 0 while there is still time
    // to wait.
    const int seconds = static_cast<int>(std::ceil(m_left));
    if (Title) Title->setText(rewarded ? "TEST AD: REWARDED VIDEO" : "TEST AD: INTERSTITIAL");
    if (Countdown)
        Countdown->setText(m_left > 0
                               ? (rewarded ? "Reward in " : "Skip in ") + std::to_string(seconds) + " s"
                               : (rewarded ? "Reward earned" : ""));
    // Closing is offered at once for a rewarded ad (early means no reward), after the wait for an
    // interstitial.
    setShown(CloseBtn ? &CloseBtn->object() : nullptr, rewarded || m_left <= 0);
    if (CloseTxt) CloseTxt->setText(rewarded ? (m_left > 0 ? "CLOSE" : "CLOSE  ✓") : "SKIP  ▶");
}

void TestBannerUI::ShowStrip(bool big) {
    m_big = big;
    object().setActive(true);
    setShown(Strip.get(), true);
    if (auto* rect = Strip ? Strip->getComponent<engine::RectTransform>() : nullptr)
        rect->setSizeDelta({0, big ? 120.0f : 90.0f}); // below the result screens' lowest button
    if (Label) Label->setText(big ? "TEST AD: BIG BANNER" : "TEST AD: BANNER");
}

void TestBannerUI::HideStrip() {
    setShown(Strip.get(), false);
    object().setActive(false);
}

// One kind of full-screen ad: the test ad screen, failure at once, or silence.
class AdNetwork::FullScreen : public AdSource {
public:
    FullScreen(engine::Scene& scene, AdNetworkMode mode, TestAdUI::Kind kind)
        : m_scene(scene), m_mode(mode), m_kind(kind) {}
    void Request(std::function<void(bool)> answer) override {
        switch (m_mode) {
        case AdNetworkMode::NoFill:
            answer(false);
            return;
        case AdNetworkMode::Slow:
            return; // never answers: the play manager's time-out ends the wait
        default:
            break;
        }
        TestAdUI* ad = screen();
        if (!ad) {
            engine::log::errorf("test ad: the template ", kAdUI, " cannot be loaded; no ad");
            answer(false);
            return;
        }
        ad->Begin(m_kind, m_scene.random().range(kLoadMin, kLoadMax), std::move(answer));
    }

private:
    TestAdUI* screen() {
        UIRoot& root = UIRoot::Instance(m_scene);
        // Both kinds share the screen found here, so a request of either kind ends the one still
        // open through Begin.
        TestAdUI* ad = root.FindUI<TestAdUI>();
        return ad ? ad : root.LoadUI<TestAdUI>(kAdUI);
    }
    engine::Scene& m_scene;
    AdNetworkMode m_mode;
    TestAdUI::Kind m_kind;
};

class AdNetwork::Banner : public BannerView {
public:
    explicit Banner(engine::Scene& scene) : m_scene(scene) {}
    void ShowBanner(bool big) override {
        if (TestBannerUI* strip = find(true)) strip->ShowStrip(big);
    }
    void HideBanner() override {
        // Passes false so that hiding does not load the template just to hide it.
        if (TestBannerUI* strip = find(false)) strip->HideStrip();
    }

private:
    TestBannerUI* find(bool load) {
        UIRoot& root = UIRoot::Instance(m_scene);
        TestBannerUI* strip = root.FindUI<TestBannerUI>();
        if (!strip && load) strip = root.LoadUI<TestBannerUI>(kBannerUI);
        return strip;
    }
    engine::Scene& m_scene;
};

// Defined here because the unique_ptr members need FullScreen and Banner to be complete types when
// they are destroyed.
AdNetwork::AdNetwork() = default;
AdNetwork::~AdNetwork() = default;

void AdNetwork::Install(AdNetworkMode mode) {
    // Clears the previous mode first, so a switch to Instant or Off leaves no old source behind.
    uninstall();
    m_mode = mode;
    engine::log::tracef("ad network: ", AdNetworkModeName(mode));
    // With no source set, a full-screen gate answers true at once, and without a view the banner
    // gate draws nothing.
    if (mode == AdNetworkMode::Instant || mode == AdNetworkMode::Off) return;
    engine::Scene& s = scene();
    m_rewarded = std::make_unique<FullScreen>(s, mode, TestAdUI::Kind::Rewarded);
    m_interstitial = std::make_unique<FullScreen>(s, mode, TestAdUI::Kind::Interstitial);
    RewardedVideoAD::Instance(s).SetSource(m_rewarded.get());
    InterstitialAD::Instance(s).SetSource(m_interstitial.get());
    if (mode == AdNetworkMode::Test) {
        m_banner = std::make_unique<Banner>(s);
        BannerAD::Instance(s).SetView(m_banner.get());
    }
}

void AdNetwork::uninstall() {
    engine::Scene& s = scene();
    // Looks gates up with Existing and skips a missing one, since a gate may be gone before this
    // object during teardown.
    if (m_rewarded)
        if (auto* gate = RewardedVideoAD::Existing(s)) gate->SetSource(nullptr);
    if (m_interstitial)
        if (auto* gate = InterstitialAD::Existing(s)) gate->SetSource(nullptr);
    if (m_banner)
        if (auto* gate = BannerAD::Existing(s)) gate->SetView(nullptr);
    m_rewarded.reset();
    m_interstitial.reset();
    m_banner.reset();
}

void AdNetwork::onDestroy() {
    uninstall();
}

} // namespace game
