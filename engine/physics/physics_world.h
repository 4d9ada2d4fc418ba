#pragma once
// The scene's physics service: the registry of enabled colliders and bodies, layers with their
// collision matrix, and the frame step that finds trigger contacts and reports their start and end.
//
// Contacts are kept per pair of objects (an object with a controller and a capsule entering a
// trigger is one contact) and need a trigger on one side and a body (RigidBody or
// CharacterController, on the collider's object or an ancestor) on at least one side. Overlaps are
// found anew each frame from where the shapes stand, so triggers moved by tweens or by setting
// their transforms are seen like any other. Both objects' components hear of a contact, each with
// the other object's collider.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/shapes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Component;
class Object;
class Scene;
class Transform;

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;

    // Registers itself as the scene's PhysicsWorld service and takes in the colliders and bodies
    // already enabled in the scene.
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The frame step "trigger detection and callbacks": overlaps of this frame against the last
    // one; exits are reported first, then enters. Callbacks may destroy, deactivate or add objects
    // and colliders. A contact whose object was destroyed ends without a report (there is nothing
    // left to pass); one whose object was deactivated reports its exit to the side still active.
    void detectTriggers();

    // Layers 0..31; every pair meets unless switched off. Layer 0 is named "Default".
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);
    void setLayerName(int layer, std::string name);
    // -1 for a name no layer has.
    int layerFromName(std::string_view name) const;
    const std::string& layerName(int layer) const;

    const Vec3& gravity() const { return m_gravity; }
    void setGravity(const Vec3& gravity) { m_gravity = gravity; }
    // Length in z of the broad phase's cells (the course is long in z). At least 0.1.
    void setCellSize(float size);

    std::size_t colliderCount() const { return m_slots.size() - m_freeSlots.size(); }
    std::size_t contactCount() const { return m_contacts.size(); }

    // For the character controller: solid (non-trigger) colliders whose shapes may meet `region`,
    // on a layer that meets `layer`, not belonging to `ownBody`; shapes as they stand now.
    struct SolidHit {
        Collider* collider;
        WorldShape shape;
    };
    void querySolids(const Aabb& region, int layer, const Object* ownBody, std::vector<SolidHit>& out);

    // Called by colliders and bodies as they are enabled and disabled.
    void add(Collider& collider);
    void remove(Collider& collider);
    void addBody(Object& object, Component& by);
    void removeBody(Component& by);
    // Called by a collider whose trigger flag or shape changed.
    void colliderChanged(Collider& collider);

private:
    struct Slot {
        Collider* collider = nullptr;
        Object* object = nullptr;
        Object* body = nullptr;
        std::uint64_t chainHash = 0;
        std::uint64_t refreshedAt = 0; // the scene's transform clock when last refreshed
        std::uint32_t bodyVersion = ~0u;
        std::uint32_t stamp = 0;
        int layer = 0;
        bool trigger = false;
        bool valid = false;
        bool built = false;
        bool inCells = false; // entered in the cells at the last build
        bool moved = false;   // in m_moved: its bounds changed since that build
        bool dirty = false;   // in m_dirty: to be refreshed at the next step
        std::uint32_t shapeVersion = 0;
        Pose pose; // where the shape below was built
        WorldShape shape;
        Aabb box;
    };
    struct PairKey {
        const Object* first;
        const Object* second;
        bool operator==(const PairKey&) const = default;
    };
    struct Contact {
        PairKey key;
        Handle<Object> a, b;
        Handle<Collider> colliderA, colliderB;
        std::uint32_t seenFrame = 0;
    };
    struct Body {
        Object* object;
        Component* by;
    };

    void adoptScene();
    void markDirty(std::uint32_t index);
    // Refreshes the slots that may have changed since the last step: those whose collider moved (the
    // scene's moved watched transforms), changed or was added, or every one when the bodies or a layer
    // changed. In the order of the slots, as a refresh of all of them would.
    void refreshChanged();
    void refreshSlot(Slot& slot);
    void setQueries(std::uint32_t index, bool queries);
    // Whether the slot's shape still stands where its collider is.
    bool shapeCurrent(const Slot& slot) const;
    Object* findBody(Object& object) const;
    void buildIndex();
    // Calls visit(slotIndex) for each indexed or newly added slot whose bounds may meet `region`.
    template <class Visit>
    void forEachCandidate(const Aabb& region, Visit&& visit);
    void recordOverlap(Slot& s, Slot& t);
    void dropContact(std::size_t index);
    void deliver(const Contact& contact, bool enter);

    Scene& m_scene;
    std::vector<Slot> m_slots;
    // By slot: in use, valid and of a body, so it queries its neighbours; and those slots in order,
    // listed again at the first step after one of them changed.
    std::vector<bool> m_queries;
    std::vector<std::uint32_t> m_querySlots;
    bool m_querySlotsStale = false;
    // The slots in use by their collider's transform, sorted, so a moved transform finds its slots by a
    // binary search; sorted again at the first look after a collider came or went.
    struct SlotOfTransform {
        const Transform* transform;
        std::uint32_t slot;
        bool operator<(const SlotOfTransform& o) const {
            return transform != o.transform ? transform < o.transform : slot < o.slot;
        }
    };
    std::vector<SlotOfTransform> m_slotsByTransform;
    bool m_slotsByTransformStale = false;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<std::uint32_t> m_unindexed; // added since the index was built
    std::vector<std::uint32_t> m_moved;     // in the cells, but moved since the index was built
    std::vector<std::uint32_t> m_dirty;     // to be refreshed at the next step
    std::uint32_t m_refreshedBodyVersion = ~0u;
    std::uint64_t m_refreshedLayerChanges = ~0ull;
    std::vector<Body> m_bodies;
    std::uint32_t m_bodyVersion = 0;

    // Broad phase: slots bucketed by cells along z, compressed (offsets into one entry list);
    // colliders spanning many cells are kept aside and tried against every query, and so are those
    // added or moved since the cells were built, until so many have that a rebuild pays.
    float m_cellSize = 4.0f;
    float m_gridOrigin = 0;
    float m_gridCell = 4.0f;
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_cellEntries;
    std::vector<std::uint32_t> m_large;
    std::vector<std::uint32_t> m_scratchFill;
    std::uint32_t m_stamp = 0;

    // Found by a linear search: a body touches a handful of triggers at a time, and a map would take
    // a node from the heap for every contact that starts. The vectors keep their capacity.
    std::vector<Contact> m_contacts;
    std::vector<Contact> m_enters, m_exits;
    std::uint32_t m_frame = 0;
    bool m_delivering = false;

    std::array<std::uint32_t, kLayerCount> m_layerMasks;
    std::array<std::string, kLayerCount> m_layerNames;
    Vec3 m_gravity{0, -9.81f, 0};
};

} // namespace engine
