// The victory screen: payout labels, the video bonus, the unlock progress and the diamond flight.

#include "game/ui/screens/succeed_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_play_mgr.h"
#include "game/audio/sound_extension.h"
#include "game/core/user.h"
#include "game/level/table_data.h"
#include "game/ui/screens/result_screen.h"
#include "game/ui/screens/unlock_ui.h"
#include "game/ui/ui_root.h"

#include <cmath>
#include <optional>
#include <string>

namespace game {
namespace {

// Runs the screen shown after a victory. Show fills it from the payout and the user's level, looks
// up the pictures and buttons on its first call only, starts the progress fill, the cancel delay
// and the diamond flight, and activates the object last. Activation leads to onEnable, which
// attaches the button listeners. Both buttons hide the screen and call SendEnterGame, the watch
// button once the ad has reported its result. A part this lookup misses is logged and left null,
// so its users test for it first.
template <class T>
T* find(engine::Object& root, const char* path) {
    engine::Object* found = root.find(path);
    T* component = found ? found->getComponent<T>() : nullptr;
    if (!component) engine::log::errorf("SucceedUI: the template has no ", path);
    return component;
}

void setText(engine::Object& root, const char* path, const std::string& text) {
    if (auto* label = find<engine::Text>(root, path)) label->setText(text);
}

// Two failures end in an empty result, each with its own error line: no such row, and a row whose
// text is not a whole number. Show then withholds the offer instead of offering a bonus of
// nothing.
std::optional<int> readMultiple(engine::Scene& scene) {
    TableDataMgr* tables = TableDataMgr::Existing(scene);
    const ParamTable* row = tables ? tables->GetValue<ParamTable>(SucceedUI::MultipleParamID) : nullptr;
    if (!row) {
        engine::log::error(
            "SucceedUI: ParamTable row 5 (the video bonus multiplier) is missing; no bonus offered");
        return std::nullopt;
    }
    std::optional<int> multiple = row->IntValue();
    if (!multiple)
        engine::log::errorf("SucceedUI: ParamTable row 5 Value \"", row->Value,
                            "\" is not a whole number; no bonus offered");
    return multiple;
}

// The centre of `from` as a point in `root`'s rectangle.
engine::Vec2 pointIn(const engine::RectTransform& root, const engine::RectTransform* from) {
    // Goes through screen coordinates because the two rectangles need not share a parent. Without
    // a source rectangle the result stays at (0, 0).
    engine::Vec2 local{0, 0};
    if (from) root.screenToLocal(from->localToScreen({0, 0}), local);
    return local;
}

} // namespace

void SucceedUI::Show(int value, int /*nipple*/) {
    engine::Object& root = object();
    if (!m_found) {
        m_Image_1 = find<engine::Image>(root, "Top/Image_1");
        m_Image_2 = find<engine::Image>(root, "Top/Image_2");
        m_ImageProgressTxt = find<engine::Text>(root, "Top/ImageProgressTxt");
    }
    showProgress(User::Instance(scene()).Data().level);

    if (!m_found) {
        m_LookBtn = FindScreenButton(root, "Top/LookBtn", "SucceedUI");
        m_CancelBtn = FindScreenButton(root, "Top/CancelBtn", "SucceedUI");
    }
    if (m_CancelBtn) m_CancelBtn->object().setActive(false);
    // The delay of an earlier showing is dropped first; left running, it could reveal the cancel
    // button too soon in this one.
    m_mySequence.kill(false);
    if (auto* tweens = scene().service<engine::Tweens>()) {
        // The callback runs after Show has returned, so it keeps a handle to the button and tests
        // it then.
        engine::Handle<engine::Button> cancel = m_CancelBtn;
        m_mySequence = tweens->sequence(&root);
        m_mySequence.appendInterval(CancelDelay).appendCallback([cancel] {
            if (cancel) cancel->object().setActive(true);
        });
    } else {
        engine::log::error("SucceedUI: no tweens for the cancel delay; the cancel button shows at once");
        if (m_CancelBtn) m_CancelBtn->object().setActive(true);
    }

    if (!m_found) {
        m_DiamondRes = find<engine::RectTransform>(root, "DiamondRes");
        if (m_DiamondRes) m_DiamondRes->object().setActive(false);
    }
    // Must be set before the activation at the end of Show: onEnable attaches no listeners until
    // the parts have been looked up.
    m_found = true;
    flyDiamonds();

    // Without a readable multiplier the payout stands and the screen still leads on, with no bonus offer.
    std::optional<int> multiple = readMultiple(scene());
    // A payout of 100 with a multiplier of 3 offers 300 more. Without a multiplier the bonus is 0
    // and the watch button is hidden, while the payout label still shows 100.
    m_Multiple = multiple.value_or(0);
    m_videoAddMoney = m_Multiple * value;
    if (m_LookBtn) m_LookBtn->object().setActive(multiple.has_value());
    setText(root, "Top/DiamondImg/Txt", "+" + std::to_string(value));
    setText(root, "Top/LookBtn/Txt", "+" + std::to_string(m_videoAddMoney));
    root.setActive(true);
}

void SucceedUI::showProgress(int level) {
    // Levels outside this range have no picture: both images are hidden, the percentage is emptied
    // and the index becomes -1.
    const bool pictured = level >= 1 && level <= LastPictureLevel;
    if (m_Image_1) m_Image_1->object().setActive(pictured);
    if (m_Image_2) m_Image_2->object().setActive(pictured);
    if (!pictured) {
        if (m_ImageProgressTxt) m_ImageProgressTxt->setText("");
        m_pictureIndex = -1;
        return;
    }
    // Subtracting 1 keeps a picture's last level on that picture. With three levels to a picture,
    // level 4 gives picture 1 and step 1, and level 6 gives picture 1 and step 0.
    const int picture = (level - 1) / LevelsPerPicture;
    const int step = level % LevelsPerPicture;
    // Step 0 is the level that completes a picture, so it means full, not empty.
    const float target = step != 0 ? static_cast<float>(step) * FillStep : 1.0f;
    m_pictureIndex = picture;
    if (m_ImageProgressTxt)
        m_ImageProgressTxt->setText(std::to_string(static_cast<int>(std::lround(target * 100))) + "%");
    if (m_Image_1) {
        m_fillTween.kill(false);
        // The fill starts one step behind the target, so the animation shows just the share this
        // level added; max keeps rounding from taking the start below zero.
        m_Image_1->setFillAmount(std::max(target - FillStep, 0.0f));
        if (auto* tweens = scene().service<engine::Tweens>()) {
            engine::Handle<engine::Image> image = m_Image_1;
            m_fillTween = tweens->fromTo<float>(
                m_Image_1->fillAmount(), target, FillSeconds,
                [image](float fill) {
                    if (image) image->setFillAmount(fill);
                },
                &object());
        } else {
            m_Image_1->setFillAmount(target);
        }
    }
    // Only a completed picture opens the popup, which receives that picture's index.
    if (step == 0) openUnlock(picture);
}

// The unlock popup is loaded the first time it is needed and kept for later levels.
void SucceedUI::openUnlock(int picture) {
    if (!m_unlockUI) m_unlockUI = UIRoot::Instance(scene()).LoadUI<UnlockUI>("UI/UnlockUI");
    UnlockUI* popup = m_unlockUI.get();
    // A failed load leaves the handle empty, so the next completed picture tries again.
    if (!popup) {
        engine::log::error("SucceedUI: the unlock popup UI/UnlockUI cannot be loaded");
        return;
    }
    popup->Show();
    popup->SetData(picture);
}

void SucceedUI::flyDiamonds() {
    m_Sequence.clear();
    m_count = 0;
    m_isClose = false;
    if (m_Diamonds.empty()) return;
    auto* tweens = scene().service<engine::Tweens>();
    auto* canvas = UIRoot::Instance(scene()).object().getComponent<engine::RectTransform>();
    if (!tweens || !canvas)
        return engine::log::error("SucceedUI: no tweens or UI root canvas for the flight");
    engine::Object& root = object();
    engine::Object* startGo = root.find("Top/DiamondImg");
    engine::Object* endGo = root.find("Top/FlyEndPos");
    // Both ends are converted into the root canvas's space once, and all the flights share them.
    const engine::Vec2 start =
        pointIn(*canvas, startGo ? startGo->getComponent<engine::RectTransform>() : nullptr);
    const engine::Vec2 end = pointIn(*canvas, endGo ? endGo->getComponent<engine::RectTransform>() : nullptr);
    engine::Random& random = scene().random();
    engine::Handle<SucceedUI> self(this);
    for (const auto& diamond : m_Diamonds) {
        if (!diamond) continue;
        diamond->object().setActive(true);
        diamond->setAnchoredPosition(start);
        engine::Handle<engine::RectTransform> image = diamond;
        auto move = [image](engine::Vec2 p) {
            if (image) image->setAnchoredPosition(p);
        };
        // Each diamond draws its own offset and first duration, so they burst apart and land at
        // different moments.
        const engine::Vec2 spread{static_cast<float>(random.range(-50, 50)),
                                  static_cast<float>(random.range(-50, 50))};
        engine::Sequence flight = tweens->sequence(&root);
        // Two legs: out to the offset point in 0.1 to 0.4 s, then to the end point in 0.4 s, so a
        // flight lasts 0.5 to 0.8 s. The landing callback plays the coin sound, hides the diamond
        // and reports to FlyEnd.
        flight.append(tweens->fromTo<engine::Vec2>(start, start + spread, random.range(0.1f, 0.4f), move))
            .append(tweens->fromTo<engine::Vec2>(start + spread, end, 0.4f, move))
            .appendCallback([self, image] {
                if (!self) return;
                SoundExtension::PlaySound(self->scene(), "coin");
                if (image) image->object().setActive(false);
                self->FlyEnd();
            });
        m_Sequence.push_back(flight);
    }
}

void SucceedUI::FlyEnd() {
    // Counts landings. With three diamonds the first two return here, and the third clears the
    // flights and sets m_isClose.
    if (++m_count < static_cast<int>(m_Diamonds.size())) return;
    for (engine::Sequence& flight : m_Sequence)
        flight.kill(false);
    m_Sequence.clear();
    m_isClose = true;
}

void SucceedUI::Hide() {
    object().setActive(false);
}

void SucceedUI::onEnable() {
    // Every later showing enables the component again; without m_listening each would add another
    // pair of listeners, and one press would run its action several times.
    if (m_listening || !m_found) return;
    m_listening = true;
    engine::Handle<SucceedUI> self(this);
    if (m_LookBtn)
        m_LookBtn->onClick().addListener([self] {
            if (self) self->onLook();
        });
    if (m_CancelBtn)
        m_CancelBtn->onClick().addListener([self] {
            if (self) self->onCancel();
        });
}

void SucceedUI::onLook() {
    engine::Scene* s = &scene();
    // The amount is copied now because the ad answers later, when another Show may have changed
    // m_videoAddMoney.
    const int bonus = m_videoAddMoney;
    VideoADPlayMgr::Instance(*s).Open([s, bonus](bool watched) {
        // Only a watched video pays the bonus; SendEnterGame follows either way, so an ad that was
        // not watched does not hold the player here.
        if (watched) User::Instance(*s).Data().money += bonus;
        SendEnterGame(*s, true, "SucceedUI");
    });
    Hide();
}

void SucceedUI::onCancel() {
    SendEnterGame(scene(), true, "SucceedUI");
    Hide();
}

} // namespace game
