/*
 * Keeps a slot per registered collider with its cached shape, bounds and body, and finds trigger
 * contacts from them once a frame. Adding, changing or moving a collider marks its slot dirty;
 * detectTriggers refreshes those slots, rebuilds the cells along z when enough have changed, lets
 * slots with a body query their neighbours, and compares the overlaps with the contacts kept from
 * the last frame. Callbacks run last, when the contact list is settled. Character controllers use
 * the same cells through querySolids, between steps as well.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Caps the memory of the index. At a cell size of 4 the cells start to widen once the colliders
// span more than 16383 * 4 = 65532 units.
constexpr std::uint32_t kMaxCells = 1u << 14;
// A collider whose first and last cell lie more than this far apart goes to m_large, rather than
// being entered in a long run of cells.
constexpr int kLargeSpanCells = 32;
// Added or moved colliders tried one by one before the cells are built again.
constexpr std::size_t kRebuildAfter = 48;
constexpr std::size_t kContactsReady = 16;

bool validLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayerCount;
}

} // namespace

// The two zeros in m_cellStart describe one empty cell, so queries work before the first
// buildIndex.
PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_cellStart(2, 0) {
    m_layerMasks.fill(~0u);
    m_layerNames[0] = "Default";
    // Room for the contacts of a busy frame, so that the first ones of a run allocate nothing.
    for (auto* contacts : {&m_contacts, &m_enters, &m_exits})
        contacts->reserve(kContactsReady);
    m_scene.setService<PhysicsWorld>(this);
    adoptScene();
}

// Clears the back pointers, so that colliders and rigid bodies that outlive the world do not call
// into it when they are disabled or destroyed.
PhysicsWorld::~PhysicsWorld() {
    for (Slot& slot : m_slots) {
        if (!slot.collider) continue;
        slot.collider->transform().unwatchChain();
        slot.collider->m_world = nullptr;
    }
    for (Body& body : m_bodies)
        if (auto* rb = dynamic_cast<RigidBody*>(body.by)) rb->m_world = nullptr;
    // Another world may have taken over as the service since; that one is left in place.
    if (m_scene.service<PhysicsWorld>() == this) m_scene.setService<PhysicsWorld>(nullptr);
}

void PhysicsWorld::adoptScene() {
    std::vector<Component*> found;
    for (Object* root : m_scene.roots())
        root->getComponentsInChildren<Component>(found);
    for (Component* c : found) {
        if (!c->isActiveAndEnabled()) continue;
        // Components that already have a world are left with it. A rigid body's m_world is set
        // here because addBody does not set it, while add does so for colliders.
        if (auto* rb = dynamic_cast<RigidBody*>(c); rb && !rb->m_world) {
            rb->m_world = this;
            addBody(rb->object(), *rb);
        } else if (auto* col = dynamic_cast<Collider*>(c); col && !col->m_world) {
            add(*col);
        }
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // A layer outside 0..31 has no mask and meets everything; this also keeps the shift below in
    // range.
    if (!validLayer(a) || !validLayer(b)) return true;
    return (m_layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) {
        log::errorf("PhysicsWorld: no layer pair ", a, ", ", b, " (layers are 0..", kLayerCount - 1, ")");
        return;
    }
    if (collide) {
        // Both masks are written so that the order of the arguments to layersCollide does not
        // matter: switching off 3 and 5 clears bit 5 of mask 3 and bit 3 of mask 5.
        m_layerMasks[a] |= 1u << b;
        m_layerMasks[b] |= 1u << a;
    } else {
        m_layerMasks[a] &= ~(1u << b);
        m_layerMasks[b] &= ~(1u << a);
    }
}

void PhysicsWorld::setLayerName(int layer, std::string name) {
    if (!validLayer(layer)) {
        log::errorf("PhysicsWorld: no layer ", layer, " to name \"", name, "\"");
        return;
    }
    m_layerNames[layer] = std::move(name);
}

int PhysicsWorld::layerFromName(std::string_view name) const {
    // Unnamed layers hold an empty name, so an empty search would otherwise return the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (m_layerNames[i] == name) return i;
    return -1;
}

const std::string& PhysicsWorld::layerName(int layer) const {
    static const std::string none;
    return validLayer(layer) ? m_layerNames[layer] : none;
}

void PhysicsWorld::setCellSize(float size) {
    // Read by buildIndex, so a new size takes effect at the next rebuild; the current cells keep
    // using m_gridCell.
    m_cellSize = std::isfinite(size) ? std::max(size, 0.1f) : 4.0f;
}

// Takes a free slot or appends one, and moves the collider over if another world had it. Growing
// m_slots moves its elements, so no Slot reference may be held across a call.
void PhysicsWorld::add(Collider& collider) {
    if (collider.m_world == this) return;
    if (collider.m_world) collider.m_world->remove(collider);
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
        m_queries.push_back(false);
        m_querySlots.reserve(m_slots.capacity());
        m_freeSlots.reserve(m_slots.capacity()); // so that a remove never allocates
        m_moved.reserve(m_slots.capacity());     // nor a collider that moves in a run
        m_dirty.reserve(m_slots.capacity());
        m_slotsByTransform.reserve(m_slots.capacity());
    }
    Slot& slot = m_slots[index];
    // Clearing the slot drops the built flag and body version of its last user, so the first
    // refresh works everything out. It must come before markDirty, which does nothing for a slot
    // still flagged dirty.
    slot = Slot{};
    setQueries(index, false);
    slot.collider = &collider;
    slot.object = &collider.object();
    m_slotsByTransformStale = true;
    collider.m_world = this;
    collider.m_slot = index;
    collider.transform().watchChain(); // its moves are listed for refreshChanged
    // The cells do not know this slot yet; until the next rebuild, queries find it through this
    // list.
    m_unindexed.push_back(index);
    markDirty(index);
    if (collider.isBody()) addBody(collider.object(), collider);
}

// Entries in m_cellEntries, m_large and m_dirty may still name the slot afterwards; their readers
// skip a slot without a collider. Contacts are left alone too and end in the next detectTriggers,
// when nothing renews them.
void PhysicsWorld::remove(Collider& collider) {
    if (collider.m_world != this) return;
    std::uint32_t index = collider.m_slot;
    if (collider.isBody()) removeBody(collider);
    collider.transform().unwatchChain();
    m_slots[index] = Slot{};
    setQueries(index, false);
    m_slotsByTransformStale = true;
    m_freeSlots.push_back(index);
    m_unindexed.erase(std::remove(m_unindexed.begin(), m_unindexed.end(), index), m_unindexed.end());
    m_moved.erase(std::remove(m_moved.begin(), m_moved.end(), index), m_moved.end());
    collider.m_world = nullptr;
}

void PhysicsWorld::addBody(Object& object, Component& by) {
    // An object can be listed more than once, by a rigid body and a controller for example, and
    // stays a body until the last entry goes. The version change makes the bodies cached in the
    // slots out of date.
    m_bodies.push_back({&object, &by});
    ++m_bodyVersion;
}

void PhysicsWorld::removeBody(Component& by) {
    auto it = std::find_if(m_bodies.begin(), m_bodies.end(), [&](const Body& b) { return b.by == &by; });
    if (it == m_bodies.end()) return;
    m_bodies.erase(it);
    ++m_bodyVersion;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    if (collider.m_world == this) markDirty(collider.m_slot);
}

void PhysicsWorld::markDirty(std::uint32_t index) {
    Slot& slot = m_slots[index];
    if (slot.dirty) return;
    slot.dirty = true;
    m_dirty.push_back(index);
}

// Brings the cached slots up to date before a step. Moved transforms are first turned into dirty
// slots; then either the dirty slots or, after a body or layer change, all used slots are
// refreshed.
void PhysicsWorld::refreshChanged() {
    if (m_slotsByTransformStale && !m_scene.movedWatched().empty()) {
        m_slotsByTransformStale = false;
        m_slotsByTransform.clear();
        for (std::uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].collider) m_slotsByTransform.push_back({&m_slots[i].collider->transform(), i});
        std::sort(m_slotsByTransform.begin(), m_slotsByTransform.end());
    }
    for (const Transform* moved : m_scene.movedWatched()) {
        auto it =
            std::lower_bound(m_slotsByTransform.begin(), m_slotsByTransform.end(), SlotOfTransform{moved, 0});
        for (; it != m_slotsByTransform.end() && it->transform == moved; ++it)
            markDirty(it->slot);
    }
    m_scene.clearMovedWatched();
    // One new body can change the owner of any collider below it, and a layer change does not say
    // whose it was, so neither can be narrowed to a few slots.
    if (m_bodyVersion != m_refreshedBodyVersion || m_scene.layerChanges() != m_refreshedLayerChanges) {
        m_refreshedBodyVersion = m_bodyVersion;
        m_refreshedLayerChanges = m_scene.layerChanges();
        for (Slot& s : m_slots) {
            s.dirty = false;
            if (s.collider) refreshSlot(s);
        }
        m_dirty.clear();
        return;
    }
    // A slot freed and taken again since it was listed is listed twice.
    std::sort(m_dirty.begin(), m_dirty.end());
    for (std::uint32_t i : m_dirty) {
        Slot& s = m_slots[i];
        if (!s.dirty) continue;
        s.dirty = false;
        if (s.collider) refreshSlot(s);
    }
    m_dirty.clear();
}

// The nearest object up the chain that is listed as a body, starting with the object itself; null
// when there is none.
Object* PhysicsWorld::findBody(Object& object) const {
    for (Object* o = &object; o; o = o->parent())
        for (const Body& body : m_bodies)
            if (body.object == o) return o;
    return nullptr;
}

bool PhysicsWorld::shapeCurrent(const Slot& slot) const {
    // Built at the last refresh, and nothing up its chain has moved since, nor has the shape changed.
    return slot.built && slot.shapeVersion == slot.collider->shapeVersion() &&
           slot.collider->transform().chainChangedAt() <= slot.refreshedAt;
}

void PhysicsWorld::refreshSlot(Slot& slot) {
    Collider& c = *slot.collider;
    // Read before the early return below, because a change of trigger flag or layer leaves the
    // shape current.
    slot.trigger = c.isTrigger();
    slot.layer = slot.object->layer();
    // Most of a course stands still: unmoved up the chain, same shape, same bodies, nothing to redo.
    if (shapeCurrent(slot) && slot.bodyVersion == m_bodyVersion) return;
    slot.refreshedAt = m_scene.transformClock();
    std::uint64_t chain = 0;
    Pose pose = worldPose(c.transform(), &chain);
    // The search up the parents is repeated only when the chain value from worldPose or the set of
    // bodies has changed.
    if (chain != slot.chainHash || slot.bodyVersion != m_bodyVersion) {
        slot.body = findBody(*slot.object);
        slot.chainHash = chain;
        slot.bodyVersion = m_bodyVersion;
    }
    bool moved = pose.position != slot.pose.position || pose.rotation != slot.pose.rotation ||
                 pose.scale != slot.pose.scale;
    if (moved || !slot.built || slot.shapeVersion != c.shapeVersion()) {
        slot.pose = pose;
        slot.shapeVersion = c.shapeVersion();
        slot.built = true;
        slot.shape = c.shapeAt(pose);
        Aabb before = slot.box;
        slot.box = slot.shape.bounds();
        slot.valid = slot.box.finite();
        // The cell entries were made for the old bounds, so the slot is also listed in m_moved and
        // tried against each query until the next rebuild. The flag keeps it from being listed
        // twice.
        if (slot.inCells && !slot.moved && (before.min != slot.box.min || before.max != slot.box.max)) {
            slot.moved = true;
            // The index comes from the slot's address, so refreshSlot must be given an element of
            // m_slots, not a copy.
            m_moved.push_back(static_cast<std::uint32_t>(&slot - m_slots.data()));
        }
    }
    setQueries(static_cast<std::uint32_t>(&slot - m_slots.data()), slot.valid && slot.body);
}

void PhysicsWorld::setQueries(std::uint32_t index, bool queries) {
    if (m_queries[index] == queries) return;
    m_queries[index] = queries;
    m_querySlotsStale = true;
}

// Rebuilds the cells from the boxes cached in the slots, so refreshChanged has to run first.
// Everything added or moved is taken in, which empties both lists of exceptions.
void PhysicsWorld::buildIndex() {
    m_unindexed.clear();
    m_moved.clear();
    m_large.clear();
    for (Slot& s : m_slots)
        s.inCells = s.moved = false;
    float lo = INFINITY, hi = -INFINITY;
    for (const Slot& s : m_slots) {
        if (!s.collider || !s.valid) continue;
        lo = std::min(lo, s.box.min.z);
        hi = std::max(hi, s.box.max.z);
    }
    m_cellStart.assign(2, 0);
    m_cellEntries.clear();
    // With no valid collider lo stays at infinity, and the single empty cell set above remains.
    if (lo > hi) return;
    float span = hi - lo;
    m_gridOrigin = lo;
    m_gridCell = std::max(m_cellSize, span / static_cast<float>(kMaxCells - 1));
    float cellCount = span / m_gridCell;
    // The extra cell holds the far edge: a span of 100 with cells of 4 gives 25 + 1 = 26, and the
    // highest z falls in cell 25.
    auto cells =
        std::isfinite(cellCount) ? std::min(static_cast<std::uint32_t>(cellCount) + 1, kMaxCells) : 1u;
    auto cellOf = [&](float z) {
        // Clamped as a float: a course spanning more than a float can hold must not overflow the cast.
        float c = (z - m_gridOrigin) / m_gridCell;
        // Written as a negated test so that a NaN goes to cell 0 instead of into the cast.
        if (!(c >= 0)) return 0u;
        return c >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<std::uint32_t>(c);
    };
    // Counting sort of slots into cells: counts, then offsets, then entries.
    m_cellStart.assign(cells + 1, 0);
    // Counts go one place up, so that the running sum turns them into start offsets. With three
    // cells, one slot in cells 0 and 1 and another in cell 1, the counts 0, 1, 2, 0 become 0, 1,
    // 3, 3, and cell 1 owns entries 1 and 2.
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        if (!s.collider || !s.valid) continue;
        std::uint32_t c0 = cellOf(s.box.min.z), c1 = cellOf(s.box.max.z);
        if (c1 - c0 > kLargeSpanCells) {
            m_large.push_back(i);
            continue;
        }
        for (std::uint32_t c = c0; c <= c1; ++c)
            ++m_cellStart[c + 1];
    }
    for (std::uint32_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_cellEntries.resize(m_cellStart[cells]);
    std::vector<std::uint32_t>& fill = m_scratchFill;
    // A write cursor for each cell; m_cellStart itself must stay unchanged for the queries.
    fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        if (!s.collider || !s.valid) continue;
        std::uint32_t c0 = cellOf(s.box.min.z), c1 = cellOf(s.box.max.z);
        // Has to match the test in the counting pass, or entries would run past the room counted
        // for their cell.
        if (c1 - c0 > kLargeSpanCells) continue;
        for (std::uint32_t c = c0; c <= c1; ++c)
            m_cellEntries[fill[c]++] = i;
        m_slots[i].inCells = true;
    }
}

// Visits a slot at most once per call, though it may be entered in several cells and in a list as
// well. The cells sort by z alone, so the visitor must still compare the bounds.
template <class Visit>
void PhysicsWorld::forEachCandidate(const Aabb& region, Visit&& visit) {
    // When the counter wraps to 0, old stamps could match again, so they are all cleared; 0 is
    // left to mean not visited, as in a fresh slot.
    if (++m_stamp == 0) {
        for (Slot& s : m_slots)
            s.stamp = 0;
        m_stamp = 1;
    }
    auto once = [&](std::uint32_t i) {
        Slot& s = m_slots[i];
        if (!s.collider || s.stamp == m_stamp) return;
        s.stamp = m_stamp;
        visit(i);
    };
    auto cells = static_cast<std::uint32_t>(m_cellStart.size() - 1);
    float z0 = (region.min.z - m_gridOrigin) / m_gridCell, z1 = (region.max.z - m_gridOrigin) / m_gridCell;
    // A region wholly before or past the cells skips them, but the three lists below are still
    // tried.
    if (cells > 0 && std::isfinite(z0) && std::isfinite(z1) && z1 >= 0 && z0 < static_cast<float>(cells)) {
        auto c0 = static_cast<std::uint32_t>(std::max(z0, 0.0f));
        auto c1 = static_cast<std::uint32_t>(std::min(z1, static_cast<float>(cells - 1)));
        for (std::uint32_t c = c0; c <= c1; ++c)
            for (std::uint32_t e = m_cellStart[c]; e < m_cellStart[c + 1]; ++e)
                once(m_cellEntries[e]);
    }
    for (std::uint32_t i : m_large)
        once(i);
    for (std::uint32_t i : m_unindexed)
        once(i);
    for (std::uint32_t i : m_moved)
        once(i);
}

void PhysicsWorld::querySolids(const Aabb& region, int layer, const Object* ownBody,
                               std::vector<SolidHit>& out) {
    out.clear(); // the caller's room, kept (CharacterController makes it when it is created)
    forEachCandidate(region, [&](std::uint32_t i) {
        Slot& s = m_slots[i];
        Collider& c = *s.collider;
        // Asks the collider and object directly, since the slot's copies date from the last
        // refresh and this may be called between steps.
        if (c.isTrigger() || !layersCollide(layer, s.object->layer())) return;
        // A slot not yet indexed has no cached body or bounds: work them out now.
        if (s.bodyVersion != m_bodyVersion) refreshSlot(s);
        // The null test matters when ownBody is null: without it, every collider that has no body
        // would be skipped.
        if (s.body && s.body == ownBody) return;
        // A shape that is out of date is worked out for this hit only; the slot is left for the
        // next refresh.
        WorldShape shape = shapeCurrent(s) ? s.shape : c.worldShape();
        if (!shape.bounds().overlaps(region)) return;
        out.push_back({&c, shape});
    });
}

void PhysicsWorld::recordOverlap(Slot& s, Slot& t) {
    // Ordering by address gives the pair the same key whichever slot ran the query. The two
    // objects must differ, which detectTriggers checks beforehand.
    PairKey key = s.object < t.object ? PairKey{s.object, t.object} : PairKey{t.object, s.object};
    Slot& first = s.object == key.first ? s : t;
    Slot& second = s.object == key.first ? t : s;
    auto it = std::find_if(m_contacts.begin(), m_contacts.end(),
                           [&](const Contact& contact) { return contact.key == key; });
    if (it != m_contacts.end()) {
        Contact& c = *it;
        if (c.seenFrame == m_frame) return; // another collider of the same two objects
        c.seenFrame = m_frame;
        // The colliders handed to an exit are ones that still touch.
        if (c.colliderA.get() != first.collider) c.colliderA = first.collider;
        if (c.colliderB.get() != second.collider) c.colliderB = second.collider;
        return;
    }
    Contact c{key, first.object, second.object, first.collider, second.collider, m_frame};
    // Kept in m_contacts for comparison with later frames, and in m_enters for delivery in this
    // one.
    m_contacts.push_back(c);
    m_enters.push_back(std::move(c));
}

void PhysicsWorld::dropContact(std::size_t index) {
    // Fills the gap with the last contact, so the order is not kept. The test avoids moving an
    // element onto itself.
    if (index + 1 != m_contacts.size()) m_contacts[index] = std::move(m_contacts.back());
    m_contacts.pop_back();
}

void PhysicsWorld::detectTriggers() {
    // Delivery walks m_exits and m_enters, which a nested step would change and clear.
    if (m_delivering) {
        log::error("PhysicsWorld.detectTriggers: called from a trigger callback; ignored");
        return;
    }
    // Frame 0 is skipped, as it is the seenFrame of a contact never seen.
    if (++m_frame == 0) m_frame = 1;
    // Contacts of destroyed objects end first, so a new object at a freed address is a new contact.
    for (std::size_t i = m_contacts.size(); i-- > 0;)
        if (!m_contacts[i].a || !m_contacts[i].b) dropContact(i);

    refreshChanged();
    // At 48 listed slots they are still tried one by one; the 49th brings a rebuild.
    if (m_unindexed.size() + m_moved.size() > kRebuildAfter) buildIndex();

    if (m_querySlotsStale) {
        m_querySlotsStale = false;
        m_querySlots.clear();
        for (std::uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_queries[i]) m_querySlots.push_back(i);
    }
    // Only slots with a body start a query, so two colliders without one never make a contact,
    // even if a trigger is among them.
    for (std::uint32_t i : m_querySlots) {
        Slot& s = m_slots[i];
        forEachCandidate(s.box, [&](std::uint32_t j) {
            Slot& t = m_slots[j];
            // When slots 3 and 7 both have bodies, the pair is taken from slot 3's query and
            // skipped in slot 7's. If 3 has no body, slot 7's query is the one that keeps it.
            if (j == i || !t.valid || (!s.trigger && !t.trigger)) return;
            if (t.body && j < i) return; // found from t's own query
            if (t.object == s.object || (t.body && t.body == s.body)) return;
            // The cheap tests on layers and boxes come before the exact test of the shapes.
            if (!layersCollide(s.layer, t.layer) || !s.box.overlaps(t.box)) return;
            if (overlaps(s.shape, t.shape)) recordOverlap(s, t);
        });
    }

    // Going down makes dropContact safe here: the contact moved into the gap comes from a higher
    // index and has already been checked.
    for (std::size_t i = m_contacts.size(); i-- > 0;) {
        if (m_contacts[i].seenFrame == m_frame) continue;
        m_exits.push_back(std::move(m_contacts[i]));
        dropContact(i);
    }
    // The loop collected the exits from last to first; this puts them back in the order the
    // contacts had.
    std::reverse(m_exits.begin(), m_exits.end());

    // Delivery works on the two lists and their handles alone, so callbacks are free to add or
    // remove colliders and so change the slots.
    m_delivering = true;
    for (const Contact& c : m_exits)
        deliver(c, false);
    for (const Contact& c : m_enters)
        deliver(c, true);
    m_delivering = false;
    m_exits.clear();
    m_enters.clear();
}

void PhysicsWorld::deliver(const Contact& contact, bool enter) {
    // The collider to hand over for a side: the one recorded, or any the object still has.
    auto colliderOf = [](const Handle<Collider>& recorded, const Handle<Object>& object) -> Collider* {
        if (Collider* c = recorded.get()) return c;
        Object* o = object.get();
        return o ? o->getComponent<Collider>() : nullptr;
    };
    auto tell = [&](const Handle<Object>& receiver, const Handle<Collider>& recordedOther,
                    const Handle<Object>& otherObject) {
        // Everything is looked up again on each turn, because the callback before may have
        // destroyed either object or changed the component list. Components appended meanwhile are
        // reached as well.
        for (std::size_t i = 0;; ++i) {
            Object* o = receiver.get();
            Collider* other = colliderOf(recordedOther, otherObject);
            if (!o || !other || !o->activeInHierarchy() || o->isDestroying()) return;
            if (i >= o->components().size()) return;
            Component* c = o->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (enter)
                c->onTriggerEnter(*other);
            else
                c->onTriggerExit(*other);
        }
    };
    // The trigger's side hears first.
    Collider* a = contact.colliderA.get();
    // Side b goes first only when a's collider still exists and is solid while b's is a trigger.
    // With two triggers, a is told first.
    bool aFirst = !a || a->isTrigger() || !contact.colliderB || !contact.colliderB->isTrigger();
    if (aFirst) {
        tell(contact.a, contact.colliderB, contact.b);
        tell(contact.b, contact.colliderA, contact.a);
    } else {
        tell(contact.b, contact.colliderA, contact.a);
        tell(contact.a, contact.colliderB, contact.b);
    }
}

} // namespace engine
