// Reference pool bookkeeping: one idle stack and one owning list per concrete record type.

#include "game/core/reference_pool.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

ReferencePool::PoolMap& ReferencePool::pools() {
    static PoolMap map;
    return map;
}

ReferencePool::TypePool& ReferencePool::poolOf(const std::type_info& type) {
    // The first use of a type leaves a null slot here, which is filled before the pool is handed
    // out.
    auto& slot = pools()[std::type_index(type)];
    if (!slot) slot = std::make_unique<TypePool>();
    return *slot;
}

void ReferencePool::adopt(TypePool& pool, std::unique_ptr<IReference> record) {
    // Marked as lent even when Reserve makes the record only to stock the pool, because Release
    // refuses a record that is not Lent.
    record->m_poolState = IReference::PoolState::Lent;
    pool.owned.push_back(std::move(record));
    pool.idle.Reserve(pool.owned.size()); // every record may come back at once
}

void ReferencePool::Release(IReference& reference) {
    // IReference is polymorphic, so this is the concrete type and leads to the same pool that
    // Acquire used, even through a base reference.
    const std::type_info& type = typeid(reference);
    if (reference.m_poolState == IReference::PoolState::Idle) {
        engine::log::errorf("ReferencePool: record ", TypeName(type), " released twice; kept once");
        return;
    }
    if (reference.m_poolState == IReference::PoolState::NotPooled) {
        engine::log::errorf("ReferencePool: record ", TypeName(type), " was not acquired from the pool");
        // The record is cleared all the same but never enters a pool, so its owner stays
        // responsible for it.
        reference.Clear();
        return;
    }
    TypePool& pool = poolOf(type);
    // Set before the idle stack runs Clear(), so a record that releases itself from there is
    // refused as already idle.
    reference.m_poolState = IReference::PoolState::Idle;
    pool.idle.Release(&reference);
    // The record is kept regardless: 20 idle ones are silent, and the release that makes 21 logs.
    if (pool.idle.Count() > warningCount)
        engine::log::errorf("Warning! 引用池对象", TypeName(type), " 数量超过 ", warningCount);
}

void ReferencePool::ClearIdle() {
    for (auto& [type, pool] : pools()) {
        // The stack holds bare pointers to the owned records, so it is emptied before they are
        // freed.
        pool->idle.Clear();
        std::erase_if(pool->owned, [](const std::unique_ptr<IReference>& r) {
            return r->m_poolState == IReference::PoolState::Idle;
        });
    }
}

} // namespace game
