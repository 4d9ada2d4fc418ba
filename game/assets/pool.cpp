// Handing out and parking pooled scene objects.

#include "game/assets/pool.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/assets/assets_helper.h"

namespace game {

// Objects circulate between Get and Recycle, with one queue per template path and one entry per
// object that Get has handed out. The entry remembers the path, so Recycle needs nothing but the
// object to find the right queue. Entries are keyed by address, which a later object may reuse, so
// look-ups go through entryFor, where the life token exposes a stale one.
Pool::HandedOut* Pool::entryFor(const engine::Object& go) {
    auto it = m_dic_go_resName.find(&go);
    if (it == m_dic_go_resName.end()) return nullptr;
    if (it->second.life.expired()) { // another object now lives at this address
        m_dic_go_resName.erase(it);
        return nullptr;
    }
    return &it->second;
}

engine::Object* Pool::Get(const std::string& resName) {
    // This creates the queue on first use; Recycle only looks for an existing one.
    auto& queue = m_dic[resName];
    while (!queue.empty() && !queue.front())
        queue.erase(queue.begin()); // destroyed while parked
    engine::Object* go = nullptr;
    if (queue.empty()) {
        go = AssetsHelper::LoadPrefab(scene(), resName);
        if (!go) {
            engine::log::errorf(" 对象池没有这个对象 ", resName);
            return nullptr;
        }
    } else {
        go = queue.front().get();
        queue.erase(queue.begin());
    }
    if (!go->activeSelf()) go->setActive(true);
    // A reused object still has its entry and just loses the parked flag; a new copy gets an entry
    // here, without which Recycle would refuse it.
    if (HandedOut* entry = entryFor(*go))
        entry->parked = false;
    else
        m_dic_go_resName[go] = HandedOut{go->lifeToken(), resName, false};
    return go;
}

void Pool::Recycle(engine::Object* go) {
    if (!go) {
        engine::log::error(" 对象池没有这个对象 (none)");
        return;
    }
    HandedOut* entry = entryFor(*go);
    if (!entry || entry->path.empty()) {
        engine::log::errorf(" 对象池没有这个对象 ", go->name());
        return;
    }
    if (entry->parked) {
        // A second recycle would queue it twice and two later Gets would hand out the same object.
        engine::log::errorf("Pool.Recycle: ", go->name(), " is already parked");
        return;
    }
    auto queue = m_dic.find(entry->path);
    if (queue == m_dic.end()) return;
    queue->second.emplace_back(go);
    entry->parked = true;
    go->setParent(&object(), true);
    if (go->activeSelf()) go->setActive(false);
}

void Pool::Warm(const std::string& resName, std::size_t count) {
    // Get empties the queue before it makes copies: with 2 parked and a count of 5, the loop takes
    // those 2, makes 3 more, and all 5 are parked together afterwards. Recycling inside the loop
    // would hand the same object out again.
    if (ParkedCount(resName) >= count) return;
    std::vector<engine::Object*> taken;
    while (taken.size() < count) {
        engine::Object* go = Get(resName);
        if (!go) break;
        go->setActive(false);
        taken.push_back(go);
    }
    for (engine::Object* go : taken)
        Recycle(go);
}

std::size_t Pool::ParkedCount(const std::string& resName) const {
    auto it = m_dic.find(resName);
    if (it == m_dic.end()) return 0;
    std::size_t live = 0;
    for (const auto& h : it->second)
        live += h ? 1 : 0;
    return live;
}

std::size_t Pool::ParkedTotal() const {
    std::size_t live = 0;
    for (const auto& [path, queue] : m_dic)
        for (const auto& h : queue)
            live += h ? 1 : 0;
    return live;
}

// A parked object counts twice, by its entry and its queue handle: 3 objects with 2 of them parked
// give 5.
std::size_t Pool::BookkeepingCount() const {
    std::size_t entries = m_dic_go_resName.size();
    for (const auto& [path, queue] : m_dic)
        entries += queue.size();
    return entries;
}

} // namespace game
