#pragma once
// Stored preferences: string, int and float values under string keys, kept in one JSON file
// ("prefs.json") in the data folder. Changes live in memory until save(), which replaces the file
// atomically and durably; a failed save says so and leaves the previous file in place. A file that
// does not parse is moved aside byte for byte ("prefs.json.corrupt-N") and the store starts empty; a key
// of a kind never stored (true, null, a list, a number out of range) is written to a file of its own
// ("prefs.json.unsupported-N") and the other keys load.

#include "engine/io/file_system.h"
#include "engine/io/json.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    static constexpr const char* kFileName = "prefs.json";
    // A larger file is kept aside unread: ours hold a record of a few hundred bytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    // Reads the file at once (a missing file is an empty store).
    Preferences(FileSystem& fs, std::string dataFolder);

    // The stored value, or `fallback` when the key is absent or holds another type.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;

    // Keys and strings must be valid UTF-8 and floats finite (else the file could not be written):
    // otherwise an error line, no change and false.
    bool setString(std::string_view key, std::string_view value);
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every value to the file; false with an error line when it could not be written, or when
    // the file found at start could neither be read nor moved aside (saving would destroy it). A failure
    // that repeats the one before is not logged again (a full disk would otherwise fill the log). When the
    // bytes are those of this process's last successful save and the file is still there at that size,
    // nothing is written: the durable state already is what the write would make it.
    bool save();

    const std::string& filePath() const { return m_path; }
    // Where an unreadable file found at start was moved, or empty.
    const std::string& setAsidePath() const { return m_setAside; }
    // Where keys of a kind never stored, found at start, were written, or empty.
    const std::string& unsupportedPath() const { return m_unsupportedPath; }

private:
    using Value = std::variant<std::string, int, float>;

    void load();
    bool storable(std::string_view key, std::string_view text = {}, float number = 0.0f) const;
    void setAside(const std::string& reason);
    void keepUnsupportedAside(const Json& entries, const std::string& firstReason);
    // The first "<path><infix>N" that does not exist, or empty.
    std::string freeName(const char* infix) const;
    bool saveFailed(const std::string& reason);
    // The file's text for the values now held, into `out`.
    void writeText(std::string& out) const;

    FileSystem& m_fs;
    std::string m_folder;
    std::string m_path;
    std::string m_setAside;
    std::string m_unsupportedPath;
    bool m_saveBlocked = false;
    std::string m_lastFailure; // of the previous save, empty when it succeeded
    std::map<std::string, Value, std::less<>> m_values;
    AtomicFileWriter m_writer;
    std::string m_text;      // the text of the save under way, kept for its room
    std::string m_lastSaved; // the text of the last save that reached the disk, empty when none did
};

} // namespace engine
