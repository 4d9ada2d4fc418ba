// The head-up label: following its target on the canvas and popping signed numbers.

#include "game/ui/head_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/canvas_projection.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

const engine::Color kRise{0.25f, 0.85f, 0.3f, 1}; // green: a gain
const engine::Color kFall{0.95f, 0.25f, 0.2f, 1}; // red: a loss

// A missing child is logged and returned as null instead of stopping the setup, so each user of
// these parts has to test for null.
template <class T>
T* childComponent(engine::Object& root, const char* path) {
    engine::Object* child = root.find(path);
    T* found = child ? child->getComponent<T>() : nullptr;
    if (!found) engine::log::errorf("HeadUI: no ", path, " under ", root.path());
    return found;
}

} // namespace

void HeadUI::awake() {
    engine::Object& self = object();
    m_txt = childComponent<engine::Text>(self, "Text");
    m_buffTxt = childComponent<engine::Text>(self, "Buff/Text");
    m_TipsText = childComponent<engine::Text>(self, "TipsText");
    for (engine::Text* t : {m_txt.get(), m_buffTxt.get(), m_TipsText.get()})
        if (t) t->setText("");
    engine::getOrAddComponent<engine::Canvas>(self).setOverrideSorting(true);
    // Hides the label while its target is behind the camera without stopping its own updates.
    m_group = &engine::getOrAddComponent<engine::CanvasGroup>(self);
    m_img = childComponent<engine::Image>(self, "FillImg");
    if (engine::Image* img = m_img.get()) img->setFillAmount(0);
}

// More than a getter: it also updates m_inView and the group's visibility, which update relies on.
engine::Vec3 HeadUI::GetPos() {
    engine::Object* target = m_target.get();
    if (!target) return transform().localPosition();
    CanvasPoint point;
    if (!projectToCanvas(object(), target->transform().position() + m_offest, point)) {
        // Logged once per label, since update comes through here every frame while there is a
        // target.
        if (!m_reportedNoCamera)
            engine::log::errorf("HeadUI: no main camera or canvas to place ", object().path());
        m_reportedNoCamera = true;
        return transform().localPosition();
    }
    setInView(point.inFront);
    // Behind the camera m_pos keeps the last position computed in front of it. The label's own z
    // is preserved, as the projection only supplies x and y.
    if (point.inFront) m_pos = {point.local.x, point.local.y, transform().localPosition().z};
    return m_pos;
}

void HeadUI::setInView(bool inView) {
    m_inView = inView;
    if (engine::CanvasGroup* group = m_group.get()) {
        group->setAlpha(inView ? 1.0f : 0.0f);
        group->setBlocksRaycasts(inView);
    }
}

void HeadUI::FlowTarget(engine::Object* target) {
    m_target = target;
    // Passing null clears this flag, so update leaves the label as it is instead of hiding it as
    // it does for a destroyed target.
    m_following = target != nullptr;
    if (target) transform().setLocalPosition(GetPos());
}

void HeadUI::SetOffestZ(float z) {
    m_offest.z = z > 0 ? z : 0;
}

void HeadUI::FlyNum(int value) {
    // Room for the longest int: "-2147483648" needs 11 characters and the terminator.
    char digits[16];
    // %d writes the minus itself, so only the plus is added; zero counts as a gain and shows as
    // "+0".
    std::snprintf(digits, sizeof digits, value < 0 ? "%d" : "+%d", value);
    FlyText(digits, value < 0 ? kFall : kRise);
}

void HeadUI::FlyText(std::string_view text, engine::Color color) {
    // The previous flight must end first: it would go on moving the same text, and its completion
    // could clear the new one early.
    m_tweener.kill();
    m_tweener = {};
    engine::Text* tips = m_TipsText.get();
    if (!tips) return;
    tips->setText("");
    if (auto* rt = tips->object().getComponent<engine::RectTransform>())
        rt->setAnchoredPosition({FlyStartX, 0});
    else
        tips->transform().setLocalPosition({FlyStartX, 0, tips->transform().localPosition().z});
    tips->setColor(color);
    tips->setText(std::string(text));
    auto* tweens = scene().service<engine::Tweens>();
    if (!tweens) {
        engine::log::error("HeadUI.FlyNum: no tweens, the number stays where it is");
        return;
    }
    // The completion holds a weak handle because the text may be destroyed during the flight.
    engine::Handle<engine::Text> label = tips;
    m_tweener = tweens->moveLocalY(tips->object(), FlyEndY, FlySeconds).onComplete([label] {
        if (engine::Text* t = label.get()) t->setText("");
    });
}

void HeadUI::SetTxtContent(const std::string& str, engine::Color color) {
    if (engine::Text* t = m_buffTxt.get()) {
        t->setText(str);
        t->setColor(color);
    }
}

void HeadUI::Show() {
    if (!object().activeSelf()) object().setActive(true);
}

void HeadUI::Hide() {
    if (object().activeSelf()) object().setActive(false);
}

void HeadUI::update() {
    engine::Object* target = m_target.get();
    if (!target) {
        if (m_following) {
            // The followed object is gone (its level was cleared): a label over nothing would mislead.
            m_following = false;
            // A target lost while behind the camera leaves the group's alpha at 0; restoring it
            // before hiding keeps a later Show from bringing up an invisible label.
            setInView(true);
            Hide();
        }
        return;
    }
    // Must come before the test of m_inView, which this call refreshes.
    engine::Vec3 goal = GetPos();
    if (!m_inView) return;
    // At 60 frames a second the label covers about 0.27 of the remaining distance each frame. From
    // 1/16 second upwards the factor is capped at 1, so a long frame lands on the goal instead of
    // overshooting it.
    float t = std::min(1.0f, scene().time().deltaTime() * FollowRate);
    engine::Vec3 now = transform().localPosition();
    transform().setLocalPosition(now + (goal - now) * t);
}

} // namespace game
