#pragma once
// The developer panel: F2 opens and closes a small window over the game with the level test tool (level
// and diamonds to jump to, the data wipe) and a button for each screen opened by name. It is built in
// code on the UI root the first time it opens; closed, it is inactive, so it neither draws nor takes
// presses. Players never see it: nothing in the game opens it, and a phone has no F2.

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <cstdint>
#include <string>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

class TestLevelMono;

class DevPanel : public engine::Component {
public:
    // Above every screen of the game, so its buttons take the pointer first.
    static constexpr int kSortingOrder = 1000;
    static constexpr const char* kViewName = "DevPanel";
    static constexpr int kLevelSteps[] = {-10, -1, 1, 10};
    static constexpr int kMoneySteps[] = {-1000, -100, 100, 1000};

    void update() override;
    void onDestroy() override;

    // Opening re-reads the saved record into the tool; without a UI root it cannot open (an error line).
    void Open();
    void Close();
    void Toggle();
    bool IsOpen() const;

    // What the panel's buttons do.
    void StepLevel(int by);
    void StepMoney(int by);
    void EnterLevel();
    // The first press only arms the wipe; the second one wipes. Any other control disarms it.
    void WipeData();
    void OpenScreen(const std::string& name);

    // The window on the UI root (none before the panel first opened), its tool and its last message.
    engine::Object* View() const { return m_view.get(); }
    TestLevelMono* Tool() const { return m_tool.get(); }
    const std::string& Status() const { return m_status; }
    // The frame readout as shown: "60 fps  16.7 ms  42 draws" (empty until the first half second).
    std::string FrameReadout() const;
    static constexpr double kReadoutSeconds = 0.5;

private:
    bool build();
    void refresh();
    void setStatus(std::string status);
    void disarmWipe();
    void readFrames();

    engine::Handle<engine::Object> m_view;
    engine::Handle<TestLevelMono> m_tool;
    engine::Handle<engine::Text> m_levelText;
    engine::Handle<engine::Text> m_moneyText;
    engine::Handle<engine::Text> m_statusText;
    engine::Handle<engine::Text> m_wipeLabel;
    engine::Handle<engine::Text> m_frameText;
    // The frame readout: frames and real time since it last showed, shown twice a second.
    std::int64_t m_framesAtReadout = -1;
    double m_readoutSeconds = 0;
    std::string m_status;
    bool m_wipeArmed = false;
};

} // namespace game
