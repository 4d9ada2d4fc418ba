#pragma once
// The first level's lessons: a short banner the first time the runner is kissed, is hurt, puts on a
// garment and reaches the finish (what the multiplier is), each once in the player's life. What was shown
// is kept in the saved record (GameData::HintsShown), written with the record's next save (the next level
// entry or a won run's payout), so the run itself never waits on the disk.
//
// The HUD adds it to its own object (which stays active) and it loads the banner "UI/HintUI" under the UI
// root; it watches the current runner each frame, as a player sees the moments happen.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/screens/watched_run.h"

namespace engine {
class Object;
}

namespace game {

class Player;
struct UnitData;

class FirstRunHints : public engine::Component {
public:
    static constexpr const char* kHintUIPath = "UI/HintUI";
    // A banner stays this many seconds of real time (the kiss's slow motion does not shorten it).
    static constexpr double ShowSeconds = 2.6;

    enum Hint : int { Kiss = 1, Hazard = 2, Garment = 4, Finish = 8 };

    // Loads the banner under the UI root and adds its watcher to `holder`; none with an error line
    // without a root or the template.
    static FirstRunHints* Open(engine::Object& holder);

    void update() override;
    engine::Object* Banner() const { return m_banner.get(); }

    // The hint on show, 0 for none.
    int Showing() const { return m_showing; }

private:
    void watch(const Player& runner, const UnitData& record);
    void show(Hint hint);
    engine::Object* child(Hint hint) const;

    engine::Handle<engine::Object> m_banner;
    engine::Handle<engine::Object> m_kiss, m_hazard, m_garment, m_finish;
    WatchedRun m_run;
    int m_property = 0;
    int m_worn = 0;
    bool m_finishing = false;
    int m_showing = 0;
    double m_left = 0;
};

} // namespace game
