#pragma once
// The main HUD ("UI/MainUI"): between runs the level number, the diamond count, the touch-to-start area
// with its finger hint, the settings and skin-shop buttons (and the video-offer button when that feature
// is switched on in the settings asset); during a run the diamond count and the settings button. A press
// on the start area starts the run. It also holds the result and popup screens that live in its template,
// so the flow controller reaches them through its fields, and opens the photo frame for it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/motion/tweens.h"
#include "game/flow/flow_ports.h"
#include "game/ui/ui_interface.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

class SucceedUI;
class FailUI;
class LotteryUI;
class SettingUI;
class LookVideoUI;
class ShopSkinUI;

class MainUI final : public engine::Component, public UIInterface, public MainScreen {
public:
    static constexpr const char* kShopSkinUIPath = "UI/ShopSkinUI";
    static constexpr const char* kNoNetWarningUIPath = "UtilityUI/NoNetWarningUI";
    // The offer button, shown between runs when the video offer is switched on.
    static constexpr const char* kVideoBtnPath = "Game/RightCenter/VideoBtn";
    // A start press within this many real seconds of launch or of the last start is ignored.
    static constexpr double StartPressGap = 0.5;
    static constexpr float FingerSwing = -240;
    static constexpr float FingerSwingSeconds = 1;

    // The screens inside the template.
    engine::Handle<SucceedUI> succeedUI;
    engine::Handle<FailUI> failUI;
    engine::Handle<LotteryUI> lotteryUI;
    engine::Handle<SettingUI> settingUI;
    engine::Handle<LookVideoUI> lookVideoUI;

    // Finds its children, wires the start area and the buttons, loads the skin shop.
    void awake() override;
    // Builds the finger hint's loop before the first frame.
    void start() override;

    // MainScreen
    void Init(int maxLevel) override;
    void SetDiamond(int value) override;
    void ShowSucceed(int value, int nipple) override;
    void ShowFail() override;
    void ShowLottery(engine::Vec3 screenPos, std::function<void(int)> granted) override;
    // The photo frame (loaded under the UI root on first use), hidden again 1.5 s after its photo has
    // shrunk into place.
    void TakePhoto() override;

    // While the victory screen's diamonds fly, the counter shows `shown`; SetDiamond meanwhile keeps the
    // balance without showing it.
    void HoldDiamond(int shown);
    // Shows the balance last given to SetDiamond.
    void ReleaseDiamond();
    void SetMoveProgress(float value);
    // Starts a run: without a network, a warning and nothing else.
    void GameStart();

    // UIInterface: Show and Hide do nothing; Close destroys the HUD.
    void Show() override {}
    void Hide() override {}
    void Close() override;

    // For tools and tests.
    int MaxLevel() const { return m_maxLevel; }
    int CurLevel() const { return m_curLevel; }
    double StartGameGap() const { return m_startGameGap; }

private:
    void onStartPress();
    void onSettingClick();
    void onSkinClick();
    void onVideoClick();

    engine::Handle<engine::Object> m_Guide_img;
    engine::Handle<engine::Object> m_Progress;
    engine::Handle<engine::Object> m_LevelProgress;
    engine::Handle<engine::Button> m_skinBtn;
    engine::Handle<engine::Button> m_videoBtn;
    engine::Timer m_photoHide;
    engine::Handle<ShopSkinUI> m_ShopSkinUI;
    engine::Handle<engine::Image> m_ProgressImg;
    engine::Handle<engine::Text> m_LevelTxt;
    engine::Handle<engine::Text> m_DiamondTxt;
    double m_startGameGap = 0; // real seconds since launch at the last successful start
    int m_maxLevel = 0;
    int m_curLevel = 0;
    int m_diamond = 0; // the balance last given to SetDiamond
    bool m_diamondHeld = false;
    engine::Sequence m_fingerLoop;
};

} // namespace game
