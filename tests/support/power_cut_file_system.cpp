// The power-cut model: per-file durable and current contents, folder entries durable after a folder fsync.

#include "tests/support/power_cut_file_system.h"

namespace test {

// The enum values index the two tables, so the strings must stay in the order LostData and
// LostEntries declare. {Torn, Kept} reads "unsynced data torn, unsynced entries kept".
std::string describe(PowerCutMode mode) {
    static const char* data[] = {"unsynced data dropped", "unsynced data kept", "unsynced data torn"};
    static const char* entries[] = {"unsynced entries undone", "unsynced entries kept"};
    return std::string(data[static_cast<int>(mode.data)]) + ", " + entries[static_cast<int>(mode.entries)];
}

// Three data outcomes times two entry outcomes give six modes, with the entries varying fastest. A
// new enumerator has to be added to these lists by hand.
std::vector<PowerCutMode> allPowerCutModes() {
    std::vector<PowerCutMode> modes;
    for (LostData data : {LostData::Dropped, LostData::Kept, LostData::Torn})
        for (LostEntries entries : {LostEntries::Undone, LostEntries::Kept})
            modes.push_back({data, entries});
    return modes;
}

// open() refuses a path whose parent is not in m_folders, so the two roots are there from the
// start.
PowerCutFileSystem::PowerCutFileSystem() {
    m_folders.insert(".");
    m_folders.insert("/");
}

// Both maps share one inode, so a later write shows under the durable name too, while its
// `durable` text waits for a sync. No budget is spent.
void PowerCutFileSystem::putDurable(const std::string& path, const std::string& contents) {
    auto inode = std::make_shared<Inode>(Inode{contents, contents});
    m_entries[path] = inode;
    m_durableEntries[path] = inode;
    makeDirectories(engine::parentDirectory(path));
}

// With a budget of 2, two calls pass and the third fails, as does each later one, because the
// budget stays at 0. Refused calls are not counted in m_changes. The status is written only on
// refusal, so callers start it as success.
bool PowerCutFileSystem::powered(engine::IoStatus& status) {
    if (m_budget == 0) {
        status = engine::IoStatus::failure("the power is off");
        return false;
    }
    if (m_budget > 0) --m_budget;
    ++m_changes;
    return true;
}

// The entries are settled first, because the contents are then settled only for files that still
// have a name. Afterwards both maps agree and each named file has equal current and durable
// contents.
void PowerCutFileSystem::powerCut(PowerCutMode mode) {
    if (mode.entries == LostEntries::Kept)
        m_durableEntries = m_entries;
    else
        m_entries = m_durableEntries;
    // Files no entry names any more are gone; the rest keep what the disk held of them.
    std::set<Inode*> seen;
    for (auto& [path, inode] : m_entries) {
        // One inode can have two durable names: a move between folders followed by a sync of only
        // the destination leaves the old name in place.
        if (!seen.insert(inode.get()).second) continue;
        switch (mode.data) {
        case LostData::Dropped:
            inode->current = inode->durable;
            break;
        case LostData::Kept:
            inode->durable = inode->current;
            break;
        case LostData::Torn:
            // The half is taken of the whole current contents, not of the unsynced tail: durable
            // "abcd" with current "abcdef" leaves "abc". Fully synced files are not torn.
            if (inode->current != inode->durable)
                inode->current = inode->current.substr(0, inode->current.size() / 2);
            inode->durable = inode->current;
            break;
        }
    }
    m_budget = -1;
}

namespace {

// An open handle. It holds the inode rather than the path, so it keeps writing to the same file
// after a rename or removal. The file system must outlive it.
class ModelFile final : public engine::WritableFile {
public:
    ModelFile(PowerCutFileSystem& fs, std::shared_ptr<PowerCutFileSystem::Inode> inode)
        : m_fs(fs), m_inode(std::move(inode)) {}

