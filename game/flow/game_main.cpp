// The game flow: set-up, level entry, run start and results.

#include "game/flow/game_main.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"
#include "engine/platform/locale.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_gates.h"
#include "game/ads/ad_play_mgr.h"
#include "game/ads/test_ad_network.h"
#include "game/core/project.h"
#include "game/core/user.h"
#include "game/level/table_data.h"
#include "game/ui/languages.h"
#include "game/ui/ui_root.h"

namespace game {

// Wraps an endless level number onto layouts numbered from 1: with 10 layouts, level 10 gives 10,
// level 11 gives 1 and level 20 gives 10. Without layouts the level passes through unchanged,
// which also avoids a modulo by zero.
int GameMain::LevelLayoutId(int level, int maxLevel) {
    if (maxLevel <= 0) return level;
    int id = level % maxLevel;
    return id == 0 ? maxLevel : id;
}

int GameMain::savedLevel() {
    return User::Instance(scene()).Data().level;
}

// What stands behind the gates: the command line's choice, else the "Project" asset's.
void GameMain::InstallAdNetwork() {
    engine::Scene& s = scene();
    AdNetworkMode mode = AdNetworkMode::Instant;
    // When this service is present, the asset's AdNetwork is not even looked at, so a bad name
    // there goes unreported.
    if (const auto* choice = s.service<AdNetworkChoice>()) {
        mode = choice->mode;
    } else {
        std::string name = Project::Instance(s).AdNetwork;
        if (auto parsed = ParseAdNetworkMode(name))
            mode = *parsed;
        else
            engine::log::errorf("Project: AdNetwork \"", name,
                                "\" is none of instant, test, nofill, slow, off; ",
                                "the gates answer at once");
    }
    // Off also clears the component's own switch, which stops the banners here and is seen by the
    // gates, since they ask for Ad at each check. The other modes leave Ad as the template set it.
    if (mode == AdNetworkMode::Off) Ad = false;
    engine::getOrAddComponent<AdNetwork>(object()).Install(mode);
}

void GameMain::Init() {
    engine::Scene& s = scene();
    if (auto* scaler = UIRoot::Instance(s).object().getComponent<engine::CanvasScaler>())
        scaler->setMatchWidthOrHeight(1.0f);
    s.time().setTargetFrameRate(60);
    // Portrait orientation: the window is portrait already; a phone build sets it in its manifest.
    if (engine::Camera* camera = engine::Camera::main(s)) {
        // The camera's starting pose is remembered once, so that CameraInit can put it back at
        // every level entry.
        m_CameraPos = camera->transform().position();
        m_CameraQuaternion = camera->transform().rotation();
        m_FieldOfView = camera->fieldOfView();
    } else {
        engine::log::error("GameMain.Init: no main camera");
    }

    TableDataMgr& tables = TableDataMgr::Instance(s);
    // The tables come first because the layout count and the interstitial gap are read from them
    // below.
    tables.Init();
    User& user = User::Instance(s);
    // Replaces the live record with the stored one, dropping changes not yet saved. It has to
    // precede the language and sound steps, which read the record.
    user.load();
    ShowLanguage(s, ChooseLanguage(user.Data().Language, engine::preferredLocale()));
    if (auto* sound = s.service<SoundGroups>()) {
        sound->BatchCreateGroup();
        // The record stores whether sound is on, the group takes whether it is muted, hence the
        // negation.
        sound->Mute_SoundGroup(!user.Data().OpenSound);
        sound->SetBGM(kMusicPath);
    } else {
        engine::log::error("soundGroup is null...");
    }
    m_maxLevel = tables.LevelLayoutCount();
    InsertADPlayMgr& inter = InsertADPlayMgr::Instance(s);
    inter.SetInterADGap(tables.InterstitialGap());
    engine::Handle<GameMain> self(this);
    // Reads Ad when called rather than copying it, so a later change counts. The handle guards
    // against this component being gone, in which case ads count as on.
    auto adsOn = [self] { return !self || self->Ad; };
    inter.SetAdsOn(adsOn);
    VideoADPlayMgr::Instance(s).SetAdsOn(adsOn);
    // Installed before the gate is prepared, so the preparation finds the chosen network in place.
    InstallAdNetwork();
    inter.PrepareGate();

    m_MainUI = UIRoot::Instance(s).LoadUI<MainScreen>(kMainUIPath);
    if (!m_MainUI) engine::log::errorf("GameMain.Init: the main screen ", kMainUIPath, " cannot be loaded");
    // Enters the saved level without advancing. It needs the camera pose, the layout count and the
    // main screen set above.
    GameInit(false);

    // The handlers are registered last, so none of them runs before the main screen and the first
    // level have been dealt with.
    RegisterMessage(EventMsgID::EnterGame, MessageHandler::Bind<&GameMain::HandlerEnterGame>(this));
    RegisterMessage(EventMsgID::Money, MessageHandler::Bind<&GameMain::HandlerMoney>(this));
    RegisterMessage(EventMsgID::Result, MessageHandler::Bind<&GameMain::HandlerResult>(this));
    RegisterMessage(EventMsgID::GameStart, MessageHandler::Bind<&GameMain::HandlerGameStart>(this));
    RegisterMessage(EventMsgID::Lottery, MessageHandler::Bind<&GameMain::HandlerLottery>(this));
    RegisterMessage(EventMsgID::TakePhoto, MessageHandler::Bind<&GameMain::HandlerTakePhoto>(this));
}

// Runs at start-up and again for each EnterGame message; false replays the saved level, true moves
// the record on first.
void GameMain::GameInit(bool isNextLevel) {
    engine::Scene& s = scene();
    BannerAD::Instance(s).Destroy();
    engine::log::tracef("  进入下一关 显示广告    ", isNextLevel ? "True" : "False");
    User& user = User::Instance(s);
    if (isNextLevel) AdvanceLevel(user.Data());
    int level = user.Data().level;
    // Saved before the level is built, so leaving the game in the middle of a level comes back to
    // that level and not the one before.
    user.save();
    if (m_MainUI) m_MainUI->Init(m_maxLevel);
    // Put back before the level is loaded, so the builder starts from the original view whatever
    // the last run did to the camera.
    CameraInit();
    // Only the layout number is wrapped; the record keeps the growing level, so with 10 layouts
    // saved level 23 builds layout 3.
    if (auto* builder = s.service<LevelBuilder>())
        builder->LoadLevel(LevelLayoutId(level, m_maxLevel));
    else
        engine::log::error("GameMain.GameInit: no level builder; no level is built");
    if (Ad) BannerAD::Instance(s).Show(BannerAD::Style::Normal, false);
}

void GameMain::CameraInit() {
    if (engine::Camera* camera = engine::Camera::main(scene())) {
        camera->transform().setPosition(m_CameraPos);
        camera->transform().setRotation(m_CameraQuaternion);
        camera->setFieldOfView(m_FieldOfView);
    }
}

// The level logged is the saved one, still the level just played because the record advances only
// on the next level entry. The ad state is logged for a win only.
void GameMain::ShowResultUI(bool isWin, int value, int nipple, GaHelper::AdState state) {
    GaHelper& ga = GaHelper::Instance(scene());
    if (isWin) {
        ga.LogLevelFinish(savedLevel(), state);
        if (m_MainUI) m_MainUI->ShowSucceed(value, nipple);
    } else {
        ga.LogLevelFail(savedLevel());
        if (m_MainUI) m_MainUI->ShowFail();
    }
}

void GameMain::HandlerEnterGame(EventMsgArgs* args) {
    // The cast gives null both for no payload and for one of another type, so either ends in the
    // error line.
    auto* enter = dynamic_cast<EventMsgArgs_EnterGame*>(args);
    if (!enter) return engine::log::error("GameMain: EnterGame without its payload");
    GameInit(enter->NextLevel);
}

void GameMain::HandlerGameStart(EventMsgArgs*) {
    if (auto* builder = scene().service<LevelBuilder>()) builder->StartRun();
    GaHelper::Instance(scene()).LogLevelStart(savedLevel());
}

void GameMain::HandlerMoney(EventMsgArgs* args) {
    auto* money = dynamic_cast<EventMsgArgs_Money*>(args);
    if (!money) return engine::log::error("GameMain: Money without its payload");
    if (m_MainUI) m_MainUI->SetDiamond(money->Value);
}

void GameMain::HandlerResult(EventMsgArgs* args) {
    auto* result = dynamic_cast<EventMsgArgs_Result*>(args);
    if (!result) return engine::log::error("GameMain: Result without its payload");
    // The payload goes back to the pool when this returns; the screens may open later.
    bool win = result->Win;
    // Copied into plain values because the callbacks below may run after the payload has been
    // cleared and reused.
    int value = result->Value, nipple = result->Nipple;
    if (Ad) BannerAD::Instance(scene()).Show(BannerAD::Style::Big, true);
    engine::Handle<GameMain> self(this);
    // Both callbacks open the same result screen and differ only in the ad state passed on: AdOk
    // when the first one gets true, AdNo in the other cases. The handle turns a late answer into
    // nothing once this component is gone.
    InsertADPlayMgr::Instance(scene()).Open(
        [self, win, value, nipple](bool state) {
            if (self)
                self->ShowResultUI(win, value, nipple,
                                   state ? GaHelper::AdState::AdOk : GaHelper::AdState::AdNo);
        },
        [self, win, value, nipple] {
            if (self) self->ShowResultUI(win, value, nipple, GaHelper::AdState::AdNo);
        });
}

void GameMain::HandlerLottery(EventMsgArgs*) {
    engine::Scene& s = scene();
    // Stays the position handed to the wheel when there is no runner or no main camera.
    engine::Vec3 screenPos{0, 0, 0};
    engine::Object* runner = s.findWithTag("Player");
    if (engine::Camera* camera = engine::Camera::main(s); camera && runner)
        screenPos = camera->worldToScreenPoint(runner->transform().position());
    if (!m_MainUI) return engine::log::error("GameMain: no main screen to open the lottery wheel");
    engine::Handle<GameMain> self(this);
    // The builder is looked up when the prize is granted, not when the wheel opens, so no pointer
    // to it is held while the player spins.
    m_MainUI->ShowLottery(screenPos, [self](int value) {
        if (!self) return;
        if (auto* builder = self->scene().service<LevelBuilder>())
            builder->AddPrizeDiamonds(value);
        else
            engine::log::errorf("GameMain: no level builder to pay the lottery prize of ", value);
    });
}

void GameMain::HandlerTakePhoto(EventMsgArgs*) {
    if (!m_MainUI) return engine::log::error("GameMain: no main screen to take the photo");
    m_MainUI->TakePhoto();
}

} // namespace game
