// The number label at a spot of the world.

#include "game/ui/head_num_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/ui/canvas_projection.h"

namespace game {

void HeadNumUI::awake() {
    engine::Object* child = object().find("Text");
    m_txt = child ? child->getComponent<engine::Text>() : nullptr;
    if (!m_txt) engine::log::errorf("HeadNumUI: no Text under ", object().path());
    m_group = &engine::getOrAddComponent<engine::CanvasGroup>(object());
}

void HeadNumUI::FlowTarget(engine::Object* target, const engine::Vec3& offest) {
    m_target = target;
    if (!target) return;
    // Out of its screen, onto the root canvas: the label now answers to the world, not to a screen.
    for (engine::Object* o = object().parent(); o; o = o->parent())
        if (auto* c = o->getComponent<engine::Canvas>(); c && c->enabled() && c->isRootCanvas()) {
            if (o != object().parent()) object().setParent(o, true);
            break;
        }
    m_worldPos = target->transform().position() + offest;
    m_placed = true;
    place();
}

void HeadNumUI::SetNum(int v) {
    if (engine::Text* t = m_txt.get()) t->setText(std::to_string(v));
}

void HeadNumUI::Show() {
    if (!object().activeSelf()) object().setActive(true);
}

void HeadNumUI::Hide() {
    if (object().activeSelf()) object().setActive(false);
}

void HeadNumUI::place() {
    CanvasPoint point;
    if (!projectToCanvas(object(), m_worldPos, point)) return;
    m_inView = point.inFront && point.worldPixels > 0;
    if (engine::CanvasGroup* group = m_group.get()) {
        group->setAlpha(m_inView ? 1.0f : 0.0f);
        group->setBlocksRaycasts(m_inView);
    }
    if (!m_inView) return;
    transform().setLocalPosition({point.local.x, point.local.y, transform().localPosition().z});
    // As large as a world-space sign of WorldScale units per canvas unit would look from here.
    float scale = point.parentPixels > 0 ? WorldScale * point.worldPixels / point.parentPixels : WorldScale;
    transform().setLocalScale({scale, scale, scale});
}

void HeadNumUI::lateUpdate() {
    if (!m_placed) return;
    if (!m_target) {
        // Its object went with the level; so does the label.
        m_placed = false;
        scene().destroy(&object());
        return;
    }
    place();
}

} // namespace game
