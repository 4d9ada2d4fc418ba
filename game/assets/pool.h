#pragma once
// The object pool: scene objects parked by the template path they were made from and handed out again
// instead of being made anew. Its own object is the parking place; parked objects are its inactive children.

#include "engine/core/handle.h"
#include "game/core/mono_singleton.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class Pool : public MonoSingleton<Pool> {
public:
    // An active object of the template at `resName`: the oldest parked one, else a new copy of the
    // template. None, with an error line, when there is no such template.
    engine::Object* Get(const std::string& resName);
    // Parks an object handed out by Get under its path. An object the pool did not hand out is left alone
    // with an error line; one already parked stays parked once.
    void Recycle(engine::Object* go);

    std::size_t ParkedCount(const std::string& resName) const;
    // Makes copies of the template until at least `count` are parked, so that taking that many later
    // makes none in the middle of a run.
    void Warm(const std::string& resName, std::size_t count);
    // Live parked objects of every path.
    std::size_t ParkedTotal() const;
    // Bookkeeping entries held: one per object handed out or parked, plus the parking queues' handles.
    // Stale ones (of objects destroyed since) are dropped as they are met, so in a steady game this stays
    // bounded; a long run watches it.
    std::size_t BookkeepingCount() const;

private:
    struct HandedOut {
        std::weak_ptr<const char> life; // the entry is stale once its object is gone
        std::string path;
        bool parked = false;
    };
    HandedOut* entryFor(const engine::Object& go);

    // Parked objects oldest first. A vector rather than a deque: a deque takes and frees blocks as objects
    // come and go, a vector keeps its capacity, and a queue holds a few objects.
    std::unordered_map<std::string, std::vector<engine::Handle<engine::Object>>> m_dic;
    std::unordered_map<const engine::Object*, HandedOut> m_dic_go_resName;
};

} // namespace game
