// The course as the bot sees it: the level's parts indexed along the course, looked at near the runner.

#include "game/bot/course_view.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/builder/game_level_mgr.h"
#include "game/parts/part_kinds.h"
#include "game/player/player.h"

#include <algorithm>

namespace game {

namespace {

// Course parts that matter to a runner; gates, goods and markers change nothing on contact.
std::optional<PartKind> kindOf(const PartBase& part) {
    // A part without a role is treated as road and so falls to the default, which leaves it out of
    // the index.
    switch (RoleOf(part).value_or(PartRole::Road)) {
    case PartRole::Diamond:
        return PartKind::Diamond;
    case PartRole::Kiss:
        return PartKind::Kiss;
    case PartRole::Wear:
        return PartKind::Wear;
    case PartRole::Hazard:
        return PartKind::Hazard;
    case PartRole::Snake:
        return PartKind::Snake;
    default:
        return std::nullopt;
    }
}

} // namespace

// Also keeps the index current: a level root other than the indexed one triggers a rebuild, so
// callers should ask for the runner before using the parts or the serial. Null until the runner
// has its data.
Player* CourseView::Runner() {
    GameLevelMgr* builder = GameLevelMgr::Existing(m_scene);
    if (!builder || !builder->LevelRoot()) return nullptr;
    if (builder->LevelRoot() != m_root.get()) reindex(builder->LevelRoot());
    Player* runner = builder->Own.get();
    return runner && runner->Data() ? runner : nullptr;
}

void CourseView::reindex(engine::Object* root) {
    m_parts.clear();
    m_snakes.clear();
    GameLevelMgr* builder = GameLevelMgr::Existing(m_scene);
    if (!builder) return;
    for (const engine::Handle<PartBase>& handle : builder->AllParts()) {
        PartBase* part = handle.get();
        if (!part) continue;
        std::optional<PartKind> kind = kindOf(*part);
        if (!kind) continue;
        engine::Collider* trigger = nullptr;
        if (*kind == PartKind::Snake) {
            // What touches the runner is the snake itself, not the floor trigger that sets it off.
            engine::Object* snake = static_cast<PartMove*>(part)->Target();
            // Leaving before `m_root` and `m_serial` are set makes the next `Runner()` call start
            // the whole index again; clearing the parts keeps a half-built one from being looked
            // at.
            if (!snake) { // not initialised yet: look again next frame
                m_parts.clear();
                return;
            }
            trigger = snake->getComponent<engine::Collider>();
        } else {
            // The first collider found stands for the whole part; one without a collider is left
            // out below.
            m_colliders.clear();
            part->object().getComponentsInChildren(m_colliders, false);
            if (!m_colliders.empty()) trigger = m_colliders.front();
        }
        if (!trigger) continue;
        // The last value is the part's place before sorting, which breaks ties: parts at z 10, 5,
        // 10 are placed 0, 1, 2 and end up in the order 1, 0, 2.
        m_parts.push_back(
            {handle, trigger, *kind, part->transform().position().z, static_cast<int>(m_parts.size())});
    }
    // Along the course, parts level with each other in placement order (std::sort allocates nothing).
    std::sort(m_parts.begin(), m_parts.end(), [](const Indexed& a, const Indexed& b) {
        return a.z != b.z ? a.z < b.z : a.placed < b.placed;
    });
    // Has to follow the sort, as these are positions in the sorted list.
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].kind == PartKind::Snake) m_snakes.push_back(static_cast<int>(i));
    // Set last, so only a finished index counts as built. The new serial tells the bot to draw its
    // sight and notice distances again for the new part indices.
    m_root = root;
    ++m_serial;
}

// False for a part that is gone or whose collider object is inactive, which leaves `seen`
// untouched.
bool CourseView::see(const Indexed& entry, int index, SeenPart& seen) const {
    PartBase* part = entry.part.get();
    engine::Collider* trigger = entry.trigger.get();
    if (!part || !trigger || !trigger->object().activeInHierarchy()) return false;
    engine::Aabb box = trigger->bounds();
    // `Look` reuses one `SeenPart`, so without this reset a hazard's `change` or a garment's
    // `slot` would carry over to the next part.
    seen = {};
    seen.kind = entry.kind;
    seen.index = index;
    // Centre and half extents of the box: x from 1 to 2 gives a centre of 1.5 and a half width of
    // 0.5.
    seen.x = (box.min.x + box.max.x) * 0.5f;
    seen.z = (box.min.z + box.max.z) * 0.5f;
    seen.halfWidth = (box.max.x - box.min.x) * 0.5f;
    seen.halfDepth = (box.max.z - box.min.z) * 0.5f;
    if (auto* hazard = dynamic_cast<PartFixedObstacle*>(part)) seen.change = hazard->ChangeProperty;
    if (auto* wear = dynamic_cast<PartWear*>(part)) seen.slot = wear->PartType;
    if (auto* snake = dynamic_cast<PartMove*>(part)) {
        seen.moving = snake->Moving();
        // The lane comes from the part's own transform, while `x` above is the centre of the
        // snake's collider.
        seen.laneX = snake->transform().position().x;
    }
    return true;
}

void CourseView::Look(float behind, float ahead, std::vector<SeenPart>& out) {
    out.clear();
    Player* runner = Runner();
    if (!runner) return;
    const float z = runner->transform().position().z;
    // A footprint reaches at most this far from where its part stands.
    constexpr float kReach = 2.0f;
    // The sorted z gives a rough window, widened by the reach. With the runner at 50, 1 behind and
    // 18 ahead, it runs from 47 to 70; the real boxes are then tested against 49 to 68.
    auto first = std::lower_bound(m_parts.begin(), m_parts.end(), z - behind - kReach,
                                  [](const Indexed& e, float value) { return e.z < value; });
    SeenPart seen;
    for (auto it = first; it != m_parts.end() && it->z <= z + ahead + kReach; ++it) {
        // A snake's indexed z is where its part stood at indexing, not where the snake is now, so
        // the window cannot be trusted for it.
        if (it->kind == PartKind::Snake) continue;
        if (!see(*it, static_cast<int>(it - m_parts.begin()), seen)) continue;
        if (seen.z + seen.halfDepth < z - behind || seen.z - seen.halfDepth > z + ahead) continue;
        out.push_back(seen);
    }
    // Every snake is tested by its present box, with no limit ahead; the bot drops far ones by its
    // notice distances. They follow the other parts, so `out` as a whole is not sorted by z.
    for (int index : m_snakes)
        if (see(m_parts[static_cast<std::size_t>(index)], index, seen) &&
            seen.z + seen.halfDepth >= z - behind)
            out.push_back(seen);
}

} // namespace game
