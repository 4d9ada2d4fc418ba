// The main HUD: level label, diamond count, start area with its finger hint, settings and shop buttons.

#include "game/screens/main_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/project.h"
#include "game/core/user.h"
#include "game/core/utility.h"
#include "game/flow/game_main.h"
#include "game/screens/event_trigger_listener.h"
#include "game/screens/fail_ui.h"
#include "game/screens/first_run_hints.h"
#include "game/screens/game_pause.h"
#include "game/screens/look_video_ui.h"
#include "game/screens/lottery_ui.h"
#include "game/screens/photo_frame_ui.h"
#include "game/screens/property_change_label.h"
#include "game/screens/setting_ui.h"
#include "game/screens/shop_skin_ui.h"
#include "game/screens/succeed_ui.h"
#include "game/ui/no_net_warning_ui.h"
#include "game/ui/ui_root.h"

#include <string>

namespace game {
namespace {

// Drives the main HUD between its two layouts. awake collects the template's parts, wires the
// buttons and prepares the screens used later; Init then shows the between-runs layout, and a
// press on the start area passes through onStartPress to GameStart, which hides that layout and
// sends the start message to the flow controller. Parts are kept as handles and tested before use,
// so a template that lacks one costs an error line and that one function. The diamond counter has
// its own state: the last balance is stored apart from the digits shown, so the display can be
// held back while the balance moves on.
engine::Object* child(const engine::Object& root, const char* path) {
    engine::Object* found = root.find(path);
    if (!found) engine::log::errorf("MainUI: the template has no ", path);
    return found;
}

// Returns null both for a missing object and for an object without a T, but logs them differently:
// child reports the path, and this function reports the component.
template <class T>
T* childComponent(const engine::Object& root, const char* path) {
    engine::Object* found = child(root, path);
    if (!found) return nullptr;
    T* component = found->getComponent<T>();
    if (!component) engine::log::errorf("MainUI: ", path, " lacks its component");
    return component;
}

void setActive(const engine::Handle<engine::Object>& go, bool on) {
    if (go) go->setActive(on);
}

} // namespace

void MainUI::awake() {
    const engine::Object& root = object();
    m_Progress = child(root, "Game/Top/Progress");
    m_LevelProgress = child(root, "Game/Top/LevelProgress");
    m_Guide_img = child(root, "Game/Down/Guide_img");
    m_ProgressImg = childComponent<engine::Image>(root, "Game/Top/Progress/ProgressImg");
    m_DiamondTxt = childComponent<engine::Text>(root, "Game/Top/Diamond/Txt");
    // This path is relative to LevelProgress, not to the HUD's root, so the text can be looked up
    // only once its parent has been found.
    if (m_LevelProgress) m_LevelTxt = childComponent<engine::Text>(*m_LevelProgress, "LevelTxt");
    // The counters change during a run: their digits are drawn into the font atlas ahead.
    for (engine::Text* counter : {m_DiamondTxt.get(), m_LevelTxt.get()})
        if (counter) counter->setPreparedCharacters("0123456789");

    if (m_Guide_img) {
        if (engine::Object* startGo = child(*m_Guide_img, "StartGo")) {
            engine::Handle<MainUI> self(this);
            EventTriggerListener::Get(*startGo).onDown = [self](engine::Object&) {
                if (self) self->onStartPress();
            };
        }
    }
    succeedUI = childComponent<SucceedUI>(root, "SucceedUI");
    failUI = childComponent<FailUI>(root, "FailUI");
    lotteryUI = childComponent<LotteryUI>(root, "LotteryUI");
    lookVideoUI = childComponent<LookVideoUI>(root, "LookVideoUI");
    // The listeners hold a handle, not a bare this, so a press that arrives after Close has
    // destroyed the HUD does nothing.
    engine::Handle<MainUI> self(this);
    if (auto* setting = childComponent<engine::Button>(root, "Game/Top/SettingBtn"))
        setting->onClick().addListener([self] {
            if (self) self->onSettingClick();
        });
    // Has to be found before GamePause is added below, which is given this panel to watch.
    settingUI = childComponent<SettingUI>(root, "SettingUI");
    // A run pauses on the back key, when the window loses the player, and under the settings panel.
    object().addComponent<GamePause>().Watch(settingUI.get());
    m_skinBtn = childComponent<engine::Button>(root, "Game/RightCenter/SkinBtn");
    m_ShopSkinUI = UIRoot::Instance(scene()).LoadUI<ShopSkinUI>(kShopSkinUIPath);
    // Loaded here but hidden at once, so that a press on the skin button only has to show it.
    if (m_ShopSkinUI)
        m_ShopSkinUI->Hide();
    else
        engine::log::errorf("MainUI: no skin shop at ", kShopSkinUIPath);
    if (m_skinBtn)
        m_skinBtn->onClick().addListener([self] {
            if (self) self->onSkinClick();
        });
    m_videoBtn = childComponent<engine::Button>(root, kVideoBtnPath);
    if (m_videoBtn)
        m_videoBtn->onClick().addListener([self] {
            if (self) self->onVideoClick();
        });
    // A designer's switch: a head label over the frog that pops each change of its transformation level.
    if (Project::Instance(scene()).Features.ShowPropertyChange) PropertyChangeLabel::Open(object());
    FirstRunHints::Open(object()); // the first level's lessons, each once
    // The result screens are made whole now, with the unlock popup and the ad wait's overlay: the frame a
    // result arrives in only fills and shows them.
    if (succeedUI) succeedUI->Prepare();
    if (failUI) failUI->Prepare();
    UIRoot::Instance(scene()).PrepareLoadingUI();
}

void MainUI::start() {
    engine::Object* finger = m_Guide_img ? m_Guide_img->find("Finger") : nullptr;
    if (!finger) return engine::log::error("MainUI: the template has no Game/Down/Guide_img/Finger");
    auto* tweens = scene().service<engine::Tweens>();
    if (!tweens) return engine::log::error("MainUI: no tweens for the finger hint");
    // Owned by the HUD, so the hint keeps its rhythm while the guide is hidden.
    m_fingerLoop = tweens->sequence(&object());
    // The finger moves to local x -240 in one second and back to 0 in the next; a loop count of -1
    // repeats this without end.
    m_fingerLoop.append(tweens->moveLocalX(*finger, FingerSwing, FingerSwingSeconds))
        .append(tweens->moveLocalX(*finger, 0, FingerSwingSeconds))
        .setLoops(-1);
}

// Puts back what GameStart hid: the guide, the level label and the shop button, with the video
// button following its feature switch. The level and balance are read from the saved data each
// time, so the HUD shows whatever the last run changed.
void MainUI::Init(int maxLevel) {
    m_maxLevel = maxLevel;
    GameData& data = User::Instance(scene()).Data();
    SetDiamond(data.money);
    m_curLevel = data.level;
    setActive(m_Guide_img, true);
    setActive(m_Progress, false);
    setActive(m_LevelProgress, true);
    if (m_skinBtn) m_skinBtn->object().setActive(true);
    if (m_videoBtn) m_videoBtn->object().setActive(Project::Instance(scene()).Features.VideoOffer);
    if (lotteryUI) lotteryUI->Dismiss();
    if (m_LevelTxt) m_LevelTxt->setText(std::to_string(m_curLevel));
}

// The balance is stored even while the counter is held. After HoldDiamond(100), SetDiamond(150)
// leaves 100 on screen, and ReleaseDiamond then writes 150.
void MainUI::SetDiamond(int value) {
    m_diamond = value;
    if (!m_diamondHeld && m_DiamondTxt) m_DiamondTxt->setText(std::to_string(value));
}

// Leaves m_diamond alone: `shown` is only for display, and ReleaseDiamond needs the real balance.
void MainUI::HoldDiamond(int shown) {
    m_diamondHeld = true;
    if (m_DiamondTxt) m_DiamondTxt->setText(std::to_string(shown));
}

void MainUI::ReleaseDiamond() {
    // The flag has to be cleared first, or SetDiamond would store the balance again without
    // showing it.
    m_diamondHeld = false;
    SetDiamond(m_diamond);
}

void MainUI::SetMoveProgress(float value) {
    if (m_ProgressImg) m_ProgressImg->setFillAmount(value);
}

void MainUI::ShowSucceed(int value, int nipple) {
    if (succeedUI)
        succeedUI->Show(value, nipple);
    else
        engine::log::errorf("MainUI: no victory screen to show ", value, " diamonds");
}

void MainUI::ShowFail() {
    if (failUI)
        failUI->Show();
    else
        engine::log::error("MainUI: no fail screen to show");
}

void MainUI::ShowLottery(engine::Vec3 screenPos, std::function<void(int)> granted) {
    if (lotteryUI)
        lotteryUI->OnShow(screenPos, std::move(granted));
    else
        engine::log::error("MainUI: no lottery wheel to open");
}

void MainUI::TakePhoto() {
    UIRoot& root = UIRoot::Instance(scene());
    GameExtend::ShowUI<PhotoFrameUI>(root, PhotoFrameUI::kPath);
    // The frame is looked up after ShowUI has put it on screen, as its pointer is needed for the
    // timer; null here means that it could not be shown.
    PhotoFrameUI* photo = root.FindUI<PhotoFrameUI>();
    if (!photo) return engine::log::errorf("MainUI: no photo frame at ", PhotoFrameUI::kPath);
    auto* tweens = scene().service<engine::Tweens>();
    if (!tweens) return engine::log::error("MainUI: no tweens to hide the photo later");
    // The photo shows 1.5 s in place before it goes; the timer ends with the frame's object.
    m_photoHide.cancel();
    engine::Handle<PhotoFrameUI> frame(photo);
    // This wait covers only the flash and the shrink. DelayHide then adds its own HideDelay, so
    // the photo stays in place for that time before it goes.
    m_photoHide = tweens->after(
        PhotoFrameUI::FlashSeconds + PhotoFrameUI::ScaleSeconds,
        [frame] {
            if (frame) frame->DelayHide();
        },
        &photo->object());
}

// The gap is measured in real time and has to be exceeded: after a start at 12.0 s, a press at
// 12.4 s is ignored and one at 12.6 s goes through. m_startGameGap begins at 0, which is why
// presses in the first half second after launch are dropped too. GameStart does not check the gap
// itself, so a direct call skips it.
void MainUI::onStartPress() {
    if (scene().time().realtimeSinceStartup() - m_startGameGap > StartPressGap) GameStart();
}

void MainUI::GameStart() {
    engine::Scene& s = scene();
    // Tested before anything changes: without a network the start area stays up and m_startGameGap
    // keeps its value, so the player can press again at once.
    if (!Utility::CheckIsNetWork(s)) {
        // The one warning, shown again: presses never stack them.
        GameExtend::ShowUI<NoNetWarningUI>(UIRoot::Instance(s), kNoNetWarningUIPath);
        return;
    }
    setActive(m_LevelProgress, false);
    setActive(m_Progress, false);
    setActive(m_Guide_img, false);
    if (m_skinBtn) m_skinBtn->object().setActive(false);
    if (m_videoBtn) m_videoBtn->object().setActive(false);
    m_startGameGap = s.time().realtimeSinceStartup();
    // The message goes last, so whoever handles it finds the HUD already in its run layout.
    if (GameMain* main = GameMain::Existing(s))
        main->SendMessage(EventMsgID::GameStart);
    else
        engine::log::error("MainUI.GameStart: no game flow controller to start the run");
}

void MainUI::Close() {
    scene().destroy(&object());
}

void MainUI::onSettingClick() {
    if (!settingUI) return engine::log::error("MainUI: no settings panel to open");
    // The button works as a toggle: it tests the panel's own active flag, so a second press closes
    // the panel.
    if (settingUI->object().activeSelf())
        settingUI->Hide();
    else
        settingUI->Show();
}

void MainUI::onVideoClick() {
    // Whether the popup really opens is decided in LookVideoUI::Show, which keeps it closed when
    // the table gives no amount.
    if (lookVideoUI)
        lookVideoUI->Show();
    else
        engine::log::error("MainUI: no video offer to open");
}

void MainUI::onSkinClick() {
    if (m_ShopSkinUI)
        m_ShopSkinUI->Show();
    else
        engine::log::error("MainUI: no skin shop to open");
}

} // namespace game
