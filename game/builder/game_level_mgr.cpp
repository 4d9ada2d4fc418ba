// Building a level: clearing the previous one, fog and sky, scenery, the runner, road, finish and the
// groups of the level row laid end to end with their parts.

#include "game/builder/game_level_mgr.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "game/assets/asset_path_util.h"
#include "game/assets/assets_helper.h"
#include "game/assets/effect_param.h"
#include "game/assets/pool.h"
#include "game/audio/sound_extension.h"
#include "game/audio/vibrator.h"
#include "game/core/event_msg.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/level/table_data.h"
#include "game/parts/part_base.h"
#include "game/parts/part_kinds.h"
#include "game/player/player.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <type_traits>

namespace game {

// Builds a level's course from its table row and keeps the runner from one level to the next.
// LoadLevel() drives everything: it clears the old course, makes a new root, picks the row, then
// sets the surroundings, the runner and the parts. The fog, sky, scenery and prefab steps read
// m_levelTable unchecked, so they run only once a row is found. Parts are collected in m_allPart,
// which LoadPartNeeds() reads afterwards and clearLevel() empties before the next build. The
// runner and the scenery are not children of the level root and are replaced by their own steps.
void GameLevelMgr::awake() {
    MonoSingleton::awake();
    // Asked after the base class has run. An instance that is not the registered one must not take
    // over the two services.
    if (!IsRegistered()) return;
    scene().setService<LevelBuilder>(this);
    scene().setService<CourseRunner>(this);
}

void GameLevelMgr::onDestroy() {
    // Withdraws a service only if it still points here, so destroying a spare instance does not
    // remove the active one.
    if (scene().service<LevelBuilder>() == this) scene().setService<LevelBuilder>(nullptr);
    if (scene().service<CourseRunner>() == this) scene().setService<CourseRunner>(nullptr);
    MonoSingleton::onDestroy();
}

Player* GameLevelMgr::Runner() const {
    return Own.get();
}

// Null without a GameMain; the callers then skip the parenting and carry on.
engine::Object* GameLevelMgr::flowParent() const {
    GameMain* main = GameMain::Existing(scene());
    return main ? &main->object() : nullptr;
}

// Reads RRGGBB or RRGGBBAA without a leading #. "FF8000" gives red 1, green 128/255 (about 0.5),
// blue 0 and alpha 1; other lengths give no colour.
std::optional<engine::Color> GameLevelMgr::ParseHtmlColor(const std::string& digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // strtol would quietly accept a sign or stop at a bad character, so every digit is checked
    // first. The cast is needed because isxdigit is undefined for negative char values.
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    auto channel = [&](std::size_t at) {
        return float(std::strtol(digits.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    return engine::Color{channel(0), channel(2), channel(4), digits.size() == 8 ? channel(6) : 1.0f};
}

void GameLevelMgr::LoadLevel(int levelID) {
    engine::log::tracef("levelID  ", levelID);
    engine::Scene& s = scene();
    if (!m_groupLstTried) {
        // Set before the read, so a failure is logged once and not retried; later levels are then
        // built without groups.
        m_groupLstTried = true;
        if (auto text = AssetsHelper::LoadText(s, AssetPathUtil::GetLevelConfigPath("LevelGroup")))
            m_groupLst = LevelGroupConfigList::Parse(*text);
        if (!m_groupLst) engine::log::error("GameLevelMgr: the level-group file cannot be read; no groups");
    }
    // Has to come before the new root is stored, since it destroys whatever m_levelRoot holds.
    clearLevel();
    // The engine keeps no per-level assets: templates stay cached for the next build, and meshes and
    // materials are shared and freed with their last user, so there is nothing more to unload here.

    engine::Object& root = s.createObject("Level_" + std::to_string(levelID));
    if (engine::Object* parent = flowParent()) root.setParent(parent, true);
    m_levelRoot = &root;

    TableDataMgr* tables = TableDataMgr::Existing(s);
    m_levelTable = tables ? tables->GetValue<LevelTable>(levelID) : nullptr;
    // If the first row is missing as well, the pointer stays null and the level has a runner but
    // no course. The level root keeps the requested number in its name even when the fallback row
    // is used.
    if (!m_levelTable) {
        engine::log::errorf("关卡数据为空 levelID:", levelID);
        // The course of the first row stands in, so the game stays playable.
        if (tables && levelID != FallbackLevelID)
            m_levelTable = tables->GetValue<LevelTable>(FallbackLevelID);
    }

    if (m_levelTable) {
        SetFogColor();
        LoadDecorate();
        SetSkyColor();
    } else if (m_decorateGO) {
        // LoadDecorate() normally removes the previous scenery, but it does not run without a row.
        s.destroy(m_decorateGO.get());
        m_decorateGO.reset();
    }
    // Comes before the runner is loaded, so on the first build skins 1 and 2 can be served from
    // the copies it parks in the pool.
    PreLoad();
    LoadPlayer(User::Instance(s).Data().SkinIndex);
    if (m_levelTable) LoadPrefab();
    // Last, because it asks the parts that LoadPrefab() has just placed.
    LoadPartNeeds();
}

// Collects what the placed parts will play and show, then loads it ahead of the run. A sound is
// needed once however many parts use it, while an effect gets a copy for each mention, up to a
// limit.
void GameLevelMgr::LoadPartNeeds() {
    PartNeeds needs;
    for (const engine::Handle<PartBase>& handle : m_allPart)
        if (const PartBase* part = handle.get()) part->AddNeeds(needs);
    // std::unique drops only neighbouring duplicates, so equal names have to be brought together
    // first.
    std::sort(needs.Sounds.begin(), needs.Sounds.end());
    needs.Sounds.erase(std::unique(needs.Sounds.begin(), needs.Sounds.end()), needs.Sounds.end());
    for (std::string_view sound : needs.Sounds)
        SoundExtension::PreloadSound(scene(), sound);
    // Pickups shake and pay diamonds: the vibration service and a Money message record are made now
    // rather than at the first pickup.
    if (!scene().service<VibrationPort>()) Vibrator::Instance(scene());
    ReferencePool::Reserve<EventMsgArgs_Money>(1);
    ReferencePool::Reserve<EventMsgArgs_Result>(1); // and the run's result, sent at its end
    // Sorted but not thinned out: the repeats are the count of copies wanted.
    std::sort(needs.Effects.begin(), needs.Effects.end());
    Pool& pool = Pool::Instance(scene());
    for (auto it = needs.Effects.begin(); it != needs.Effects.end();) {
        // Finds the end of the run of equal effects. For {a, a, a, b} the first pass warms min(3,
        // MostEffectsAtOnce) copies of a, and the second warms one copy of b.
        auto next = std::upper_bound(it, needs.Effects.end(), *it);
        auto copies = std::min(std::size_t(next - it), MostEffectsAtOnce);
        pool.Warm(EffectParam::PathOf(*it), copies);
        it = next;
    }
}

void GameLevelMgr::clearLevel() {
    // Parts get their Destroy() call while the level root still stands. A handle whose part is
    // already gone is simply dropped.
    while (!m_allPart.empty()) {
        if (PartBase* part = m_allPart.front().get()) part->Destroy();
        m_allPart.erase(m_allPart.begin());
    }
    if (m_levelRoot) scene().destroy(m_levelRoot.get());
    m_levelRoot.reset();
    m_chosenGroups.clear();
}

// A bad colour string does not stop the rest: the fog is still switched on with the usual start
// and end.
void GameLevelMgr::SetFogColor() {
    auto* renderer = scene().service<engine::Renderer>();
    if (!renderer) return engine::log::error("GameLevelMgr: no renderer for the fog");
    engine::Fog& fog = renderer->settings().fog;
    if (auto color = ParseHtmlColor(m_levelTable->FogColor))
        fog.color = *color;
    else
        engine::log::errorf("GameLevelMgr: FogColor \"", m_levelTable->FogColor, "\" of level ",
                            m_levelTable->ID, " is no colour; the fog keeps its colour");
    fog.enabled = true;
    fog.start = FogStart;
    fog.end = FogEnd;
}

// The tint is written into the renderer's own sky material, so it lasts until a later level sets
// another.
void GameLevelMgr::SetSkyColor() {
    auto* renderer = scene().service<engine::Renderer>();
    if (!renderer) return engine::log::error("GameLevelMgr: no renderer for the sky");
    auto& sky = renderer->settings().skybox;
    if (!sky) return engine::log::error("GameLevelMgr: the scene has no sky material");
    if (auto color = ParseHtmlColor(m_levelTable->SkyColor))
        sky->setColor("_Tint", *color);
    else
        engine::log::errorf("GameLevelMgr: SkyColor \"", m_levelTable->SkyColor, "\" of level ",
                            m_levelTable->ID, " is no colour; the sky keeps its tint");
}

void GameLevelMgr::LoadDecorate() {
    // The scenery hangs under the flow object, so clearLevel() does not reach it. It goes before
    // the row is looked at, which leaves none standing when the row names no scenery.
    if (m_decorateGO) scene().destroy(m_decorateGO.get());
    m_decorateGO.reset();
    if (m_levelTable->DecorateRes.empty()) return;
    engine::Object* go =
        AssetsHelper::LoadPrefab(scene(), AssetPathUtil::GetLevelPrefabPath(m_levelTable->DecorateRes));
    if (!go) return;
    if (engine::Object* parent = flowParent()) go->setParent(parent, true);
    go->transform().setPosition({0, 0, 0});
    m_decorateGO = go;
}

void GameLevelMgr::PreLoad() {
    if (m_preLoad) return;
    // One pass in this manager's lifetime, even if some of the prefabs could not be had.
    m_preLoad = true;
    Pool& pool = Pool::Instance(scene());
    const std::string paths[] = {
        AssetPathUtil::GetEffectPath("effect_kiss"), AssetPathUtil::GetEffectPath("effect_victory"),
        AssetPathUtil::GetPlayerPath("player_1"), AssetPathUtil::GetPlayerPath("player_2")};
    std::vector<engine::Object*> taken;
    // Each prefab is taken once, hidden and given back below, which leaves a copy ready in the
    // pool. A path that yields nothing is skipped.
    for (const std::string& path : paths)
        if (engine::Object* go = pool.Get(path)) {
            go->setActive(false);
            taken.push_back(go);
        }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        pool.Recycle(*it);
}

// Skin indices start at 0 and runner prefabs at 1, so index 0 loads player_1 and stores ID 1. The
// stored ID is how the next level recognises the skin.
void GameLevelMgr::LoadPlayer(int index) {
    const int n = index + 1;
    engine::Scene& s = scene();
    // With the same skin the runner stays and the pool is not touched; only its data is renewed
    // below.
    if (!Own || !Own->Data() || Own->Data()->ID != n) {
        Pool& pool = Pool::Instance(s);
        if (Own) {
            Own->Clear();
            pool.Recycle(&Own->object());
            // Emptied before the new runner is fetched, so a failure below leaves no runner
            // instead of a handle to the one just returned.
            Own.reset();
        }
        engine::Object* go = pool.Get(AssetPathUtil::GetPlayerPath("player_" + std::to_string(n)));
        if (!go) return engine::log::errorf("GameLevelMgr: no runner for skin ", n);
        go->setActive(true);
        Own = go->getComponent<Player>();
        if (!Own) {
            engine::log::errorf("GameLevelMgr: player_", n, " carries no Player");
            // Given back to the pool so it does not stay in the scene. Own remains empty, and
            // GameStart() reports that.
            pool.Recycle(go);
            return;
        }
        if (engine::Object* parent = flowParent()) go->setParent(parent, false);
    }
    // Done for a new and a kept runner alike: each level starts with a fresh UnitData, set before
    // Init() runs.
    Own->Clear();
    auto data = std::make_shared<UnitData>();
    data->ID = n;
    data->Speed = PlayerSpeed;
    Own->SetData(std::move(data), BirthPos, EndPos);
    Own->Init();
}

void GameLevelMgr::GameStart() {
    if (Own)
        Own->GameStart();
    else
        engine::log::error("GameLevelMgr.GameStart: no runner");
}

void GameLevelMgr::AddPrizeDiamonds(int value) {
    if (Own)
        Own->AddPrizeDiamonds(value);
    else
        engine::log::errorf("GameLevelMgr: no runner to pay a prize of ", value, " diamonds");
}

// Loads a prefab named by the level row, puts it under the level root and returns its part. If the
// part is missing, the object stays under the root but never enters m_allPart.
template <class Part>
static Part* placeFromLevelRow(engine::Scene& scene, engine::Object& root, const std::string& res,
                               const char* what) {
    engine::Object* go = AssetsHelper::LoadPrefab(scene, AssetPathUtil::GetLevelPrefabPath(res));
    if (!go) return nullptr;
    go->setParent(&root, true);
    Part* part = go->getComponent<Part>();
    if (!part) engine::log::errorf("GameLevelMgr: the ", what, " \"", res, "\" carries no part");
    return part;
}

void GameLevelMgr::LoadPrefab() {
    engine::Scene& s = scene();
    engine::Object& root = *m_levelRoot;
    if (auto* road = placeFromLevelRow<PartRoad>(s, root, m_levelTable->RoadRes, "road"))
        m_allPart.emplace_back(road);
    if (auto* end = placeFromLevelRow<PartEnd>(s, root, m_levelTable->EndRes, "finish")) {
        // Only the finish is moved here; its place is fixed and does not depend on the groups'
        // total length.
        end->transform().setLocalPosition(EndSectionPos);
        m_allPart.emplace_back(end);
    }
    chooseGroups();
    layOutGroups();
}

// Picks one name from each slot, in slot order. Slots {A, B}, {} and {C} give two names: A or B,
// then C. The empty slot draws no random number.
std::vector<std::string> GameLevelMgr::ChooseGroups(const LevelTable& row, engine::Random& random) {
    std::vector<std::string> chosen;
    for (const std::vector<std::string>& slot : row.Groups) {
        if (slot.empty()) continue;
        // Relies on range() leaving out its upper bound: a slot of three names needs 0, 1 or 2.
        chosen.push_back(slot[std::size_t(random.range(0, int(slot.size())))]);
    }
    return chosen;
}

void GameLevelMgr::chooseGroups() {
    m_chosenGroups = ChooseGroups(*m_levelTable, scene().random());
}

void GameLevelMgr::layOutGroups() {
    float offset = 0;
    for (std::size_t i = 0; i < m_chosenGroups.size(); ++i) {
        const std::string& name = m_chosenGroups[i];
        // Without a group file every name counts as missing, so the course is only the road and
        // the finish.
        const LevelGroupConfig* config = m_groupLst ? m_groupLst->GetConfig(name) : nullptr;
        if (!config) {
            // Skipped, and the next group starts where this one would have.
            engine::log::errorf(" 没有这个组 ", name);
            continue;
        }
        if (config->GroupName.empty()) engine::log::errorf("i   ", i, "  这个组的名字是空的 ", name);
        engine::Object& group = scene().createObject(config->GroupName, m_levelRoot.get());
        // A group's origin is its middle, hence the half length. Lengths 20 and 30 put the groups
        // at z 10 and 35 and leave the offset at 50.
        group.transform().setLocalPosition({0, 0, offset + config->Length * 0.5f});
        ForEachPartKind([&](const auto& kind) {
            using Part = typename std::decay_t<decltype(kind)>::PartType;
            // An ordinary run-time test, so CreatePrefab is compiled for every kind, including
            // those not placed from groups. A new kind's part therefore needs a SetData() that
            // takes its record type.
            if (kind.placedFromGroups) CreatePrefab<Part>(config->*kind.records, group);
        });
        offset += config->Length;
    }
}

template <class T1, class T2>
void GameLevelMgr::CreatePrefab(const std::vector<T2>& lst, engine::Object& parent) {
    for (const T2& record : lst) {
        engine::Object* go =
            AssetsHelper::LoadPrefab(scene(), AssetPathUtil::GetLevelPrefabPath(record.ResName));
        if (!go) continue;
        go->setActive(true);
        go->setParent(&parent, false);
        engine::Transform& t = go->transform();
        // The record's values are relative to the group, so they are set once the parent is in
        // place.
        t.setLocalPosition(record.Pos);
        t.setLocalRotation(record.Rotation);
        t.setLocalScale(record.Scale);
        T1* part = go->getComponent<T1>();
        if (!part) {
            engine::log::errorf("GameLevelMgr: \"", record.ResName, "\" in group ", parent.name(),
                                " carries no part of its list's kind");
            // An object without the expected part is removed, and the rest of the list is still
            // placed.
            scene().destroy(go);
            continue;
        }
        // Assigned first, so the layer is already in place when SetData() runs.
        part->layerEnum = static_cast<LayerEnum>(record.layerEnum);
        part->SetData(record);
        // Being in this list is what lets LoadPartNeeds() and clearLevel() reach the part.
        m_allPart.emplace_back(part);
    }
}

} // namespace game
