#pragma once
// A file system in memory that knows what a power cut would take away. Each file keeps its durable
// contents (as of its last fsync) beside its current ones, and the folder entries (created, renamed,
// removed names) are durable only after the folder is fsynced. `cutAfter(n)` lets n more changing
// calls through and fails the rest, as if the power went then; `powerCut(mode)` decides what the disk
// kept of everything not yet durable and turns the power back on, so the test can reload.

#include "engine/io/file_system.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test {

// What became of unsynced file contents at the cut.
enum class LostData { Dropped, Kept, Torn };
// What became of folder entries changed since the folder's last fsync.
enum class LostEntries { Undone, Kept };

struct PowerCutMode {
    LostData data = LostData::Dropped;
    LostEntries entries = LostEntries::Undone;
};
std::string describe(PowerCutMode mode);
// Every combination, for tables of cases.
std::vector<PowerCutMode> allPowerCutModes();

class PowerCutFileSystem final : public engine::FileSystem {
public:
    PowerCutFileSystem();

    // Stores a file as if it had been written and synced long ago.
    void putDurable(const std::string& path, const std::string& contents);
    // After `changes` more changing calls (open, write, fsync, close, rename, folder fsync, remove),
    // every further one fails until powerCut(). A negative value never cuts.
    void cutAfter(int changes) { m_budget = changes; }
    int changes() const { return m_changes; }
    void powerCut(PowerCutMode mode);

    engine::IoStatus readFile(const std::string& path, std::string& contents) override;
    engine::IoStatus openForWrite(const std::string& path,
                                  std::unique_ptr<engine::WritableFile>& file) override;
    engine::IoStatus openForAppend(const std::string& path,
                                   std::unique_ptr<engine::WritableFile>& file) override;
    engine::IoStatus rename(const std::string& from, const std::string& to) override;
    engine::IoStatus syncDirectory(const std::string& path) override;
    engine::IoStatus remove(const std::string& path) override;
    engine::IoStatus makeDirectories(const std::string& path) override;
    engine::IoStatus list(const std::string& path, std::vector<std::string>& names) override;
    bool exists(const std::string& path) override;
    bool isFile(const std::string& path) override;

    struct Inode {
        std::string current;
        std::string durable;
    };
    // Counts one changing call; false (the power is off) when the budget is spent.
    bool powered(engine::IoStatus& status);

private:
    engine::IoStatus open(const std::string& path, std::unique_ptr<engine::WritableFile>& file, bool append);

    std::map<std::string, std::shared_ptr<Inode>> m_entries;        // path -> file, as seen now
    std::map<std::string, std::shared_ptr<Inode>> m_durableEntries; // as a reboot would find them
    std::set<std::string> m_folders;
    int m_budget = -1;
    int m_changes = 0;
};

} // namespace test
