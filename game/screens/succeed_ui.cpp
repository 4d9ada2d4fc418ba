// The victory screen: payout labels, the video bonus, the unlock progress and the diamond flight.

#include "game/screens/succeed_ui.h"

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
#include "game/screens/main_ui.h"
#include "game/screens/result_screen.h"
#include "game/screens/sprite_array.h"
#include "game/screens/unlock_ui.h"
#include "game/ui/ui_root.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace game {
namespace {

// The error line covers both a missing object and one that lacks the component T; either way the
// caller gets null and must test it.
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

// An empty result means no bonus can be offered: the row is missing, its value is not a whole
// number, or it lies outside 0..kMostVideoBonusMultiplier. Zero is in range and counts as a real
// multiplier, so Show keeps the video button for it.
std::optional<int> readMultiple(engine::Scene& scene) {
    TableDataMgr* tables = TableDataMgr::Existing(scene);
    const ParamTable* row = tables ? tables->GetValue<ParamTable>(SucceedUI::MultipleParamID) : nullptr;
    if (!row) {
        engine::log::error(
            "SucceedUI: ParamTable row 5 (the video bonus multiplier) is missing; no bonus offered");
        return std::nullopt;
    }
    std::optional<int> multiple = row->IntValue();
    if (!multiple) {
        engine::log::errorf("SucceedUI: ParamTable row 5 Value \"", row->Value,
                            "\" is not a whole number; no bonus offered");
    } else if (*multiple < 0 || *multiple > TableDataMgr::kMostVideoBonusMultiplier) {
        engine::log::errorf("SucceedUI: ParamTable row 5 Value ", *multiple, " is outside 0..",
                            TableDataMgr::kMostVideoBonusMultiplier, "; refused, no bonus offered");
        multiple.reset();
    }
    return multiple;
}

// The centre of `from` as a point in `root`'s rectangle.
engine::Vec2 pointIn(const engine::RectTransform& root, const engine::RectTransform* from) {
    engine::Vec2 local{0, 0};
    // Goes through screen space because the two rectangles need not share a parent. With no `from`
    // the point stays at {0, 0}.
    if (from) root.screenToLocal(from->localToScreen({0, 0}), local);
    return local;
}

} // namespace

// Runs its lookups once; later calls return at m_found. The same flag tells onEnable that the
// buttons have been looked up. DiamondRes is only the model for the flying images, so it is hidden
// at once.
void SucceedUI::findParts() {
    if (m_found) return;
    engine::Object& root = object();
    m_Image_1 = find<SpriteArray>(root, "Top/Image_1");
    m_Image_2 = find<SpriteArray>(root, "Top/Image_2");
    m_ImageProgressTxt = find<engine::Text>(root, "Top/ImageProgressTxt");
    m_LookBtn = FindScreenButton(root, "Top/LookBtn", "SucceedUI");
    m_CancelBtn = FindScreenButton(root, "Top/CancelBtn", "SucceedUI");
    m_DiamondRes = find<engine::RectTransform>(root, "DiamondRes");
    if (m_DiamondRes) m_DiamondRes->object().setActive(false);
    m_found = true;
}

// Does the slow first-time work ahead of the victory: lookups, image copies, vector and text room,
// the popup and the coin sound. Show does not depend on it, since findParts, makeDiamondImages and
// openUnlock do their part on demand and skip what is already done.
void SucceedUI::Prepare() {
    findParts();
    makeDiamondImages();
    m_Diamonds.reserve(FlightSize);
    m_Sequence.reserve(FlightSize);
    // Room for the longest texts the labels take ("+2147483647", "100%").
    for (const char* label : {"Top/DiamondImg/Txt", "Top/LookBtn/Txt"})
        if (auto* text = find<engine::Text>(object(), label)) text->reserveText(16);
    if (m_ImageProgressTxt) m_ImageProgressTxt->reserveText(16);
    if (!m_unlockUI) {
        m_unlockUI = UIRoot::Instance(scene()).LoadUI<UnlockUI>(kUnlockUIPath);
        if (UnlockUI* popup = m_unlockUI.get()) popup->Hide();
    }
    SoundExtension::PreloadSound(scene(), kCoinSound);
}

