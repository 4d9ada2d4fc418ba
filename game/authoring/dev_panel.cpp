// The developer panel: its window, built in code, and what its buttons do.

#include "game/authoring/dev_panel.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/platform/keyboard.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/authoring/test_level_mono.h"
#include "game/core/dev_screens.h"
#include "game/ui/ui_root.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// Canvas units (the UI root is 1334 tall): a window nearly as wide as the portrait screen.
constexpr float kWidth = 720;
constexpr float kPad = 20;
constexpr float kRow = 76;
constexpr float kGap = 12;
constexpr const char* kFont = "DejaVuSansMono";

const Color kWindowColor{0.08f, 0.09f, 0.12f, 0.94f};
const Color kAccent{1.0f, 0.72f, 0.2f, 1};
const Color kTextColor{0.92f, 0.93f, 0.95f, 1};
const Color kDimText{0.62f, 0.65f, 0.72f, 1};
const Color kButtonColor{0.24f, 0.27f, 0.33f, 1};
const Color kEnterColor{0.16f, 0.42f, 0.24f, 1};
const Color kWipeColor{0.52f, 0.16f, 0.16f, 1};

// Builds the window's elements, each placed from the top left of its parent.
class Builder {
public:
    // Without a UiSystem m_font stays null, and text() then leaves each label the font its
    // component starts with.
    explicit Builder(engine::Scene& scene) : m_scene(scene) {
        if (auto* ui = scene.service<engine::UiSystem>()) m_font = ui->font(kFont);
    }

    engine::Object& element(engine::Object& parent, const std::string& name, Vec2 at, Vec2 size) {
        engine::Object& o = m_scene.createObject(name, &parent);
        auto& rt = o.addComponent<engine::RectTransform>();
        // Anchor and pivot both sit in the top left corner and y is negated, so callers give
        // offsets that grow downward: {20, 92} lands 20 to the right of the corner and 92 below
        // it.
        rt.setAnchors({0, 1}, {0, 1});
        rt.setPivot({0, 1});
        rt.setAnchoredPosition({at.x, -at.y});
        rt.setSizeDelta(size);
        return o;
    }

    engine::Text& text(engine::Object& parent, const std::string& name, const std::string& content, Vec2 at,
                       Vec2 size, int fontSize, Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
        auto& t = element(parent, name, at, size).addComponent<engine::Text>();
        if (m_font) t.setFont(m_font);
        t.setText(content);
        t.setFontSize(fontSize);
        t.setColor(color);
        t.setAlignment(alignment);
        // A button's label covers the whole button; as a raycast target it would take the pointer
        // in the button's place.
        t.setRaycastTarget(false);
        return t;
    }

    // A flat button with a centred label; its label is returned through `label` when asked for.
    engine::Button& button(engine::Object& parent, const std::string& name, const std::string& caption,
                           Vec2 at, Vec2 size, Color fill, std::function<void()> onClick,
                           engine::Text** label = nullptr) {
        engine::Object& o = element(parent, name, at, size);
        o.addComponent<engine::Image>().setColor(fill);
        auto& b = o.addComponent<engine::Button>();
        b.onClick().addListener(std::move(onClick));
        engine::Text& t =
            text(o, "Label", caption, {0, 0}, size, 26, kTextColor, engine::TextAnchor::MiddleCenter);
        if (label) *label = &t;
        return b;
    }

private:
    engine::Scene& m_scene;
    std::shared_ptr<engine::Font> m_font;
};

// to_string already writes the minus, so only a positive step gets a sign here: 10 gives "+10", -1
// gives "-1".
std::string signedText(int step) {
    return (step > 0 ? "+" : "") + std::to_string(step);
}

// Adds in 64 bits, so the sum cannot overflow int before it is clamped: 5 stepped by -10 with a
// lowest of 1 gives -5, then 1; a sum past INT_MAX stops at INT_MAX.
int clampedSum(int value, int by, int lowest) {
    long long sum = static_cast<long long>(value) + by;
    return static_cast<int>(std::clamp<long long>(sum, lowest, INT_MAX));
}

} // namespace

void DevPanel::update() {
    // The key is handled before the open check, so the panel refreshes in the same update that
    // opens it and does no work in the one that closes it.
    if (auto* keys = scene().service<engine::Keyboard>(); keys && keys->wentDown(engine::Key::F2)) Toggle();
    if (IsOpen()) {
        refresh();
        readFrames();
    }
}

