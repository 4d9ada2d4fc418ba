// The lottery wheel: the swing, the stop on a press, the pulse of the chosen label and the count-down.

#include "game/screens/lottery_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/platform/pointer.h"
#include "engine/ui/text.h"

#include <string>

namespace game {

// Swings an arrow over four sectors, stops it on a press and pays the value of the sector it
// points at. OnShow resets the state and starts the swing, update moves the angle or turns a press
// into OnOver, and OnOver fixes the sector and starts the pulse and the count-down that ends in
// countDownEnds. m_pause ties these together: it is false only from OnShow until OnOver or
// Dismiss, so a stopped or closed wheel neither moves nor takes presses.
int LotteryUI::SectorOf(float angle) {
    if (angle > 10.0f) return 0;
    // The tests run from the highest bound down, and a bound itself belongs to the sector below
    // it: exactly 10 gives 1 and exactly -7 gives 2.
    if (angle > -7.0f) return 1;
    if (angle > -16.4f) return 2;
    return 3;
}

void LotteryUI::awake() {
    findParts();
}

// The labels are looked up once, but a missing arrow is looked up, and logged, again on each call.
void LotteryUI::findParts() {
    if (!m_Arrows) {
        m_Arrows = object().find("Arrows");
        if (!m_Arrows) engine::log::error("LotteryUI: the template has no Arrows");
    }
    if (m_haveTexts) return;
    m_haveTexts = true;
    for (int i = 0; i < SectorCount; ++i) {
        std::string path = "LotteryBtn/Text_" + std::to_string(i + 1);
        engine::Object* label = object().find(path);
        m_textArr[i] = label ? label->getComponent<engine::Text>() : nullptr;
        if (!m_textArr[i]) engine::log::errorf("LotteryUI: the template has no label ", path);
    }
}

void LotteryUI::SetCountArr(const std::vector<int>& values) {
    if (values.size() != SectorCount)
        engine::log::errorf("LotteryUI: countArr holds ", values.size(),
                            " values, one per sector (4) expected");
    // Extra values are ignored and missing ones become 0, so {5, 10} is stored as {5, 10, 0, 0}.
    for (std::size_t i = 0; i < m_countArr.size(); ++i)
        m_countArr[i] = i < values.size() ? values[i] : 0;
}

bool LotteryUI::Swinging() const {
    return !m_pause && object().activeInHierarchy();
}

void LotteryUI::OnShow(engine::Vec3 /*pos*/, std::function<void(int)> callFun) {
    m_callFun = std::move(callFun);
    m_forward = true;
    m_pause = false;
    object().setActive(true);
    findParts();
    // The swing starts where the arrow is drawn, so the sector given is the one shown.
    m_angle = 0;
    m_vect = engine::Vec3(0, 0, 0);
    if (m_Arrows) m_Arrows->transform().setLocalEulerAngles(m_vect);
    // A count-down left from the last opening would hide the wheel just opened and call the new
    // callback, as m_callFun has already been replaced.
    m_countDown.kill(false);
    m_mySequence.kill(false);
    // A pulse killed halfway leaves its label at a scale between 1 and 1.3, so the labels are put
    // back to 1 here.
    resetLabels();
    m_openedFrame = scene().time().frameCount();
}

void LotteryUI::update() {
    if (m_pause) return;
    const engine::GameTime& time = scene().time();
    auto* pointer = scene().service<engine::Pointer>();
    if (pointer && pointer->wentDown() && time.frameCount() != m_openedFrame) {
        OnOver();
        return;
    }
    // The direction changes only after the bound has been reached, so the arrow may pass it by up
    // to one frame's step. At 90 degrees per second and 0.02 s a step is 1.8: from 34.2 the angle
    // goes to 36.0, and the next update brings it back to 34.2.
    if (m_angle >= TurnAngle)
        m_forward = false;
    else if (m_angle <= -TurnAngle)
        m_forward = true;
    m_angle += (m_forward ? 1.0f : -1.0f) * time.deltaTime() * m_speed;
    m_vect.z = m_angle;
    if (m_Arrows) m_Arrows->transform().setLocalEulerAngles(m_vect);
}

void LotteryUI::OnOver() {
    if (!Swinging()) return;
    m_pause = true;
    const int sector = SectorOf(m_angle);
    m_mySequence.kill(false);
    auto* tweens = scene().service<engine::Tweens>();
    if (!tweens) {
        engine::log::error("LotteryUI: no tweens for the count-down; the wheel closes at once");
        countDownEnds(sector);
        return;
    }
    if (engine::Text* label = m_textArr[sector].get()) {
        engine::Object& go = label->object();
        m_mySequence = tweens->sequence(&go);
        // One pulse is 0.1 s up and 0.1 s down, so five of them take 1.0 s and end 0.2 s before
        // the count-down does.
        m_mySequence.append(tweens->scale(go, PulseScale, PulseHalfSeconds))
            .append(tweens->scale(go, 1.0f, PulseHalfSeconds))
            .setLoops(PulseCount);
    }
    engine::Handle<LotteryUI> self(this);
    m_countDown = tweens->sequence(&object());
    m_countDown.appendInterval(CountDownSeconds).appendCallback([self, sector] {
        if (self) self->countDownEnds(sector);
    });
}

void LotteryUI::Dismiss() {
    if (m_pause) return;
    m_pause = true;
    m_callFun = nullptr;
    object().setActive(false);
}

void LotteryUI::countDownEnds(int sector) {
    // Hidden first, so a callback that opens the wheel again leaves it open.
    object().setActive(false);
    // The callback is moved out and the member cleared before the call: if the callback opens the
    // wheel again, OnShow stores a new one, which clearing afterwards would wipe out.
    std::function<void(int)> callFun = std::move(m_callFun);
    m_callFun = nullptr;
    if (callFun) callFun(m_countArr[sector]);
}

void LotteryUI::resetLabels() {
    for (const auto& label : m_textArr)
        if (label) label->transform().setLocalScale(engine::Vec3(1, 1, 1));
}

} // namespace game