// `value` is the payout, which flyDiamonds takes to be in the saved balance already. The parts are
// found first because everything below works through their handles.
void SucceedUI::Show(int value, int /*nipple*/) {
    engine::Object& root = object();
    findParts();
    showProgress(User::Instance(scene()).Data().level);

    if (m_CancelBtn) m_CancelBtn->object().setActive(false);
    // The delay of an earlier Show must not run on, or it would bring the cancel button back
    // before this Show's own delay is over.
    m_mySequence.kill(false);
    if (auto* tweens = scene().service<engine::Tweens>()) {
        engine::Handle<engine::Button> cancel = m_CancelBtn;
        m_mySequence = tweens->sequence(&root);
        m_mySequence.appendInterval(CancelDelay).appendCallback([cancel] {
            if (cancel) cancel->object().setActive(true);
        });
    } else {
        engine::log::error("SucceedUI: no tweens for the cancel delay; the cancel button shows at once");
        if (m_CancelBtn) m_CancelBtn->object().setActive(true);
    }

    flyDiamonds(value);

    // Without a readable multiplier the payout stands and the screen still leads on, with no bonus offer.
    std::optional<int> multiple = readMultiple(scene());
    m_Multiple = multiple.value_or(0);
    // The product is formed in long long and clamped, so it cannot overflow an int: 3 times
    // 1000000000 is stored as 2147483647, and a negative payout gives 0.
    m_videoAddMoney =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(m_Multiple) * value, 0, INT_MAX));
    if (m_LookBtn) m_LookBtn->object().setActive(multiple.has_value());
    setText(root, "Top/DiamondImg/Txt", "+" + std::to_string(value));
    setText(root, "Top/LookBtn/Txt", "+" + std::to_string(m_videoAddMoney));
    // Activated last, with labels and buttons already set. findParts has run by now, so onEnable
    // finds m_found set and can attach the listeners.
    root.setActive(true);
}

// Each picture is revealed over LevelsPerPicture levels. Levels outside 1..LastPictureLevel have
// no picture: the images, the card and the percentage are cleared and m_pictureIndex becomes -1.
void SucceedUI::showProgress(int level) {
    const bool pictured = level >= 1 && level <= LastPictureLevel;
    if (m_Image_1) m_Image_1->object().setActive(pictured);
    if (m_Image_2) m_Image_2->object().setActive(pictured);
    // The card behind the picture (optional in the template) goes with it.
    if (engine::Object* card = object().find("Top/Card")) card->setActive(pictured);
    if (!pictured) {
        if (m_ImageProgressTxt) m_ImageProgressTxt->setText("");
        m_pictureIndex = -1;
        return;
    }
    // Subtracting 1 keeps the level that completes a picture with that picture: level
    // LevelsPerPicture gives picture 0, and the next level starts picture 1.
    const int picture = (level - 1) / LevelsPerPicture;
    const int step = level % LevelsPerPicture;
    // A remainder of 0 marks the completing level, which must read as full rather than empty.
    const float target = step != 0 ? static_cast<float>(step) * FillStep : 1.0f;
    m_pictureIndex = picture;
    if (m_Image_2) m_Image_2->SetIndex(picture);
    // Rounded rather than truncated, so a product that falls just short of a whole number does not
    // show one percent too little.
    if (m_ImageProgressTxt)
        m_ImageProgressTxt->setText(std::to_string(static_cast<int>(std::lround(target * 100))) + "%");
    if (m_Image_1) m_Image_1->SetIndex(picture);
    if (engine::Image* fill = m_Image_1 ? m_Image_1->Image() : nullptr) {
        // An earlier fill still running would overwrite the start value set on the next line.
        m_fillTween.kill(false);
        // Starts one FillStep below the target, so the animation shows just what this level added.
        // For the first level of a picture that is from 0 to FillStep.
        fill->setFillAmount(std::max(target - FillStep, 0.0f));
        if (auto* tweens = scene().service<engine::Tweens>()) {
            engine::Handle<engine::Image> image(fill);
            m_fillTween = tweens->fromTo<float>(
                fill->fillAmount(), target, FillSeconds,
                [image](float fill) {
                    if (image) image->setFillAmount(fill);
                },
                &object());
        } else {
            fill->setFillAmount(target);
        }
    }
    if (step == 0) openUnlock(picture);
}

