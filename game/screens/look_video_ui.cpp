// The reward-video offer: the amount by team size, the popup's two buttons and the reward.

#include "game/screens/look_video_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ad_play_mgr.h"
#include "game/core/user.h"
#include "game/level/table_data.h"
#include "game/player/player_messages.h"
#include "game/screens/result_screen.h"

#include <algorithm>
#include <climits>
#include <string>

namespace game {

// Offers diamonds for watching a rewarded video. Show reads the amount from the parameter table by
// team size, keeps it in m_value and activates the popup, whose two buttons close it or start the
// video. The video press copies the amount into the callback and hides the popup, and granted pays
// that copy only when the video reports that it was watched. Finding the parts and attaching the
// listeners are each guarded by a flag, so opening the popup again does not repeat them.
int LookVideoUI::ParamRowFor(int teamCount) {
    if (teamCount <= 10) return SmallTeamRow;
    if (teamCount <= 20) return MiddleTeamRow;
    return LargeTeamRow;
}

std::optional<int> LookVideoUI::ByTeamNumAddDiamond() const {
    engine::Scene& s = scene();
    int row = ParamRowFor(User::Instance(s).Data().TeamCount);
    std::optional<int> value =
        TableDataMgr::Instance(s).ParamInt(row, 0, TableDataMgr::kMostOfferDiamonds, "the offer's diamonds");
    if (!value) engine::log::errorf("LookVideoUI: no offer without a diamond amount in ParamTable row ", row);
    return value;
}

void LookVideoUI::findParts() {
    if (m_found) return;
    m_found = true;
    m_CloseBtn = FindScreenButton(object(), "CloseBtn", "LookVideoUI");
    m_LookBtn = FindScreenButton(object(), "LookBtn", "LookVideoUI");
    engine::Object* txt = object().find("LookBtn/Txt");
    m_LookTxt = txt ? txt->getComponent<engine::Text>() : nullptr;
    if (!m_LookTxt) engine::log::error("LookVideoUI: the template has no text LookBtn/Txt");
}

// The amount is looked up before anything is changed, so a missing table row leaves the popup's
// state, its text and m_value as they were.
void LookVideoUI::Show() {
    std::optional<int> value = ByTeamNumAddDiamond();
    if (!value) return;
    m_value = *value;
    findParts();
    object().setActive(true);
    if (m_LookTxt) m_LookTxt->setText("+" + std::to_string(m_value));
}

void LookVideoUI::Hide() {
    object().setActive(false);
}

void LookVideoUI::onEnable() {
    findParts();
    // Without this flag each opening would add another pair of listeners, and one press would then
    // start several videos.
    if (m_listening) return;
    m_listening = true;
    engine::Handle<LookVideoUI> self(this);
    if (m_CloseBtn)
        m_CloseBtn->onClick().addListener([self] {
            if (self) self->Hide();
        });
    if (m_LookBtn)
        m_LookBtn->onClick().addListener([self] {
            if (self) self->onLook();
        });
}

void LookVideoUI::onLook() {
    // The amount shown now is the one paid, whatever changes before the video reports back.
    const int value = m_value;
    engine::Handle<LookVideoUI> self(this);
    VideoADPlayMgr::Instance(scene()).Open([self, value](bool watched) {
        if (self) self->granted(value, watched);
    });
    Hide();
}

void LookVideoUI::granted(int value, bool watched) {
    engine::log::tracef(" 看视频返回的状态 ", watched ? "True" : "False");
    if (!watched) return;
    User& user = User::Instance(scene());
    GameData& data = user.Data();
    // Saturating, so a huge table value cannot wrap the balance round.
    AddDiamonds(data, value, "the reward-video offer");
    data.LastBuyTime = m_today();
    data.LastBuyCount = SaturatingAdd(data.LastBuyCount, 1);
    // Saved after the balance, the date and the count have all changed, so one save holds the
    // whole reward; SendMoney then passes on the new balance.
    user.save();
    SendMoney(scene(), data.money);
}

} // namespace game