// Frames per second and milliseconds a frame over the last half second of real time, and the draw calls
// of the last frame; a line that changes twice a second, so reading it costs nothing in between.
void DevPanel::readFrames() {
    auto* engine = scene().service<engine::Engine>();
    if (!engine) return;
    // Only starts a measurement and shows nothing: on the first call, when the count is still -1,
    // and when the engine's frame count has fallen below the remembered one, which would give a
    // negative number of frames.
    if (m_framesAtReadout < 0 || engine->framesShown() < m_framesAtReadout) {
        m_framesAtReadout = engine->framesShown();
        m_readoutSeconds = 0;
        return;
    }
    m_readoutSeconds += scene().time().unscaledDeltaTime(); // each step is its share of real time
    if (m_readoutSeconds < kReadoutSeconds) return;
    // 30 frames in 0.5 s give 60 fps and 1000 * 0.5 / 30 = 16.7 ms. With no frame shown the time
    // reads 0.0, which avoids a division by zero.
    const auto frames = engine->framesShown() - m_framesAtReadout;
    const double fps = frames / m_readoutSeconds;
    const double ms = frames > 0 ? 1000.0 * m_readoutSeconds / double(frames) : 0.0;
    char line[96];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  %d draws", fps, ms,
                  engine->renderer().stats().drawCalls);
    if (engine::Text* text = m_frameText.get()) text->setText(line);
    // Frame count and time restart together; resetting just one of them would make the next
    // readout divide frames and seconds of different spans.
    m_framesAtReadout = engine->framesShown();
    m_readoutSeconds = 0;
}

std::string DevPanel::FrameReadout() const {
    const engine::Text* text = m_frameText.get();
    return text ? text->text() : std::string();
}

void DevPanel::onDestroy() {
    // The window is created under the UI root, not under this component's object, so it has to be
    // destroyed here.
    if (engine::Object* view = m_view.get()) scene().destroy(view);
}

// A window not built yet counts as closed. The view's own active flag is the open state, so there
// is no second flag to keep in step with it.
bool DevPanel::IsOpen() const {
    engine::Object* view = m_view.get();
    return view && view->activeSelf();
}

void DevPanel::Toggle() {
    if (IsOpen())
        Close();
    else
        Open();
}

void DevPanel::Open() {
    // A failed build leaves m_view empty, so the next Open() tries again; after a good one the
    // same window is reused.
    if (!m_view && !build()) return;
    disarmWipe();
    m_view->setActive(true); // the tool re-reads the saved record
    refresh();
}

void DevPanel::Close() {
    // A wipe left half confirmed must not wait behind a closed window: after reopening, the first
    // press arms it again.
    disarmWipe();
    if (engine::Object* view = m_view.get()) view->setActive(false);
}

void DevPanel::StepLevel(int by) {
    disarmWipe();
    // Levels start at 1, so level 5 stepped by -10 becomes 1. This sets the tool's field; the jump
    // itself waits for EnterLevel().
    if (TestLevelMono* tool = Tool()) tool->levelID = clampedSum(tool->levelID, by, 1);
    refresh();
}

void DevPanel::StepMoney(int by) {
    disarmWipe();
    // Diamonds may go down to 0, one lower than levels: 50 stepped by -100 gives 0.
    if (TestLevelMono* tool = Tool()) tool->money = clampedSum(tool->money, by, 0);
    refresh();
}

void DevPanel::EnterLevel() {
    disarmWipe();
    TestLevelMono* tool = Tool();
    if (!tool) return;
    // Asked before the attempt, so it describes the state the attempt started from. It is shown
    // only if the load fails; when it is empty the message points to the log.
    std::string refusal = tool->Refusal();
    if (tool->LoadLevel()) // the fields now show the saved record, which holds what was entered
        setStatus("Entered level " + std::to_string(tool->levelID) + " with " + std::to_string(tool->money) +
                  " diamonds");
    else
        setStatus(refusal.empty() ? "Not entered (see the log)" : "Not entered: " + refusal);
    refresh();
}

