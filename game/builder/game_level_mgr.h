#pragma once
// The level builder: turns a level id into a playable course. It clears the previous level, colours fog
// and sky from the level row, places the scenery, road and finish, lays the row's groups end to end along
// +z with every part of every group, and keeps the current runner (`Own`), through which course parts and
// the flow controller reach the character.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/core/mono_singleton.h"
#include "game/flow/flow_ports.h"
#include "game/level/level_group_config.h"
#include "game/parts/course_runner.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
class Random;
} // namespace engine

namespace game {

class Player;
class PartBase;
struct LevelTable;

class GameLevelMgr : public MonoSingleton<GameLevelMgr>, public LevelBuilder, public CourseRunner {
public:
    // Course geometry: constants, whatever the groups' lengths.
    static constexpr engine::Vec3 BirthPos{0, 0, 25};
    static constexpr engine::Vec3 EndPos{0, 0, 150};
    static constexpr engine::Vec3 EndSectionPos{0, 0, 150};
    static constexpr float FogStart = 50;
    static constexpr float FogEnd = 100;
    static constexpr float PlayerSpeed = 6.5f;
    // The row whose course stands in for a level id without a row, so the game stays playable.
    static constexpr int FallbackLevelID = 1;
    // Copies of one effect made ready before a run, at most: a course part's effect lasts about a second,
    // and the runner passes no more parts of one kind in that time.
    static constexpr std::size_t MostEffectsAtOnce = 6;

    // The current runner; read by course parts (PartBase::Player) and the flow controller.
    engine::Handle<Player> Own;

    // Registers the builder as the scene's LevelBuilder and CourseRunner as well.
    void awake() override;
    void onDestroy() override;

    // LevelBuilder
    void LoadLevel(int levelID) override;
    void StartRun() override { GameStart(); }
    void AddPrizeDiamonds(int value) override;

    // CourseRunner
    Player* Runner() const override;

    // Makes `Own` the runner of skin `index` (character number index + 1), reset for a new run.
    void LoadPlayer(int index);
    // The runner starts running.
    void GameStart();

    engine::Object* LevelRoot() const { return m_levelRoot.get(); }
    void SetLevelRoot(engine::Object* root) { m_levelRoot = root; }

    // Places every record of one group list as a T1 (a course part) under `parent`, appending each part
    // to the level's parts. A record whose template is missing or lacks a T1 is skipped with an error line.
    template <class T1, class T2>
    void CreatePrefab(const std::vector<T2>& lst, engine::Object& parent);

    // Every course part placed for the current level, in placement order.
    const std::vector<engine::Handle<PartBase>>& AllParts() const { return m_allPart; }
    // The current level's row; none before the first build or when no row could be found.
    const LevelTable* CurrentLevelTable() const { return m_levelTable; }
    // The scenery of the current level; none when the row names none.
    engine::Object* Decorate() const { return m_decorateGO.get(); }
    // The parsed level-group file; none before the first build or when it cannot be read.
    const LevelGroupConfigList* GroupList() const { return m_groupLst ? &*m_groupLst : nullptr; }
    // The group names the last build chose, in slot order (for tools and tests).
    const std::vector<std::string>& ChosenGroups() const { return m_chosenGroups; }

    // One name per slot of the row that holds any, drawn uniformly in slot order (the builder's choice).
    static std::vector<std::string> ChooseGroups(const LevelTable& row, engine::Random& random);

    // Colour text without "#" (RRGGBB or RRGGBBAA) as a colour; none when it is not one.
    static std::optional<engine::Color> ParseHtmlColor(const std::string& digits);

private:
    void SetFogColor();
    void SetSkyColor();
    void LoadDecorate();
    void PreLoad();
    // Loads the sounds the placed parts play and parks copies of their effects, so that the run reads
    // no file, makes no object and allocates nothing for them.
    void LoadPartNeeds();
    void LoadPrefab();
    void clearLevel();
    void chooseGroups();
    void layOutGroups();
    engine::Object* flowParent() const;

    bool m_preLoad = false;
    std::vector<engine::Handle<PartBase>> m_allPart;
    engine::Handle<engine::Object> m_levelRoot;
    engine::Handle<engine::Object> m_decorateGO;
    const LevelTable* m_levelTable = nullptr;
    std::optional<LevelGroupConfigList> m_groupLst;
    bool m_groupLstTried = false;
    std::vector<std::string> m_chosenGroups;
};

} // namespace game
