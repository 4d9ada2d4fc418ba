#pragma once
// The game flow controller: sets the game up once, enters levels, starts runs and answers results by
// passing them through the interstitial cadence to the victory or fail screen. Screens, the runner and
// the ending never call it: they send messages on its bus, and it is the only receiver.

#include "engine/core/math.h"
#include "game/ads/analytics.h"
#include "game/core/event_msg.h"
#include "game/core/mono_singleton.h"
#include "game/flow/flow_ports.h"

namespace game {

class GameMain : public MonoSingleton<GameMain>, public GameMessages {
public:
    static constexpr const char* kMainUIPath = "UI/MainUI";
    static constexpr const char* kMusicPath = "Sound/bgm";

    // Ads switched on: with false, no banner, no interstitial, and rewards are granted at once.
    bool Ad = true;

    void Init();
    void GameInit(bool isNextLevel);
    void CameraInit();
    void ShowResultUI(bool isWin, int value, int nipple, GaHelper::AdState state);

    void HandlerEnterGame(EventMsgArgs* args);
    void HandlerGameStart(EventMsgArgs* args);
    void HandlerMoney(EventMsgArgs* args);
    void HandlerResult(EventMsgArgs* args);
    // Sent by the lottery marker and the top ending when their features are switched on (settings
    // asset "Project"): the lottery wheel, whose prize the level builder pays, and the photo frame.
    void HandlerLottery(EventMsgArgs* args);
    void HandlerTakePhoto(EventMsgArgs* args);

    // Level numbers run on past the layouts: 1 .. maxLevel, then from 1 again; with no layout count (0)
    // the number is the layout.
    static int LevelLayoutId(int level, int maxLevel);

    int MaxLevel() const { return m_maxLevel; }

private:
    void InstallAdNetwork();
    int savedLevel();

    int m_maxLevel = 1;
    engine::Vec3 m_CameraPos{0, 0, 0};
    engine::Quat m_CameraQuaternion{0, 0, 0, 0};
    float m_FieldOfView = 0;
    MainScreen* m_MainUI = nullptr;
};

} // namespace game