// The unlock popup is loaded once (by Prepare, or here the first time it is needed) and kept.
void SucceedUI::openUnlock(int picture) {
    if (!m_unlockUI) m_unlockUI = UIRoot::Instance(scene()).LoadUI<UnlockUI>(kUnlockUIPath);
    UnlockUI* popup = m_unlockUI.get();
    if (!popup) {
        engine::log::error("SucceedUI: the unlock popup UI/UnlockUI cannot be loaded");
        return;
    }
    popup->Show();
    popup->SetData(picture);
}

// One image per banked diamond, up to FlightSize: each bursts out of the payout label, then flies to the
// HUD's counter, which counts up as they land.
void SucceedUI::flyDiamonds(int value) {
    // Ends an earlier flight before anything is reused: its images are hidden and the counter it
    // held is released while m_hud still points to it.
    stopFlight();
    m_count = 0;
    m_isClose = false;
    // Nothing flies for an empty payout. The test also keeps a negative value from the cast to
    // size_t further down, where it would turn into a huge count.
    if (value <= 0) return;
    makeDiamondImages();
    auto* tweens = scene().service<engine::Tweens>();
    if (!tweens) return engine::log::error("SucceedUI: no tweens for the diamond flight");
    engine::Object& root = object();
    auto* space = root.getComponent<engine::RectTransform>(); // the images' parent
    engine::Object* startGo = root.find("Top/DiamondImg");
    engine::Object* endGo = root.find("Top/FlyEndPos");
    if (!space || !startGo || !endGo)
        return engine::log::error(
            "SucceedUI: the template has no Top/DiamondImg or Top/FlyEndPos to fly between");
    const engine::Vec2 start = pointIn(*space, startGo->getComponent<engine::RectTransform>());
    const engine::Vec2 end = pointIn(*space, endGo->getComponent<engine::RectTransform>());
    // A payout of 3 sends at most 3 images. One larger than the pool sends the whole pool, and
    // each image then stands for a share of the payout, worked out in FlyEnd.
    const std::size_t flying = std::min(m_diamondImages.size(), static_cast<std::size_t>(value));
    m_Diamonds.assign(m_diamondImages.begin(), m_diamondImages.begin() + static_cast<std::ptrdiff_t>(flying));
    if (m_Diamonds.empty()) return;

    m_hud = root.getComponentInParent<MainUI>();
    m_payout = value;
    // The balance already contains the payout, so the count starts below it: with 1200 saved and a
    // payout of 200 the counter is held at 1000 and climbs back to 1200. It never starts below 0.
    m_countFrom = std::max(User::Instance(scene()).Data().money - value, 0);
    if (m_hud) m_hud->HoldDiamond(m_countFrom);

    engine::Random& random = scene().random();
    engine::Handle<SucceedUI> self(this);
    for (const auto& diamond : m_Diamonds) {
        diamond->object().setActive(true);
        diamond->setAnchoredPosition(start);
        engine::Handle<engine::RectTransform> image = diamond;
        auto move = [image](engine::Vec2 p) {
            if (image) image->setAnchoredPosition(p);
        };
        const engine::Vec2 spread{static_cast<float>(random.range(-50, 50)),
                                  static_cast<float>(random.range(-50, 50))};
        // The burst lasts a random 0.1 to 0.4 s, which staggers the landings, and the flight after
        // it a fixed 0.4 s. Both tweens share the point start + spread, so the image does not jump
        // between them.
        engine::Sequence flight = tweens->sequence(&root);
        flight.append(tweens->fromTo<engine::Vec2>(start, start + spread, random.range(0.1f, 0.4f), move))
            .append(
                tweens->fromTo<engine::Vec2>(start + spread, end, 0.4f, move).setEase(engine::Ease::InQuad))
            .appendCallback([self, image] {
                // FlyEnd is called last because on the final landing it stops every flight in
                // m_Sequence, this one included.
                if (!self) return;
                SoundExtension::PlaySound(self->scene(), kCoinSound);
                if (image) image->object().setActive(false);
                self->FlyEnd();
            });
        m_Sequence.push_back(flight);
    }
}