void DevPanel::WipeData() {
    TestLevelMono* tool = Tool();
    if (!tool) return;
    // The arming press returns before anything is deleted; the flag it leaves behind is what lets
    // the next press through.
    if (!m_wipeArmed) {
        m_wipeArmed = true;
        if (engine::Text* label = m_wipeLabel.get()) label->setText("Sure? Wipe");
        setStatus("Press again to delete every saved value");
        return;
    }
    // Has to come before the result is reported: disarming clears the status line and would erase
    // the message set below.
    disarmWipe();
    std::string refusal = tool->Refusal();
    if (tool->RemoveGameData())
        setStatus("Saved data wiped; back to level 1");
    else
        setStatus(refusal.empty() ? "The wipe did not complete (see the log)" : "Not wiped: " + refusal);
    refresh();
}

void DevPanel::OpenScreen(const std::string& name) {
    disarmWipe();
    auto* screens = scene().service<DevScreens>();
    if (!screens) return setStatus("No screens can be opened here");
    // On success the panel closes, on failure it stays open so that the message can be read.
    if (screens->open(scene(), name))
        Close(); // out of the screen's way
    else
        setStatus("\"" + name + "\" did not open (see the log)");
}

// The message is kept in m_status as well as in the text, so one set before the window exists is
// not lost: build() creates the status line from it.
void DevPanel::setStatus(std::string status) {
    m_status = std::move(status);
    if (engine::Text* text = m_statusText.get()) text->setText(m_status);
}

void DevPanel::disarmWipe() {
    // Nearly every control calls this, so without the early return each press would blank the last
    // message, such as "Entered level 3 with 50 diamonds", even with no wipe pending.
    if (!m_wipeArmed) return;
    m_wipeArmed = false;
    if (engine::Text* label = m_wipeLabel.get()) label->setText("Wipe data");
    setStatus("");
}

void DevPanel::refresh() {
    TestLevelMono* tool = Tool();
    if (!tool) return;
    tool->FollowSavedData();
    // Sets a text only when its digits differ, since refresh() runs on every update while the
    // panel is open.
    auto show = [](engine::Text* text, int value) {
        std::string shown = std::to_string(value);
        if (text && text->text() != shown) text->setText(shown);
    };
    show(m_levelText.get(), tool->levelID);
    show(m_moneyText.get(), tool->money);
}

