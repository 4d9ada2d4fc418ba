// Effects out of the pool count their time and park themselves again.

#include "game/assets/effect_param.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/assets/asset_path_util.h"
#include "game/assets/pool.h"

#include <map>

namespace game {

// An effect adds up the scene's delta time and, once the sum reaches Duration, switches itself off
// and goes back to the Pool that Take draws from.
void EffectParam::update() {
    if (!AutoDestroy) return;
    m_tempTime += scene().time().deltaTime();
    if (Duration <= m_tempTime) Remove();
}

void EffectParam::Remove() {
    // The same component comes out again with a later Take, so its count has to restart from zero.
    m_tempTime = 0;
    object().setActive(false);
    if (Pool* pool = Pool::Existing(scene()))
        pool->Recycle(&object());
    else
        engine::log::errorf("EffectParam: no pool to take back ", object().name());
}

const std::string& EffectParam::PathOf(std::string_view name) {
    // Map nodes stay in place, so a returned reference remains valid while other names are added.
    static std::map<std::string, std::string, std::less<>> paths;
    auto it = paths.find(name);
    if (it == paths.end()) it = paths.emplace(std::string(name), AssetPathUtil::GetEffectPath(name)).first;
    return it->second;
}

engine::Object* EffectParam::Take(engine::Scene& scene, std::string_view name) {
    engine::Object* effect = Pool::Instance(scene).Get(PathOf(name));
    if (effect && !effect->activeSelf()) effect->setActive(true);
    return effect;
}

} // namespace game
