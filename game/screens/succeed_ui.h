#pragma once
// The victory screen, inside the main HUD: the run's diamonds, a bonus for a rewarded video (the
// multiplier in parameter row 5 times the run's diamonds), the progress towards the next unlock picture
// (a third per level, the popup on every third level, nothing after level 12), and a cancel button shown
// two seconds after Show. Both buttons enter the next level. The banked payout flies as diamonds from
// the payout label to the HUD's diamond counter, which counts up as they land and shows the new balance
// when the last one arrives (or at once when the screen closes first).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/motion/tweens.h"

#include <vector>

namespace engine {
class Button;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class MainUI;
class SpriteArray;
class UnlockUI;

class SucceedUI : public engine::Component {
public:
    static constexpr float CancelDelay = 2;
    static constexpr float FillStep = 0.33f;
    static constexpr float FillSeconds = 0.8f;
    static constexpr int LevelsPerPicture = 3;
    static constexpr int LastPictureLevel = 12;
    static constexpr int MultipleParamID = 5;
    // At most this many diamonds fly; a smaller payout flies one per diamond.
    static constexpr int FlightSize = 10;

    static constexpr const char* kUnlockUIPath = "UI/UnlockUI";
    static constexpr const char* kCoinSound = "coin";

    // What the first Show would make, made now (the HUD calls it when it is created): the screen's parts
    // found, the flight's diamond images, the unlock popup loaded hidden and the flight's sound loaded, so
    // that the frame a result arrives in builds nothing.
    void Prepare();
    void Show(int value, int nipple);
    void Hide();
    // One diamond image has arrived at the counter.
    void FlyEnd();
    void onEnable() override;
    // Closing, by Hide or otherwise, ends the flight: the images vanish and the counter lands.
    void onDisable() override;

    // For tools and tests.
    int VideoAddMoney() const { return m_videoAddMoney; }
    int Multiple() const { return m_Multiple; }
    // The unlock picture both pictures show; -1 before the first Show or after level 12.
    int PictureIndex() const { return m_pictureIndex; }
    // The current flight has landed.
    bool IsClose() const { return m_isClose; }
    // The diamond images of the current flight.
    const std::vector<engine::Handle<engine::RectTransform>>& Diamonds() const { return m_Diamonds; }

private:
    engine::Handle<UnlockUI> m_unlockUI;
    void findParts();
    void showProgress(int level);
    void openUnlock(int picture);
    void flyDiamonds(int value);
    // Copies of the hidden "DiamondRes" image, made once, for the flights.
    void makeDiamondImages();
    void stopFlight();
    void onLook();
    void onCancel();

    engine::Handle<engine::Button> m_LookBtn;
    engine::Handle<engine::Button> m_CancelBtn;
    int m_videoAddMoney = 0;
    int m_Multiple = 0;
    std::vector<engine::Handle<engine::RectTransform>> m_Diamonds;
    engine::Handle<engine::RectTransform> m_DiamondRes;
    std::vector<engine::Sequence> m_Sequence;
    int m_count = 0;
    bool m_isClose = false;
    engine::Sequence m_mySequence;
    // The unlock picture (its fill shows the progress) over a dark copy of it.
    engine::Handle<SpriteArray> m_Image_1;
    engine::Handle<SpriteArray> m_Image_2;
    engine::Handle<engine::Text> m_ImageProgressTxt;
    std::vector<engine::Handle<engine::RectTransform>> m_diamondImages;
    engine::Handle<MainUI> m_hud;
    int m_countFrom = 0; // the counter before the payout
    int m_payout = 0;
    engine::Tween m_fillTween;
    int m_pictureIndex = -1;
    bool m_found = false;
    bool m_listening = false;
};

} // namespace game
