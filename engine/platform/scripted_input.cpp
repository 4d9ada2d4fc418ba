#include "engine/platform/scripted_input.h"

#include "engine/core/log.h"
#include "engine/core/stop_request.h"
#include "engine/io/file_system.h"
#include "engine/io/json_value.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::optional<PointerEvent::Type> typeFromName(const std::string& name) {
    if (name == "down") return PointerEvent::Type::Down;
    if (name == "move") return PointerEvent::Type::Move;
    if (name == "up") return PointerEvent::Type::Up;
    return std::nullopt;
}

const char* nameOf(PointerEvent::Type type) {
    switch (type) {
    case PointerEvent::Type::Down:
        return "down";
    case PointerEvent::Type::Up:
        return "up";
    case PointerEvent::Type::Move:
        break;
    }
    return "move";
}

} // namespace

ScriptedInput::ScriptedInput(std::vector<PointerEvent> events, std::optional<std::uint32_t> seed)
    : m_events(std::move(events)), m_seed(seed) {
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const PointerEvent& a, const PointerEvent& b) { return a.time < b.time; });
}

std::optional<ScriptedInput> ScriptedInput::parse(std::string_view text, const std::string& source) {
    // The engine's parser: size and nesting capped, UTF-8 checked, a key twice noted, each with an error
    // line; the events are read one at a time, so memory is that of the events, not of a JSON tree.
    std::vector<PointerEvent> events;
    std::optional<std::uint32_t> seed;
    auto readEvent = [&](const Json& e, std::size_t i) {
        auto fail = [&](const char* what) {
            log::errorf("input file ", source, ": event ", i, ": ", what);
            return false;
        };
        if (!e.is_object()) return fail("not an object");
        if (i == 0 && e.size() == 1 && e.contains("seed")) {
            std::int64_t value = 0;
            std::string error;
            if (!decodeJson(e["seed"], value, error) || value < 0 || value > 4294967295LL)
                return fail("\"seed\" must be a whole number 0 .. 4294967295");
            seed = static_cast<std::uint32_t>(value);
            return true;
        }
        double t = 0;
        float x = 0, y = 0;
        std::string error;
        if (!e.contains("t") || !decodeJson(e["t"], t, error) || t < 0)
            return fail("\"t\" must be a number of seconds, 0 or more");
        if (!e.contains("type") || !e["type"].is_string()) return fail("\"type\" must be down, move or up");
        auto type = typeFromName(e["type"].get<std::string>());
        if (!type) return fail("\"type\" must be down, move or up");
        // Pixels are floats: a number beyond float range would put the pointer at infinity.
        if (!e.contains("x") || !e.contains("y") || !decodeJson(e["x"], x, error) ||
            !decodeJson(e["y"], y, error))
            return fail("\"x\" and \"y\" must be numbers in float range");
        events.push_back({t, *type, Vec2(x, y)});
        return true;
    };
    if (!forEachJsonArrayElement(text, "input file " + source, readEvent, {.maxBytes = kMaxInputFileBytes})) {
        if (!stopRequested()) log::errorf("input file ", source, ": not a JSON array of pointer events");
        return std::nullopt;
    }
    return ScriptedInput(std::move(events), seed);
}

std::optional<ScriptedInput> ScriptedInput::load(FileSystem& fs, const std::string& path) {
    std::string text;
    if (IoStatus status = fs.readFile(path, text); !status) {
        log::errorf("input file ", path, ": cannot be read (", status.reason(), ")");
        return std::nullopt;
    }
    return parse(text, path);
}

void ScriptedInput::applyDue(Pointer& pointer, double realTime) {
    while (m_next < m_events.size() && m_events[m_next].time <= realTime + 1e-9)
        pointer.apply(m_events[m_next++]);
}

std::string formatScriptedInput(const std::vector<PointerEvent>& events, std::optional<std::uint32_t> seed) {
    // Written event by event in the layout of nlohmann's dump(1), numbers in its form: a tree of a
    // long session would take several times the memory of its text. A seed comes first.
    auto number = [](double value) { return nlohmann::json(value).dump(); };
    std::string text = "[";
    text.reserve(events.size() * 64 + 32);
    bool first = true;
    if (seed) {
        text += "\n {\n  \"seed\": " + std::to_string(*seed) + "\n }";
        first = false;
    }
    for (const PointerEvent& e : events) {
        text += first ? "\n {\n  \"t\": " : ",\n {\n  \"t\": ";
        first = false;
        text += number(e.time);
        text += ",\n  \"type\": \"";
        text += nameOf(e.type);
        text += "\",\n  \"x\": ";
        text += number(e.position.x);
        text += ",\n  \"y\": ";
        text += number(e.position.y);
        text += "\n }";
    }
    text += first ? "]" : "\n]";
    return text;
}

} // namespace engine