    engine::IoStatus write(std::string_view bytes, std::size_t& written) override {
        written = 0;
        engine::IoStatus status = engine::IoStatus::success();
        if (!m_open) return engine::IoStatus::failure("write to a closed file");
        if (!m_fs.powered(status)) return status;
        m_inode->current.append(bytes);
        written = bytes.size();
        return status;
    }
    engine::IoStatus sync() override {
        engine::IoStatus status = engine::IoStatus::success();
        if (!m_open) return engine::IoStatus::failure("fsync of a closed file");
        if (!m_fs.powered(status)) return status;
        // Makes the contents durable but not the name: a newly created file still needs
        // syncDirectory() on its folder to survive LostEntries::Undone.
        m_inode->durable = m_inode->current;
        return status;
    }
    engine::IoStatus close() override {
        engine::IoStatus status = engine::IoStatus::success();
        if (!m_open) return status;
        // The handle counts as closed even when the power is off, and closing it again succeeds
        // without spending budget.
        m_open = false;
        m_fs.powered(status);
        return status;
    }

private:
    PowerCutFileSystem& m_fs;
    std::shared_ptr<PowerCutFileSystem::Inode> m_inode;
    bool m_open = true;
};

engine::IoStatus missing(const std::string& path) {
    return engine::IoStatus::failure("no file \"" + path + "\"");
}

} // namespace

engine::IoStatus PowerCutFileSystem::readFile(const std::string& path, std::string& contents) {
    auto it = m_entries.find(path);
    if (it == m_entries.end()) return missing(path);
    contents = it->second->current;
    return engine::IoStatus::success();
}

engine::IoStatus PowerCutFileSystem::openForWrite(const std::string& path,
                                                  std::unique_ptr<engine::WritableFile>& file) {
    return open(path, file, false);
}

engine::IoStatus PowerCutFileSystem::openForAppend(const std::string& path,
                                                   std::unique_ptr<engine::WritableFile>& file) {
    return open(path, file, true);
}

engine::IoStatus PowerCutFileSystem::open(const std::string& path,
                                          std::unique_ptr<engine::WritableFile>& file, bool append) {
    engine::IoStatus status = engine::IoStatus::success();
    if (!powered(status)) return status;
    if (!m_folders.count(engine::parentDirectory(path)))
        return engine::IoStatus::failure("no folder for \"" + path + "\"");
    // A new name gets a null slot here, filled below through the reference. An existing file keeps
    // its inode, so its old durable contents can still come back after a cut.
    std::shared_ptr<Inode>& inode = m_entries[path];
    if (inode && !append)
        inode->current.clear(); // truncation is a data change like any other: durable at the next fsync
    else if (!inode)
        inode = std::make_shared<Inode>();
    file = std::make_unique<ModelFile>(*this, inode);
    return status;
}

engine::IoStatus PowerCutFileSystem::rename(const std::string& from, const std::string& to) {
    engine::IoStatus status = engine::IoStatus::success();
    if (!powered(status)) return status;
    auto it = m_entries.find(from);
    if (it == m_entries.end()) return missing(from);
    // The pointer is copied out before the erase destroys the map node. Whatever `to` named before
    // is replaced, while the durable map keeps the old names until syncDirectory().
    std::shared_ptr<Inode> inode = it->second;
    m_entries.erase(it);
    m_entries[to] = std::move(inode);
    return status;
}

engine::IoStatus PowerCutFileSystem::syncDirectory(const std::string& path) {
    engine::IoStatus status = engine::IoStatus::success();
    if (!powered(status)) return status;
    if (!m_folders.count(path)) return engine::IoStatus::failure("no folder \"" + path + "\"");
    auto inFolder = [&path](const std::string& entry) { return engine::parentDirectory(entry) == path; };
    // Erasing the folder's durable names before copying the current ones makes removals and
    // renames durable as well as creations. Only direct children are touched, not files in
    // subfolders.
    std::erase_if(m_durableEntries, [&](const auto& entry) { return inFolder(entry.first); });
    for (const auto& [name, inode] : m_entries)
        if (inFolder(name)) m_durableEntries[name] = inode;
    return status;
}

engine::IoStatus PowerCutFileSystem::remove(const std::string& path) {
    engine::IoStatus status = engine::IoStatus::success();
    if (!powered(status)) return status;
    // Only the current name goes; the durable one stays until the folder is synced, so an Undone
    // cut brings the file back.
    if (m_entries.erase(path) == 0) return missing(path);
    return status;
}

engine::IoStatus PowerCutFileSystem::makeDirectories(const std::string& path) {
    // Folders are durable at once: the saves under test write into a folder that exists before they begin.
    std::string folder = path;
    // Climbs towards the root and stops at the first folder already known.
    while (!folder.empty() && m_folders.insert(folder).second)
        folder = engine::parentDirectory(folder);
    return engine::IoStatus::success();
}

engine::IoStatus PowerCutFileSystem::list(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    for (const auto& entry : m_entries)
        if (engine::parentDirectory(entry.first) == path)
            names.push_back(entry.first.substr(engine::joinPath(path, "").size()));
    return engine::IoStatus::success();
}

bool PowerCutFileSystem::exists(const std::string& path) {
    return m_entries.count(path) > 0 || m_folders.count(path) > 0;
}

bool PowerCutFileSystem::isFile(const std::string& path) {
    return m_entries.count(path) > 0;
}

} // namespace test
