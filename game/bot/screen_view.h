#pragma once
// What a player sees of the screens: which one is in front (loading overlay, no-network warning, unlock
// popup, skin shop, settings panel, victory or fail screen, the HUD waiting for a start) and where its
// buttons are on the screen. Read-only: looking changes nothing in the scene.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

#include <cstdint>
#include <optional>

namespace engine {
class Button;
class Object;
class Scene;
} // namespace engine

namespace game {

class MainUI;
class ShopSkinUI;
class TestAdUI;
class UnlockUI;
class PauseUI;
class UIRoot;

// The screen in front, the one a press would reach first.
enum class Screen {
    None,     // nothing to press: the boot, a level being entered, a run ending
    Ad,       // a test ad covers the screen
    Loading,  // an ad is awaited
    Paused,   // the pause panel over a run
    NoNet,    // the no-network warning
    Unlock,   // the unlock popup
    Shop,     // the skin shop
    Settings, // the settings panel, over the waiting HUD
    Victory,
    Fail,
    Waiting, // the HUD's touch-to-start area
    Running, // the HUD during a run
};

const char* ScreenName(Screen screen);

class ScreenView {
public:
    explicit ScreenView(engine::Scene& scene) : m_scene(scene) {}

    Screen Front();

    // Where a button can be pressed: its rectangle in window pixels, when its object is shown and the
    // button takes presses.
    static std::optional<engine::Rect> Pressable(const engine::Button* button);
    // The rectangle of a shown object with a RectTransform, in window pixels.
    static std::optional<engine::Rect> ScreenRect(const engine::Object* object);

    // The buttons of the screens, none when the screen or the button is absent.
    engine::Button* SettingButton();
    engine::Button* SkinButton();
    engine::Button* SoundSwitch();
    engine::Button* ShakeSwitch();
    engine::Button* LanguageSwitch();
    engine::Button* VictoryBonus();
    engine::Button* VictoryCancel();
    engine::Button* FailSkip();
    engine::Button* FailRetry();
    engine::Button* UnlockLook();
    engine::Button* PauseResume();
    // The pause panel's own switches (sound, vibration, language) and its quit button.
    engine::Button* PauseSoundSwitch();
    engine::Button* PauseShakeSwitch();
    engine::Button* PauseLanguageSwitch();
    engine::Button* PauseQuit();
    engine::Button* UnlockCancel();
    // The test ad's close button once a person would press it: a rewarded ad's when its countdown has
    // run (closing earlier forfeits the reward), an interstitial's when it may be skipped.
    engine::Button* AdClose();
    // The no-network warning's check-again button.
    engine::Button* NoNetRetry();
    engine::Button* ShopBuy();
    engine::Button* ShopVideo();
    engine::Button* ShopClose();
    // The shop's entry of skin `index` (its entries are built at the first opening).
    engine::Button* ShopEntry(int index);
    // The touch-to-start area.
    engine::Object* StartArea();
    // True while the lottery wheel swings, waiting for a press anywhere.
    bool LotterySwinging();
    // The screen's size in pixels.
    engine::Vec2 ScreenSize() const;

private:
    // The UI root. What was looked for under it and not found, and which overlays are shown, is kept
    // while nothing under the root changed (a child added, removed, shown, hidden or given a component
    // ticks its reading): the bot asks every frame, and a search walks the root's children.
    UIRoot* root();
    template <class T>
    T* screen(engine::Handle<T>& kept, unsigned searchedBit);
    MainUI* mainUI();
    ShopSkinUI* shop();
    UnlockUI* unlock();
    TestAdUI* ad();
    PauseUI* pauseUI();
    engine::Button* buttonAt(engine::Object* root, const char* path);
    bool anyActive(bool (*is)(engine::Object&));

    engine::Scene& m_scene;
    engine::Handle<MainUI> m_main;
    engine::Handle<ShopSkinUI> m_shop;
    engine::Handle<UnlockUI> m_unlock;
    engine::Handle<TestAdUI> m_ad;
    engine::Handle<PauseUI> m_pause;
    engine::Handle<engine::Object> m_startArea;
    engine::Handle<UIRoot> m_root;
    std::uint64_t m_rootReading = 0;
    bool m_rootActive = false;
    unsigned m_searched = 0; // bits of what was searched for since the root's last change
    bool m_loadingShown = false;
    bool m_noNetShown = false;
};

} // namespace game
