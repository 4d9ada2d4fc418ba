// The unlock popup: the reward video behind its watch button grants skin 1 (then diamonds); after levels 3
// and 12 its cancel button also asks for the video, which grants nothing: declining never pays.

#include "game/screens/unlock_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ad_play_mgr.h"
#include "game/core/user.h"
#include "game/player/player_messages.h"
#include "game/screens/sprite_array.h"

#include <algorithm>

namespace game {
namespace {

bool owns(const GameData& data, int skin) {
    return std::find(data.SkinUnLockLst.begin(), data.SkinUnLockLst.end(), skin) != data.SkinUnLockLst.end();
}

} // namespace

void UnlockUI::awake() {
    if (RewardTxt) RewardTxt->reserveText(32); // room for either reward's text, made with the popup
    // The listeners capture a handle rather than this, so a click that arrives after the popup is
    // destroyed finds a null handle and does nothing.
    engine::Handle<UnlockUI> self(this);
    if (LookBtn)
        LookBtn->onClick().addListener([self] {
            if (self) self->Look();
        });
    else
        engine::log::error("UnlockUI: the template has no LookBtn");
    if (CancelBtn)
        CancelBtn->onClick().addListener([self] {
            if (self) self->Cancel();
        });
    else
        engine::log::error("UnlockUI: the template has no CancelBtn");
}

void UnlockUI::SetData(int index) {
    if (Image_1)
        Image_1->SetIndex(index);
    else
        engine::log::error("UnlockUI: the template has no Image_1");
}

void UnlockUI::Show() {
    // The line is rebuilt at each Show because ownership can change between openings: once skin 1
    // is in the list, the same popup offers "+500 DIAMONDS" instead.
    if (RewardTxt) RewardTxt->setText(RewardText());
    object().setActive(true);
}

std::string UnlockUI::RewardText() {
    return owns(User::Instance(scene()).Data(), UnlockSkin) ? "+" + std::to_string(VideoReward) + " DIAMONDS"
                                                            : "A NEW SKIN: THE PRINCE";
}

void UnlockUI::Hide() {
    object().setActive(false);
}

void UnlockUI::Look() {
    askVideo();
    Hide();
}

void UnlockUI::Cancel() {
    int level = User::Instance(scene()).Data().level;
    if (level == 3 || level == 12)
        VideoADPlayMgr::Instance(scene()).Open([](bool shown) {
            engine::log::tracef("UnlockUI: the video after \"no\" ", shown ? "was shown" : "did not show",
                                "; it grants nothing");
        });
    Hide();
}

void UnlockUI::askVideo() {
    // The callback holds the scene and not the popup, because Look hides the popup without waiting
    // for the video's result. The scene must still exist when the callback runs.
    engine::Scene* s = &scene();
    VideoADPlayMgr::Instance(*s).Open([s](bool success) {
        if (!success) return;
        User& user = User::Instance(*s);
        GameData& data = user.Data();
        // Ownership is tested when the video reports success, not when the text was written, so
        // skin 1 is not added twice here; a player who gained it in the meantime gets the
        // diamonds.
        if (!owns(data, UnlockSkin)) {
            data.SkinUnLockLst.push_back(UnlockSkin);
            user.save();
            engine::log::tracef("UnlockUI: skin ", UnlockSkin, " unlocked");
            return;
        }
        // The order matters: the balance is raised first, so that both the save and the amount
        // handed to SendMoney include the 500 diamonds.
        AddDiamonds(data, VideoReward, "the unlock video's reward");
        user.save();
        SendMoney(*s, data.money);
    });
}

} // namespace game
