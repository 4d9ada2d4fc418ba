/*
 * Gives the io tests a real directory to work in and a file system whose failures can be chosen.
 * Calls on the file system go to the POSIX one unless the step they stand for is the chosen one.
 * Files opened for writing are wrapped, and the wrapper takes its own copy of the step at the
 * moment of opening. A step set later therefore changes the file system's own calls but not a file
 * that is already open.
 */
#pragma once
// Shared by the io tests: a temporary folder removed afterwards, and a file system that fails on cue.

#include "engine/io/file_system.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

class TempFolder {
public:
    // mkdtemp replaces the X's in the buffer it is given, so the pattern must be a writable
    // string. If it fails, m_path stays empty and the destructor removes nothing.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "frogrun-io-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        // The overload with an error code does not report a failed removal by throwing, which
        // inside a destructor would end the program.
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would share the path, and whichever object died first would delete the folder under
    // the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& contents) const {
        // The name may contain folders, as in "a/b.json"; a stream does not create them, so they
        // are made first.
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << contents;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream out;
        // A missing file and an empty one both give an empty string here; exists() tells them
        // apart.
        out << in.rdbuf();
        return out.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

private:
    std::string m_path;
};

// The real file system, except that the chosen step fails (or writes dribble out a byte at a time).
class FailingFileSystem final : public engine::FileSystem {
public:
    // ShortWrites and NoProgress are not errors: write still reports success or the real status,
    // and only the count shows that bytes remain.
    enum class Step { None, Open, Write, ShortWrites, NoProgress, Sync, Close, Rename, SyncDirectory, Read };
    explicit FailingFileSystem(Step failing = Step::None) : m_failing(failing) {}
    void setFailing(Step step) { m_failing = step; }

    engine::IoStatus readFile(const std::string& path, std::string& contents) override {
        if (m_failing == Step::Read) return injected("read");
        return m_real.readFile(path, contents);
    }
    engine::IoStatus openForWrite(const std::string& path,
                                  std::unique_ptr<engine::WritableFile>& file) override {
        if (m_failing == Step::Open) return injected("open");
        std::unique_ptr<engine::WritableFile> real;
        if (engine::IoStatus status = m_real.openForWrite(path, real); !status) return status;
        file = std::make_unique<File>(std::move(real), m_failing);
        return engine::IoStatus::success();
    }
    engine::IoStatus openForAppend(const std::string& path,
                                   std::unique_ptr<engine::WritableFile>& file) override {
        // Append hands out the real file unwrapped, so no chosen step affects it, Open included.
        return m_real.openForAppend(path, file);
    }
    engine::IoStatus rename(const std::string& from, const std::string& to) override {
        if (m_failing == Step::Rename) return injected("rename");
        return m_real.rename(from, to);
    }
    engine::IoStatus syncDirectory(const std::string& path) override {
        if (m_failing == Step::SyncDirectory) return injected("folder fsync");
        return m_real.syncDirectory(path);
    }
    engine::IoStatus remove(const std::string& path) override { return m_real.remove(path); }
    engine::IoStatus makeDirectories(const std::string& path) override {
        return m_real.makeDirectories(path);
    }
    engine::IoStatus list(const std::string& path, std::vector<std::string>& names) override {
        return m_real.list(path, names);
    }
    bool exists(const std::string& path) override { return m_real.exists(path); }
    bool isFile(const std::string& path) override { return m_real.isFile(path); }

private:
    static engine::IoStatus injected(const char* step) {
        return engine::IoStatus::failure(std::string("injected ") + step + " failure");
    }

    class File final : public engine::WritableFile {
    public:
        File(std::unique_ptr<engine::WritableFile> real, Step failing)
            : m_real(std::move(real)), m_failing(failing) {}
        engine::IoStatus write(std::string_view bytes, std::size_t& written) override {
            // Cleared first, so that a failed write and one without progress both report 0 bytes.
            written = 0;
            if (m_failing == Step::Write) return injected("write");
            if (m_failing == Step::NoProgress) return engine::IoStatus::success();
            // At most one byte goes through per call, so a caller with 5 bytes has to loop at
            // least five times. An empty view stays empty.
            if (m_failing == Step::ShortWrites) bytes = bytes.substr(0, 1);
            return m_real->write(bytes, written);
        }
        engine::IoStatus sync() override {
            if (m_failing == Step::Sync) return injected("fsync");
            return m_real->sync();
        }
        engine::IoStatus close() override {
            // The real file is closed before the failure is reported, so an injected failure does
            // not leave it open.
            engine::IoStatus status = m_real->close();
            if (m_failing == Step::Close) return injected("close");
            return status;
        }

    private:
        std::unique_ptr<engine::WritableFile> m_real;
        Step m_failing;
    };

    engine::PosixFileSystem m_real;
    Step m_failing;
};

} // namespace test
