// Injected disk failures for tests: each call of a kind is counted and fails when a fault is due.

#include "tests/support/fault_file_system.h"

#include <cstring>

namespace test {

// The table is indexed by the enum value, so its order must match FaultKind. A new kind needs a
// name here and a higher kFaultKinds, which also sizes the call counters.
const char* faultName(FaultKind kind) {
    static constexpr std::array<const char*, kFaultKinds> names = {
        "read",  "open",   "write",        "short write", "fsync",
        "close", "rename", "folder fsync", "remove",      "make folders"};
    return names[static_cast<int>(kind)];
}

// Counts start at 1 and run per kind over all paths. With nth = 3, call 3 fails; with `persists`,
// calls 4, 5 and on fail too. Since clear() keeps the counts, a fault injected after five writes
// needs nth = 6 to hit the next one. `status` is left alone when nothing is due.
bool FaultyFileSystem::due(FaultKind kind, const std::string& path, engine::IoStatus& status) {
    int call = ++m_calls[static_cast<int>(kind)];
    for (const Fault& fault : m_faults) {
        if (fault.kind != kind) continue;
        if (call == fault.nth || (fault.persists && call > fault.nth)) {
            // The first matching fault ends the search, so a call that several faults match is
            // counted as injected once.
            ++m_injected;
            status = engine::IoStatus::failure(std::string("injected ") + faultName(kind) + " of \"" + path +
                                               "\": " + std::strerror(fault.error));
            return true;
        }
    }
    return false;
}

namespace {

// Wraps one open file but counts through the shared file system, so the N-th write may fall in any
// file. It keeps a reference to that file system and must not outlive it.
class FaultyFile final : public engine::WritableFile {
public:
    FaultyFile(FaultyFileSystem& fs, std::unique_ptr<engine::WritableFile> inner, std::string path)
        : m_fs(fs), m_inner(std::move(inner)), m_path(std::move(path)) {}

    engine::IoStatus write(std::string_view bytes, std::size_t& written) override {
        // Cleared before the fault check, so a failed write reports no bytes taken.
        written = 0;
        engine::IoStatus status = engine::IoStatus::success();
        // A write failed here returns before the ShortWrite count goes up, so that kind counts
        // only the writes that get this far. A short write passes on half the bytes, rounded up: 5
        // become 3, and 1 stays 1.
        if (m_fs.due(FaultKind::Write, m_path, status)) return status;
        // A short write is no failure: the caller must notice and write the rest.
        if (m_fs.due(FaultKind::ShortWrite, m_path, status)) bytes = bytes.substr(0, (bytes.size() + 1) / 2);
        // Returns the inner file's own result, so the failure text a short write put in `status`
        // is dropped.
        return m_inner->write(bytes, written);
    }
    engine::IoStatus sync() override {
        engine::IoStatus status = engine::IoStatus::success();
        // An injected failure skips the real sync, but the bytes written earlier have already
        // reached the inner file.
        if (m_fs.due(FaultKind::Sync, m_path, status)) return status;
        return m_inner->sync();
    }
    engine::IoStatus close() override {
        // The descriptor is released even when close reports an error, as POSIX does.
        engine::IoStatus closed = m_inner->close();
        engine::IoStatus status = engine::IoStatus::success();
        // An injected failure takes the place of whatever the inner close reported.
        if (m_fs.due(FaultKind::Close, m_path, status)) return status;
        return closed;
    }

private:
    FaultyFileSystem& m_fs;
    std::unique_ptr<engine::WritableFile> m_inner;
    std::string m_path;
};

} // namespace

engine::IoStatus FaultyFileSystem::readFile(const std::string& path, std::string& contents) {
    engine::IoStatus status = engine::IoStatus::success();
    if (due(FaultKind::Read, path, status)) return status;
    return m_inner.readFile(path, contents);
}

engine::IoStatus FaultyFileSystem::openForWrite(const std::string& path,
                                                std::unique_ptr<engine::WritableFile>& file) {
    return open(path, file, false);
}

engine::IoStatus FaultyFileSystem::openForAppend(const std::string& path,
                                                 std::unique_ptr<engine::WritableFile>& file) {
    return open(path, file, true);
}

// Both ways of opening share the one Open count. The inner file goes into a local first, so `file`
// is changed only on success.
engine::IoStatus FaultyFileSystem::open(const std::string& path, std::unique_ptr<engine::WritableFile>& file,
                                        bool append) {
    engine::IoStatus status = engine::IoStatus::success();
    if (due(FaultKind::Open, path, status)) return status;
    std::unique_ptr<engine::WritableFile> inner;
    status = append ? m_inner.openForAppend(path, inner) : m_inner.openForWrite(path, inner);
    if (!status) return status;
    file = std::make_unique<FaultyFile>(*this, std::move(inner), path);
    return status;
}

engine::IoStatus FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    engine::IoStatus status = engine::IoStatus::success();
    // The fault strikes before the inner call, so both paths stay as they were; the message names
    // only the source.
    if (due(FaultKind::Rename, from, status)) return status;
    return m_inner.rename(from, to);
}

engine::IoStatus FaultyFileSystem::syncDirectory(const std::string& path) {
    engine::IoStatus status = engine::IoStatus::success();
    if (due(FaultKind::SyncDirectory, path, status)) return status;
    return m_inner.syncDirectory(path);
}

engine::IoStatus FaultyFileSystem::remove(const std::string& path) {
    engine::IoStatus status = engine::IoStatus::success();
    if (due(FaultKind::Remove, path, status)) return status;
    return m_inner.remove(path);
}

engine::IoStatus FaultyFileSystem::makeDirectories(const std::string& path) {
    engine::IoStatus status = engine::IoStatus::success();
    if (due(FaultKind::MakeDirectories, path, status)) return status;
    return m_inner.makeDirectories(path);
}

} // namespace test
