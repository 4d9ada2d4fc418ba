// Stored preferences in one JSON file, saved atomically; an unreadable file is kept, never overwritten.

#include "engine/io/preferences.h"

#include "engine/core/log.h"
#include "engine/core/stop_request.h"

#include <cmath>
#include <limits>

namespace engine {

Preferences::Preferences(FileSystem& fs, std::string dataFolder)
    : m_fs(fs), m_folder(std::move(dataFolder)), m_path(joinPath(m_folder, kFileName)), m_writer(fs, m_path) {
    // Ours hold a record of a few hundred bytes: with this room, no save while a level is played grows them.
    m_text.reserve(2048);
    m_lastSaved.reserve(2048);
    load();
}

void Preferences::load() {
    if (!m_fs.exists(m_path)) return;
    std::string text;
    if (IoStatus status = m_fs.readFile(m_path, text); !status) {
        // Saving now would replace a record we could not even look at.
        m_saveBlocked = true;
        log::errorf("stored preferences cannot be read (", status.reason(),
                    "); starting empty, and saving is off so the file stays as it is");
        return;
    }
    if (text.size() > kMaxFileBytes)
        return setAside("it is " + describeByteCount(text.size()) + ", more than the " +
                        describeByteCount(kMaxFileBytes) + " stored preferences may hold");
    std::optional<Json> json = parseJson(text, m_path, {.maxBytes = kMaxFileBytes});
    if (!json && stopRequested()) {
        // Cut short, not unusable: the file stays as it is and nothing replaces it.
        m_saveBlocked = true;
        log::errorf("stored preferences \"", m_path,
                    "\" not read: the program is asked to stop; saving is off");
        return;
    }
    if (!json) return setAside("it does not parse");
    if (!json->is_object()) return setAside("it is not a JSON object");

    std::map<std::string, Value, std::less<>> values;
    Json unsupported = Json::object(); // keys of a type or range we never store, with why
    std::string firstReason;
    for (const auto& [key, value] : json->items()) {
        std::string reason;
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // Written by us as int; anything wider was not.
            if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                           : value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                                 value.get<std::int64_t>() > std::numeric_limits<int>::max())
                reason = "an integer out of int range";
            else
                values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
        } else if (value.is_number_float()) {
            double v = value.get<double>();
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
                reason = "a number out of float range";
            else
                values.emplace(key, static_cast<float>(v));
        } else {
            reason = std::string("a ") + value.type_name();
        }
        if (reason.empty()) continue;
        if (firstReason.empty()) firstReason = "\"" + key + "\" holds " + reason;
        unsupported[key] = value;
    }
    m_values = std::move(values);
    if (!unsupported.empty()) keepUnsupportedAside(unsupported, firstReason);
}

void Preferences::keepUnsupportedAside(const Json& entries, const std::string& firstReason) {
    // One foreign key must not cost the player the rest: the others load, and the foreign ones are
    // written, as they were, to a file of their own before the next save leaves them out.
    std::string what = std::to_string(entries.size()) + (entries.size() == 1 ? " key" : " keys") +
                       " of a kind never stored (" + firstReason +
                       "; only strings, ints and floats are stored)";
    std::optional<std::string> text = writeJson(entries, m_path, JsonStyle::Pretty);
    std::string target = freeName(".unsupported-");
    IoStatus status = !text            ? IoStatus::failure("they cannot be written as JSON")
                      : target.empty() ? IoStatus::failure("no free name to keep them under")
                                       : writeFileAtomic(m_fs, target, *text + "\n");
    if (!status) {
        m_saveBlocked = true;
        log::errorf("stored preferences \"", m_path, "\": ", what, "; they cannot be kept aside (",
                    status.reason(), "), so saving is off and the file stays as it is; the other keys load");
        return;
    }
    m_unsupportedPath = target;
    log::errorf("stored preferences \"", m_path, "\": ", what, "; kept as \"", target,
                "\", and the other keys load");
}

std::string Preferences::freeName(const char* infix) const {
    constexpr int kMaxKept = 10000;
    for (int n = 1; n <= kMaxKept; ++n) {
        std::string candidate = m_path + infix + std::to_string(n);
        if (!m_fs.exists(candidate)) return candidate;
    }
    return {};
}

