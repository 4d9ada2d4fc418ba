// Which screen is in front and where its buttons are, read from the UI root and the HUD's fields.

#include "game/bot/screen_view.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ads/test_ad_network.h"
#include "game/builder/game_level_mgr.h"
#include "game/player/player.h"
#include "game/screens/fail_ui.h"
#include "game/screens/lottery_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/pause_ui.h"
#include "game/screens/setting_ui.h"
#include "game/screens/shop_skin_ui.h"
#include "game/screens/succeed_ui.h"
#include "game/screens/unlock_ui.h"
#include "game/ui/loading_ui.h"
#include "game/ui/no_net_warning_ui.h"
#include "game/ui/ui_root.h"

#include <algorithm>

namespace game {

// Answers two questions about the UI: which screen is in front, and which button or area belongs
// to it. Front() tests the screens from the topmost down and returns the first match, while the
// button getters find their screen through the same private lookups. Those lookups keep a handle
// once a screen is found and mark failed searches in m_searched, which root() clears when the UI
// root changes. The getters mostly return a button whether or not it is visible, so their result
// has to go through Pressable() before it is used as a place to press.
const char* ScreenName(Screen screen) {
    switch (screen) {
    case Screen::None:
        return "none";
    case Screen::Ad:
        return "ad";
    case Screen::Loading:
        return "loading";
    case Screen::Paused:
        return "paused";
    case Screen::NoNet:
        return "no network";
    case Screen::Unlock:
        return "unlock";
    case Screen::Shop:
        return "shop";
    case Screen::Settings:
        return "settings";
    case Screen::Victory:
        return "victory";
    case Screen::Fail:
        return "fail";
    case Screen::Waiting:
        return "waiting";
    case Screen::Running:
        return "running";
    }
    // Reached only by a value outside the enumerators. With no default case above, a compiler can
    // warn when a new Screen is left without a name.
    return "none";
}

namespace {

// Accepts null, which counts as not shown. An object on its way to destruction is refused even
// while it is still active.
bool shown(const engine::Object* object) {
    return object && object->activeInHierarchy() && !object->isDestroying();
}

template <class T>
bool shownScreen(const engine::Handle<T>& screen) {
    return screen && shown(&screen->object());
}

} // namespace

// Builds the upright box around the four corners, so a rotated element gets its enclosing
// rectangle. Corners (100,200), (300,200), (300,260) and (100,260) give x 100, y 200, width 200,
// height 60.
std::optional<engine::Rect> ScreenView::ScreenRect(const engine::Object* object) {
    if (!shown(object)) return std::nullopt;
    const auto* rect = object->getComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    engine::Vec2 corners[4];
    rect->screenCorners(corners);
    // Both bounds start from a real corner; starting from zero would stretch the box to the
    // screen's origin.
    engine::Vec2 lo = corners[0], hi = corners[0];
    for (const engine::Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // An element under one pixel wide or high, such as one scaled to nothing, leaves no place to
    // press.
    if (hi.x - lo.x < 1 || hi.y - lo.y < 1) return std::nullopt;
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Takes a getter's result as it comes, null included. The button must be active, enabled and
// interactable, and its object must also pass ScreenRect().
std::optional<engine::Rect> ScreenView::Pressable(const engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->isInteractable()) return std::nullopt;
    return ScreenRect(&button->object());
}

namespace {
// What ScreenView searched for under the root since its last change.
enum SearchedBit : unsigned {
    kMain = 1u << 0,
    kShop = 1u << 1,
    kUnlock = 1u << 2,
    kAd = 1u << 3,
    kPause = 1u << 4,
    // This bit and the next say that m_loadingShown and m_noNetShown hold a current answer, true
    // or false. The bits above stand for a search made for a screen whose handle was empty.
    kLoadingShown = 1u << 5,
    kNoNetShown = 1u << 6,
};
} // namespace

// Compares the root itself, its subtree's change reading and its active state with those of the
// last call. If one differs, all the bits are cleared and each search may run once more. Handles
// already found are not touched.
UIRoot* ScreenView::root() {
    UIRoot* root = UIRoot::Existing(m_scene);
    const std::uint64_t reading = root ? root->object().subtreeChangedAt() : 0;
    const bool active = root && root->object().activeInHierarchy();
    if (root != m_root.get() || reading != m_rootReading || active != m_rootActive) {
        m_root = root;
        m_rootReading = reading;
        m_rootActive = active;
        m_searched = 0;
    }
    return root;
}

// A screen found stays kept until it is gone; one not found is searched for again once the root changed.
template <class T>
T* ScreenView::screen(engine::Handle<T>& kept, unsigned searchedBit) {
    // A kept screen is returned even while it is hidden, so callers test visibility themselves.
    if (kept) return kept.get();
    // Has to come before m_searched is read, since this call is what clears outdated bits.
    UIRoot* under = root();
    if (!under || (m_searched & searchedBit)) return nullptr;
    // Marked before the result is known, so a miss is remembered too. If the unlock popup is not
    // there, bit 4 is set and later calls return null at the test above until the root changes.
    m_searched |= searchedBit;
    kept = under->FindUI<T>();
    return kept.get();
}

MainUI* ScreenView::mainUI() {
    return screen(m_main, kMain);
}

ShopSkinUI* ScreenView::shop() {
    return screen(m_shop, kShop);
}

UnlockUI* ScreenView::unlock() {
    // Loaded by the victory screen at the first unlock.
    return screen(m_unlock, kUnlock);
}

// The path is relative to the given object. A missing object, a path that leads nowhere and an
// object without a Button all give null without an error.
engine::Button* ScreenView::buttonAt(engine::Object* root, const char* path) {
    engine::Object* found = root ? root->find(path) : nullptr;
    return found ? found->getComponent<engine::Button>() : nullptr;
}

// The overlays are few and each has its own object under the UI root.
bool ScreenView::anyActive(bool (*is)(engine::Object&)) {
    UIRoot* under = root();
    if (!under) return false;
    // Looks at direct children only; an overlay nested deeper would not be noticed.
    for (engine::Object* child : under->object().children())
        if (shown(child) && is(*child)) return true;
    return false;
}

TestAdUI* ScreenView::ad() {
    // Loaded by the test network at its first ad.
    return screen(m_ad, kAd);
}

engine::Button* ScreenView::AdClose() {
    // This local hides the helper shown() for the rest of the method.
    TestAdUI* shown = ad();
    if (!shown || !shown->Showing() || shown->Remaining() > 0) return nullptr;
    return shown->CloseBtn.get();
}

// Searches anew at each call and keeps no handle, unlike the getters built on screen(). It also
// checks that the warning is shown before giving its button.
engine::Button* ScreenView::NoNetRetry() {
    UIRoot* root = UIRoot::Existing(m_scene);
    NoNetWarningUI* warning = root ? root->FindUI<NoNetWarningUI>() : nullptr;
    return warning && shown(&warning->object()) ? warning->RetryBtn.get() : nullptr;
}

// The order of the tests is the order of precedence. With the shop open while the start area is
// still shown, the answer is Shop, because the shop is asked about first.
Screen ScreenView::Front() {
    if (TestAdUI* shownAd = ad(); shownAd && shownAd->Showing()) return Screen::Ad;
    // ad() can return a kept ad screen without calling root(), so the bits might be outdated here
    // without this call.
    root(); // the overlays' shown flags below are kept while nothing under the root changed
    if (!(m_searched & kLoadingShown)) {
        m_searched |= kLoadingShown;
        m_loadingShown = anyActive([](engine::Object& o) { return o.getComponent<LoadingUI>() != nullptr; });
    }
    if (m_loadingShown) return Screen::Loading;
    // Reached only when no loading overlay is shown. m_noNetShown means something only while its
    // bit is set.
    if (!(m_searched & kNoNetShown)) {
        m_searched |= kNoNetShown;
        m_noNetShown =
            anyActive([](engine::Object& o) { return o.getComponent<NoNetWarningUI>() != nullptr; });
    }
    if (m_noNetShown) return Screen::NoNet;
    // The component being present is not enough: PanelShown() tells whether the pause panel is
    // open.
    if (PauseUI* pause = pauseUI(); pause && pause->PanelShown()) return Screen::Paused;
    if (UnlockUI* popup = unlock(); popup && shown(&popup->object())) return Screen::Unlock;
    if (ShopSkinUI* s = shop(); s && shown(&s->object())) return Screen::Shop;
    MainUI* main = mainUI();
    // The result screens and the settings panel are reached through the HUD's fields, so nothing
    // below can be answered without it.
    if (!main) return Screen::None;
    if (shownScreen(main->succeedUI)) return Screen::Victory;
    if (shownScreen(main->failUI)) return Screen::Fail;
    GameLevelMgr* builder = GameLevelMgr::Existing(m_scene);
    // The builder, its runner and the runner's data may each be absent, so each is tested before
    // the state is read.
    Player* runner = builder ? builder->Own.get() : nullptr;
    if (runner && runner->Data() && runner->Data()->State == PlayerState::Move) return Screen::Running;
    // The settings panel counts only while the start area is shown. A runner that is not moving
    // with the start area hidden falls through to None.
    if (shown(StartArea())) return shownScreen(main->settingUI) ? Screen::Settings : Screen::Waiting;
    return Screen::None;
}

engine::Button* ScreenView::SettingButton() {
    MainUI* main = mainUI();
    return main ? buttonAt(&main->object(), "Game/Top/SettingBtn") : nullptr;
}

engine::Button* ScreenView::SkinButton() {
    MainUI* main = mainUI();
    return main ? buttonAt(&main->object(), "Game/RightCenter/SkinBtn") : nullptr;
}

// The button is returned even when the settings panel is closed; Pressable() then refuses it.
engine::Button* ScreenView::SoundSwitch() {
    MainUI* main = mainUI();
    return main && main->settingUI ? buttonAt(&main->settingUI->object(), "TopLeft/Sound") : nullptr;
}

engine::Button* ScreenView::LanguageSwitch() {
    MainUI* main = mainUI();
    return main && main->settingUI ? buttonAt(&main->settingUI->object(), "TopLeft/Language") : nullptr;
}

engine::Button* ScreenView::ShakeSwitch() {
    MainUI* main = mainUI();
    return main && main->settingUI ? buttonAt(&main->settingUI->object(), "TopLeft/Shake") : nullptr;
}

engine::Button* ScreenView::VictoryBonus() {
    MainUI* main = mainUI();
    return main && main->succeedUI ? buttonAt(&main->succeedUI->object(), "Top/LookBtn") : nullptr;
}

engine::Button* ScreenView::VictoryCancel() {
    MainUI* main = mainUI();
    return main && main->succeedUI ? buttonAt(&main->succeedUI->object(), "Top/CancelBtn") : nullptr;
}

engine::Button* ScreenView::FailSkip() {
    MainUI* main = mainUI();
    return main && main->failUI ? buttonAt(&main->failUI->object(), "LookBtn") : nullptr;
}

engine::Button* ScreenView::FailRetry() {
    MainUI* main = mainUI();
    return main && main->failUI ? buttonAt(&main->failUI->object(), "RetryBtn") : nullptr;
}

PauseUI* ScreenView::pauseUI() {
    return screen(m_pause, kPause);
}

engine::Button* ScreenView::PauseResume() {
    PauseUI* pause = pauseUI();
    engine::Object* button = pause ? pause->ResumeButton() : nullptr;
    return button ? button->getComponent<engine::Button>() : nullptr;
}

// The pause panel has switches of its own under Panel/Settings, separate objects from those
// SoundSwitch() and its neighbours return.
engine::Button* ScreenView::PauseSoundSwitch() {
    PauseUI* pause = pauseUI();
    return pause ? buttonAt(&pause->object(), "Panel/Settings/TopLeft/Sound") : nullptr;
}

engine::Button* ScreenView::PauseShakeSwitch() {
    PauseUI* pause = pauseUI();
    return pause ? buttonAt(&pause->object(), "Panel/Settings/TopLeft/Shake") : nullptr;
}

engine::Button* ScreenView::PauseLanguageSwitch() {
    PauseUI* pause = pauseUI();
    return pause ? buttonAt(&pause->object(), "Panel/Settings/TopLeft/Language") : nullptr;
}

engine::Button* ScreenView::PauseQuit() {
    PauseUI* pause = pauseUI();
    engine::Object* button = pause ? pause->QuitButton() : nullptr;
    return button ? button->getComponent<engine::Button>() : nullptr;
}

engine::Button* ScreenView::UnlockLook() {
    UnlockUI* popup = unlock();
    return popup ? popup->LookBtn.get() : nullptr;
}

engine::Button* ScreenView::UnlockCancel() {
    UnlockUI* popup = unlock();
    return popup ? popup->CancelBtn.get() : nullptr;
}

engine::Button* ScreenView::ShopBuy() {
    ShopSkinUI* s = shop();
    return s ? s->Btn_1.get() : nullptr;
}

engine::Button* ScreenView::ShopVideo() {
    ShopSkinUI* s = shop();
    return s ? s->Btn_2.get() : nullptr;
}

engine::Button* ScreenView::ShopClose() {
    ShopSkinUI* s = shop();
    return s ? s->CloseBtn.get() : nullptr;
}

// Counts only shown children that carry a Button. With a hidden template followed by shown entries
// A, B and C, index 0 gives A and index 2 gives C; index 3 gives null.
engine::Button* ScreenView::ShopEntry(int index) {
    ShopSkinUI* s = shop();
    engine::Object* grid = s ? s->GridRoot.get() : nullptr;
    if (!grid || index < 0) return nullptr;
    // The entries are the shown copies of the template entry, in skin order.
    int seen = 0;
    for (engine::Object* child : grid->children()) {
        if (!shown(child)) continue;
        auto* button = child->getComponent<engine::Button>();
        // The count is compared before it goes up, and it does not move for a child without a
        // Button.
        if (button && seen++ == index) return button;
    }
    return nullptr;
}

// Kept in a handle of its own, outside the searched bits: until it is found, each call looks up
// the path again.
engine::Object* ScreenView::StartArea() {
    if (!m_startArea)
        if (MainUI* main = mainUI()) m_startArea = main->object().find("Game/Down/Guide_img/StartGo");
    return m_startArea.get();
}

bool ScreenView::LotterySwinging() {
    MainUI* main = mainUI();
    LotteryUI* wheel = main ? main->lotteryUI.get() : nullptr;
    return wheel && wheel->Swinging();
}

// Falls back to 540 by 960 when the scene has no UI system.
engine::Vec2 ScreenView::ScreenSize() const {
    const auto* ui = m_scene.service<engine::UiSystem>();
    return ui ? ui->screenSize() : engine::Vec2(540, 960);
}

} // namespace game