// Fills the pool once and reuses it for later flights. The copies are children of this screen's
// object, so their positions are in the same space as the start and end points of flyDiamonds.
// Without DiamondRes the pool stays empty and no diamonds fly.
void SucceedUI::makeDiamondImages() {
    if (!m_diamondImages.empty() || !m_DiamondRes) return;
    auto* model = m_DiamondRes->object().getComponent<engine::Image>();
    if (!model) return engine::log::error("SucceedUI: DiamondRes has no image to fly");
    for (int i = 0; i < FlightSize; ++i) {
        engine::Object& copy = scene().createObject("FlyDiamond", &object());
        auto& rect = copy.addComponent<engine::RectTransform>();
        rect.setSizeDelta(m_DiamondRes->sizeDelta());
        auto& image = copy.addComponent<engine::Image>();
        image.setSprite(model->sprite());
        image.setColor(model->color());
        // A diamond passing over a button must not take the press meant for it.
        image.setRaycastTarget(false);
        copy.setActive(false);
        m_diamondImages.emplace_back(&rect);
    }
}

// Runs once per landed diamond. Until the last one it moves the held counter up by the landed
// share; the last one ends the flight, which releases the counter to show the real balance, and
// sets m_isClose.
void SucceedUI::FlyEnd() {
    ++m_count;
    if (m_count < static_cast<int>(m_Diamonds.size())) {
        if (m_hud) {
            // Multiplies before dividing, in 64 bits, so neither overflow nor early rounding
            // spoils the share. With a payout of 100 and 3 diamonds the counter gains 33, then 66,
            // and the release after the third shows the full 100.
            const auto landed =
                static_cast<std::int64_t>(m_payout) * m_count / static_cast<std::int64_t>(m_Diamonds.size());
            m_hud->HoldDiamond(m_countFrom + static_cast<int>(landed));
        }
        return;
    }
    stopFlight();
    m_isClose = true;
}

// Kills what is still in the air, hides its images and lets the counter show the balance.
void SucceedUI::stopFlight() {
    for (engine::Sequence& flight : m_Sequence)
        flight.kill(false);
    m_Sequence.clear();
    for (const auto& image : m_Diamonds)
        if (image) image->object().setActive(false);
    if (m_hud) m_hud->ReleaseDiamond();
    // With the handle dropped and m_Sequence empty, a repeated call finds nothing to kill or
    // release. flyDiamonds, FlyEnd and onDisable can therefore each call it without knowing
    // whether a flight is on.
    m_hud = {};
}

void SucceedUI::Hide() {
    object().setActive(false);
}

// Leaving the screen in mid-flight would otherwise keep the HUD's counter held at a partial sum.
void SucceedUI::onDisable() {
    stopFlight();
}

void SucceedUI::onEnable() {
    // Listeners are attached once, on the first activation after findParts has run. Attached again
    // at each activation, one press would enter the level several times.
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

// The callback captures the scene and a copy of the bonus, not this screen, which is hidden at
// once and may be shown with another payout later. The next level is entered whether or not the
// video was watched; only the bonus depends on it.
void SucceedUI::onLook() {
    engine::Scene* s = &scene();
    const int bonus = m_videoAddMoney;
    VideoADPlayMgr::Instance(*s).Open([s, bonus](bool watched) {
        if (watched) AddDiamonds(User::Instance(*s).Data(), bonus, "the victory screen's video bonus");
        SendEnterGame(*s, true, "SucceedUI");
    });
    Hide();
}

// Gives up only the video bonus, since the payout itself is already in the balance.
void SucceedUI::onCancel() {
    SendEnterGame(scene(), true, "SucceedUI");
    Hide();
}

} // namespace game
