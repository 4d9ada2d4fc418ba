#pragma once
// What a player sees of the course: the runner, and the parts ahead of it by kind, place and size
// (diamonds, kissing characters, garments, hazards, snakes). The level's parts are indexed once when a
// level is built, sorted along the course, so a look at the stretch ahead costs only the parts in it.

#include "engine/core/handle.h"
#include "game/level/level_group_config.h"

#include <vector>

namespace engine {
class Collider;
class Object;
class Scene;
} // namespace engine

namespace game {

class PartBase;
class Player;

enum class PartKind { Diamond, Kiss, Wear, Hazard, Snake };

struct SeenPart {
    PartKind kind = PartKind::Diamond;
    int index = 0; // the part's place in the level, along the course: the same for the whole level
    // The footprint of its trigger on the road, in world units.
    float x = 0, z = 0, halfWidth = 0, halfDepth = 0;
    int change = 0;                // a hazard's change of the transformation level
    PartEnum slot = PartEnum::Hat; // a garment's slot
    bool moving = false;           // a snake slithering towards the runner
    float laneX = 0;               // the lane a snake swings about
};

class CourseView {
public:
    explicit CourseView(engine::Scene& scene) : m_scene(scene) {}

    // The current runner on a built course; none before the first level or while it is rebuilt.
    Player* Runner();
    // Counts the levels built so far (a retry builds its level again).
    int LevelSerial() const { return m_serial; }
    // Parts of this level, taken or not.
    int PartCount() const { return static_cast<int>(m_parts.size()); }

    // The parts not yet taken whose footprint reaches from `behind` units behind the runner to `ahead`
    // units before it, nearest first, and every snake still before the runner, whatever its distance.
    void Look(float behind, float ahead, std::vector<SeenPart>& out);

private:
    struct Indexed {
        engine::Handle<PartBase> part;
        engine::Handle<engine::Collider> trigger;
        PartKind kind;
        float z;    // where it stood when the level was built
        int placed; // its place in the builder's list
    };
    void reindex(engine::Object* root);
    bool see(const Indexed& entry, int index, SeenPart& seen) const;

    engine::Scene& m_scene;
    engine::Handle<engine::Object> m_root;
    int m_serial = 0;
    std::vector<Indexed> m_parts;               // the level's parts along the course; the capacity is kept
    std::vector<int> m_snakes;                  // indices of the snakes among them
    std::vector<engine::Collider*> m_colliders; // scratch of the indexing
};

} // namespace game