void Preferences::setAside(const std::string& reason) {
    std::string target = freeName(".corrupt-");
    IoStatus status =
        target.empty() ? IoStatus::failure("no free name to keep it under") : m_fs.rename(m_path, target);
    if (!status) {
        m_saveBlocked = true;
        log::errorf("stored preferences \"", m_path, "\" are unusable (", reason,
                    ") and cannot be kept aside (", status.reason(),
                    "); starting empty, and saving is off so the file stays as it is");
        return;
    }
    m_setAside = target;
    log::errorf("stored preferences \"", m_path, "\" are unusable (", reason, "); kept as \"", target,
                "\", starting empty");
    if (IoStatus synced = m_fs.syncDirectory(m_folder.empty() ? "." : m_folder); !synced)
        log::errorf("stored preferences: ", synced.reason());
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = m_values.find(key);
    if (it != m_values.end())
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    if (it != m_values.end())
        if (const auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    auto it = m_values.find(key);
    if (it != m_values.end())
        if (const auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

bool Preferences::storable(std::string_view key, std::string_view text, float number) const {
    if (!isValidUtf8(key) || !isValidUtf8(text)) {
        log::errorf("stored preferences: key or value of \"", key, "\" is not valid UTF-8; not stored");
        return false;
    }
    if (!std::isfinite(number)) {
        log::errorf("stored preferences: \"", key, "\" set to a NaN or infinite number; not stored");
        return false;
    }
    return true;
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    if (!storable(key, value)) return false;
    // A key set again (the record at every save) keeps its string, and so its room.
    if (auto it = m_values.find(key); it != m_values.end()) {
        if (auto* text = std::get_if<std::string>(&it->second)) {
            text->assign(value);
            return true;
        }
    }
    // Twice the room it needs: the record grows by a digit now and then, and a save must not allocate.
    std::string stored;
    stored.reserve(2 * value.size());
    stored.assign(value);
    m_values.insert_or_assign(std::string(key), Value{std::move(stored)});
    return true;
}

bool Preferences::setInt(std::string_view key, int value) {
    if (!storable(key)) return false;
    m_values.insert_or_assign(std::string(key), value);
    return true;
}

bool Preferences::setFloat(std::string_view key, float value) {
    if (!storable(key, {}, value)) return false;
    m_values.insert_or_assign(std::string(key), value);
    return true;
}

bool Preferences::hasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void Preferences::deleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
}

void Preferences::deleteAll() {
    m_values.clear();
}

void Preferences::writeText(std::string& out) const {
    // What writeJson writes for the same values, pretty, by hand: a save at the finish of every run must
    // not build a JSON tree. Floats (which the game does not store) go through the JSON library.
    if (m_values.empty()) {
        out.assign("{}\n");
        return;
    }
    out.assign("{");
    for (const auto& [key, value] : m_values) {
        if (out.size() > 1) out.push_back(',');
        out.append("\n  ");
        appendJsonString(out, key);
        out.append(": ");
        if (const auto* text = std::get_if<std::string>(&value))
            appendJsonString(out, *text);
        else if (const auto* number = std::get_if<int>(&value))
            appendJsonInt(out, *number);
        else
            out.append(Json(static_cast<double>(std::get<float>(value))).dump());
    }
    out.append("\n}\n");
}

bool Preferences::save() {
    if (m_saveBlocked)
        return saveFailed("\"" + m_path + "\" could not be read at start and is kept as it is");
    writeText(m_text);
    // The same bytes as the last save of this process, still in place: the durable state is already
    // what this save would make it, so the write (and its fsyncs) is left out.
    if (m_lastFailure.empty() && m_text == m_lastSaved && m_fs.fileSize(m_path) == m_lastSaved.size())
        return true;
    m_lastSaved.clear();
    if (!m_folder.empty())
        if (IoStatus made = m_fs.makeDirectories(m_folder); !made) return saveFailed(made.reason());
    if (IoStatus written = m_writer.write(m_text); !written) return saveFailed(written.reason());
    m_lastSaved.assign(m_text);
    if (!m_lastFailure.empty()) log::tracef("stored preferences saved again in \"", m_path, "\"");
    m_lastFailure.clear();
    return true;
}

bool Preferences::saveFailed(const std::string& reason) {
    if (reason != m_lastFailure) log::errorf("stored preferences not saved: ", reason);
    m_lastFailure = reason;
    return false;
}

} // namespace engine