bool DevPanel::build() {
    UIRoot* root = UIRoot::Existing(scene());
    if (!root) {
        engine::log::error("DevPanel: no UI root to open the panel on");
        return false;
    }
    engine::Scene& s = scene();
    engine::Object& view = s.createObject(kViewName, &root->object());
    // Stays inactive while it is being filled; Open() activates it once build() has succeeded.
    view.setActive(false);
    view.addComponent<engine::RectTransform>().stretchToParent();
    auto& canvas = view.addComponent<engine::Canvas>();
    canvas.setOverrideSorting(true);
    canvas.setSortingOrder(kSortingOrder);
    m_tool = &view.addComponent<TestLevelMono>();
    m_view = &view;

    // The callbacks are stored in the buttons and could be called after this component is gone, so
    // they hold a handle and test it instead of keeping a bare pointer.
    engine::Handle<DevPanel> self(this);
    auto act = [self](void (DevPanel::*what)()) {
        return [self, what] {
            if (self) (self.get()->*what)();
        };
    };
    Builder b(s);
    std::vector<std::string> names;
    if (auto* screens = s.service<DevScreens>()) names = screens->names();
    // With the constants above, inner is 720 - 40 = 680 and half is (680 - 12) / 2 = 334, so two
    // half-width buttons and one gap fill a row exactly.
    const float inner = kWidth - 2 * kPad;
    const float half = (inner - kGap) / 2;
    // Two buttons to a row, rounded up: 5 names give 6 / 2 = 3 rows. With no names one row remains
    // for the "none registered" line.
    const int screenRows = std::max(1, static_cast<int>(names.size() + 1) / 2);

    engine::Object& window = b.element(view, "Window", {0, 0}, {kWidth, 0}); // its height comes last
    auto& placement = *window.getComponent<engine::RectTransform>();
    // Replaces the top left placement from element(): centred, 36 below the top edge. As the pivot
    // is on the top edge, setting the height at the end extends the window downward and leaves the
    // rows where they are.
    placement.setAnchors({0.5f, 1}, {0.5f, 1});
    placement.setPivot({0.5f, 1});
    placement.setAnchoredPosition({0, -36});
    window.addComponent<engine::Image>().setColor(kWindowColor); // takes the presses that miss a button

    // y is the distance from the window's top to the next free row. Each block adds its own
    // height, so the order of the blocks in the code is their order on screen.
    float y = kPad;
    b.text(window, "Title", "DEVELOPER  [F2]", {kPad, y}, {inner - 70, 60}, 34, kAccent);
    b.button(window, "Close", "X", {kWidth - kPad - 60, y}, {60, 60}, kButtonColor, act(&DevPanel::Close));
    y += 60 + kGap;

    auto stepper = [&](const char* name, const char* caption, const int(&steps)[4],
                       void (DevPanel::*step)(int), engine::Handle<engine::Text>& value) {
        engine::Object& row = b.element(window, name, {kPad, y}, {inner, kRow});
        b.text(row, "Caption", caption, {0, 0}, {150, kRow}, 28, kDimText);
        // 680 - 150 - 400 - 30 leaves 100 for the value. The five gaps of 6 precede the four
        // buttons and the value, so the last button ends at 680, flush with the row.
        const float buttonWidth = 100, valueWidth = inner - 150 - 4 * buttonWidth - 5 * 6;
        float x = 150 + 6;
        for (int i = 0; i < 4; ++i) {
            // The callback captures the step by value, because the loop and the stepper's locals
            // are gone by the time the button is pressed.
            int by = steps[i];
            b.button(row, signedText(by), signedText(by), {x, 0}, {buttonWidth, kRow}, kButtonColor,
                     [self, step, by] {
                         if (self) (self.get()->*step)(by);
                     });
            x += buttonWidth + 6;
            // The value goes after the second button, so a step table has to list its two negative
            // steps first to have them on the left.
            if (i == 1) {
                value = &b.text(row, "Value", "", {x, 0}, {valueWidth, kRow}, 34, kTextColor,
                                engine::TextAnchor::MiddleCenter);
                x += valueWidth + 6;
            }
        }
        y += kRow + kGap;
    };
    stepper("Level", "Level", kLevelSteps, &DevPanel::StepLevel, m_levelText);
    stepper("Money", "Diamonds", kMoneySteps, &DevPanel::StepMoney, m_moneyText);

    b.button(window, "Enter", "Enter level", {kPad, y}, {half, kRow}, kEnterColor,
             act(&DevPanel::EnterLevel));
    engine::Text* wipeLabel = nullptr;
    b.button(window, "Wipe", "Wipe data", {kPad + half + kGap, y}, {half, kRow}, kWipeColor,
             act(&DevPanel::WipeData), &wipeLabel);
    // button() hands its label out as a plain pointer; the handle keeps it for WipeData() and
    // disarmWipe(), which change its caption.
    m_wipeLabel = wipeLabel;
    y += kRow + kGap;

    m_statusText = &b.text(window, "Status", m_status, {kPad, y}, {inner, 70}, 24, kTextColor);
    y += 70;
    m_frameText = &b.text(window, "Frames", "", {kPad, y}, {inner, 40}, 26, kAccent);
    y += 40;
    b.text(window, "ScreensCaption", "Screens", {kPad, y}, {inner, 44}, 28, kDimText);
    y += 44;
    engine::Object& list = b.element(window, "Screens", {kPad, y}, {inner, screenRows * (kRow + kGap)});
    if (names.empty()) b.text(list, "None", "none registered", {0, 0}, {inner, kRow}, 26, kDimText);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name = names[i];
        // Even indexes go left, odd ones right: index 3 is column 1, row 1, placed at {346, 88}.
        Vec2 at{(i % 2) * (half + kGap), static_cast<float>(i / 2) * (kRow + kGap)};
        b.button(list, name, name, at, {half, kRow}, kButtonColor, [self, name] {
            if (self) self->OpenScreen(name);
        });
    }
    // The last row needs no gap below it, so one kGap is taken back before the bottom padding: 3
    // rows add 3 * 88 - 12 + 20 = 272.
    y += screenRows * (kRow + kGap) - kGap + kPad;
    placement.setSizeDelta({kWidth, y});
    return true;
}

} // namespace game
