#pragma once
// A FileSystem decorator that makes a chosen call fail, the way disks fail: the N-th write with ENOSPC
// or EIO, a short write, a failing fsync, close, rename or folder fsync. Everything else goes through
// to the wrapped file system, so the callers' recovery can be checked against real files.

#include "engine/io/file_system.h"

#include <array>
#include <cerrno>
#include <string>
#include <vector>

namespace test {

enum class FaultKind {
    Read,
    Open,
    Write,
    ShortWrite,
    Sync,
    Close,
    Rename,
    SyncDirectory,
    Remove,
    MakeDirectories
};
inline constexpr int kFaultKinds = 10;
const char* faultName(FaultKind kind);

struct Fault {
    FaultKind kind = FaultKind::Write;
    int nth = 1;           // the first call of that kind to fail (ShortWrite counts writes)
    int error = EIO;       // errno worded in the failure (ENOSPC, EIO, ...)
    bool persists = false; // every later call of that kind fails too, until clear()
};

class FaultyFileSystem final : public engine::FileSystem {
public:
    explicit FaultyFileSystem(engine::FileSystem& inner) : m_inner(inner) {}

    void inject(Fault fault) { m_faults.push_back(fault); }
    // Removes every fault (the disk is healthy again); the call counts go on.
    void clear() { m_faults.clear(); }
    int calls(FaultKind kind) const { return m_calls[static_cast<int>(kind)]; }
    int injected() const { return m_injected; }

    engine::IoStatus readFile(const std::string& path, std::string& contents) override;
    engine::IoStatus openForWrite(const std::string& path,
                                  std::unique_ptr<engine::WritableFile>& file) override;
    engine::IoStatus openForAppend(const std::string& path,
                                   std::unique_ptr<engine::WritableFile>& file) override;
    engine::IoStatus rename(const std::string& from, const std::string& to) override;
    engine::IoStatus syncDirectory(const std::string& path) override;
    engine::IoStatus remove(const std::string& path) override;
    engine::IoStatus makeDirectories(const std::string& path) override;
    engine::IoStatus list(const std::string& path, std::vector<std::string>& names) override {
        return m_inner.list(path, names);
    }
    bool exists(const std::string& path) override { return m_inner.exists(path); }
    bool isFile(const std::string& path) override { return m_inner.isFile(path); }

    // Counts a call of `kind` and says whether it is due to fail (a failure status in `status`).
    bool due(FaultKind kind, const std::string& path, engine::IoStatus& status);

private:
    engine::IoStatus open(const std::string& path, std::unique_ptr<engine::WritableFile>& file, bool append);

    engine::FileSystem& m_inner;
    std::vector<Fault> m_faults;
    std::array<int, kFaultKinds> m_calls{};
    int m_injected = 0;
};

} // namespace test
