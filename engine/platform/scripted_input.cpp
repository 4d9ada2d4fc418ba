#include "engine/platform/scripted_input.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

bool finiteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

} // namespace

ScriptedInput::ScriptedInput(std::vector<PointerEvent> events) : m_events(std::move(events)) {
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const PointerEvent& a, const PointerEvent& b) { return a.time < b.time; });
}

std::optional<ScriptedInput> ScriptedInput::parse(std::string_view text, const std::string& source) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        log::errorf("input file ", source, ": not a JSON array of pointer events");
        return std::nullopt;
    }
    std::vector<PointerEvent> events;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        auto fail = [&](const char* what) {
            log::errorf("input file ", source, ": event ", i, ": ", what);
            return std::nullopt;
        };
        if (!e.is_object()) return fail("not an object");
        if (!e.contains("t") || !finiteNumber(e["t"]) || e["t"].get<double>() < 0)
            return fail("\"t\" must be a number of seconds, 0 or more");
        if (!e.contains("type") || !e["type"].is_string()) return fail("\"type\" must be down, move or up");
        auto type = typeFromName(e["type"].get<std::string>());
        if (!type) return fail("\"type\" must be down, move or up");
        if (!e.contains("x") || !e.contains("y") || !finiteNumber(e["x"]) || !finiteNumber(e["y"]))
            return fail("\"x\" and \"y\" must be numbers");
        events.push_back({e["t"].get<double>(), *type, Vec2(e["x"].get<float>(), e["y"].get<float>())});
    }
    return ScriptedInput(std::move(events));
}

std::optional<ScriptedInput> ScriptedInput::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::errorf("input file ", path, ": cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

void ScriptedInput::applyDue(Pointer& pointer, double realTime) {
    while (m_next < m_events.size() && m_events[m_next].time <= realTime + 1e-9)
        pointer.apply(m_events[m_next++]);
}

std::string formatScriptedInput(const std::vector<PointerEvent>& events) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const auto& e : events) {
        nlohmann::ordered_json item;
        item["t"] = e.time;
        item["type"] = nameOf(e.type);
        item["x"] = e.position.x;
        item["y"] = e.position.y;
        doc.push_back(std::move(item));
    }
    return doc.dump(1);
}

} // namespace engine
