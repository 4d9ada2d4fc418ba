#pragma once
// The session's runs as they end: one line per result (level, won or lost, multiplier, diamonds
// banked, saved total), and the end of the session after a given number of results, once the last
// result's screen has opened. It listens to the flow controller's messages; it changes nothing.
//
// Line format, one per run, fields separated by single spaces:
//   run=<n> level=<saved level> result=<won|lost> multiplier=<1..11> diamonds=<banked> total=<saved diamonds>

#include "engine/core/handle.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace game {

class EventMsgArgs;
class GameMain;

struct RunLine {
    int run = 0;   // 1 for the session's first result
    int level = 0; // the saved level number the run was played on
    bool won = false;
    int multiplier = 1; // the finish multiplier (1 for a lost run, which never reached it)
    int diamonds = 0;   // banked by the run: its diamonds times the multiplier, 0 when lost
    int total = 0;      // the saved diamonds after the run
};

std::string FormatRunLine(const RunLine& line);

class RunReport {
public:
    // Seconds after the last result within which its screen is expected (an interstitial may be awaited
    // first; the ad gates give up after 15 s).
    static constexpr double ScreenWait = 20;

    // `runs` 0 counts without end. `onRun` hears each line as its result arrives.
    RunReport(engine::Scene& scene, int runs, std::function<void(const RunLine&)> onRun);
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;
    ~RunReport();

    // Called after every frame: listens once the flow controller is there, and sees whether the session
    // is over.
    void AfterFrame();
    // The asked-for results have come and the last one's screen has opened (or its wait ran out).
    bool Finished() const { return m_finished; }
    int Runs() const { return m_count; }
    // Results that came without a run started since the previous one (each also gave an error line).
    int ExtraResults() const { return m_extraResults; }
    // Real seconds since launch of the last result (or of the listening's start).
    double LastResultTime() const { return m_lastResult; }

private:
    void onStart(EventMsgArgs* args);
    void onResult(EventMsgArgs* args);
    bool resultScreenOpen() const;

    engine::Scene& m_scene;
    int m_runs;
    std::function<void(const RunLine&)> m_onRun;
    engine::Handle<GameMain> m_main;
    std::function<void(EventMsgArgs*)> m_startHandler;
    std::function<void(EventMsgArgs*)> m_resultHandler;
    int m_count = 0;
    int m_extraResults = 0;
    bool m_started = false; // a run started since the last result
    double m_lastResult = 0;
    bool m_finished = false;
};

} // namespace game
