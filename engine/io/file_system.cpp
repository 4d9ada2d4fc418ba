// POSIX files behind the FileSystem interface, and the atomic, durable whole-file replacement.

#include "engine/io/file_system.h"

#include "engine/core/log.h"
#include "engine/core/stop_request.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// In a browser page the folder's files live in memory until the page writes them back to IndexedDB: a
// folder sync is the moment to do it (app/web/frogrun_pre.js). Elsewhere (node) nothing is asked.
// clang-format off
EM_JS(void, frogPersistFolder, (const char* path), {
    if (typeof Module !== "undefined" && Module["frogPersist"]) Module["frogPersist"](UTF8ToString(path));
});
// clang-format on
#endif

IoStatus failure(std::string_view what, const std::string& path, int error) {
    std::string reason(what);
    reason.append(" \"").append(path).append("\": ").append(std::strerror(error));
    return IoStatus::failure(std::move(reason));
}

class PosixWritableFile final : public WritableFile {
public:
    PosixWritableFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~PosixWritableFile() override {
        if (m_fd >= 0) ::close(m_fd);
    }
    // Takes another open descriptor; the path keeps its room when the new one fits.
    void reopen(int fd, const std::string& path) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
        m_path.assign(path);
    }

    IoStatus write(std::string_view bytes, std::size_t& written) override {
        written = 0;
        if (m_fd < 0) return IoStatus::failure("write to closed file \"" + m_path + "\"");
        ssize_t n;
        do {
            n = ::write(m_fd, bytes.data(), bytes.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) return failure("cannot write", m_path, errno);
        written = static_cast<std::size_t>(n);
        return IoStatus::success();
    }

    IoStatus sync() override {
        if (m_fd < 0) return IoStatus::failure("sync of closed file \"" + m_path + "\"");
        if (::fsync(m_fd) != 0) return failure("cannot fsync", m_path, errno);
        return IoStatus::success();
    }

    IoStatus close() override {
        if (m_fd < 0) return IoStatus::success();
        int fd = m_fd;
        m_fd = -1; // close() releases the descriptor even when it reports an error: never retry it
        if (::close(fd) != 0) return failure("cannot close", m_path, errno);
        return IoStatus::success();
    }

private:
    int m_fd;
    std::string m_path;
};

} // namespace

namespace {

// No file the game reads comes near this; a larger one would only fill the memory.
constexpr off_t kMostBytes = off_t(1) << 30;

IoStatus tooLarge(const std::string& path, off_t size) {
    return IoStatus::failure("cannot read \"" + path + "\": " + std::to_string(size) +
                             " bytes, more than the 1 GiB any file of the game may hold");
}

// Opens `path` for reading and finds its size (0 when it is no regular file: a pipe is read to its end).
IoStatus openForRead(const std::string& path, int& fd, std::size_t& size) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open", path, errno);
    struct stat info {};
    size = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (info.st_size > kMostBytes) {
            ::close(fd);
            return tooLarge(path, info.st_size);
        }
        size = static_cast<std::size_t>(info.st_size);
    }
    return IoStatus::success();
}

// The rest of an open file straight into `data` (a string or a byte vector), sized to the file first so
// nothing is copied twice; a file that grew meanwhile is read on to its end.
template <class Bytes>
IoStatus readOpenFile(int fd, const std::string& path, std::size_t size, Bytes& contents) {
    // A large file is read in slices, so a stop request (Ctrl-C) ends the reading at once. It is looked at
    // after each slice and after a small file (under 64 KiB), as a reader that parses the text in one go
    // would not see it; a middling file is left to its reader (a JSON text stops in the parser).
    constexpr std::size_t kSlice = std::size_t(64) << 20;
    constexpr std::size_t kSmall = std::size_t(64) << 10;
    Bytes data;
    data.resize(size);
    std::size_t filled = 0;
    for (;;) {
        if (filled > 0 && filled % kSlice < kSmall && stopRequested()) {
            ::close(fd);
            return IoStatus::failure("reading \"" + path + "\" stopped: the program is asked to stop");
        }
        ssize_t n;
        if (filled < data.size()) {
            n = ::read(fd, data.data() + filled, std::min(data.size() - filled, kSlice));
        } else {
            char more[16 * 1024]; // past the size found: the end, or what was added since
            n = ::read(fd, more, sizeof more);
            if (n > 0) {
                if (data.size() + std::size_t(n) > std::size_t(kMostBytes)) {
                    ::close(fd);
                    return tooLarge(path, off_t(data.size() + std::size_t(n)));
                }
                data.insert(data.end(), more, more + n);
                filled = data.size();
                continue;
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return failure("cannot read", path, error);
        }
        if (n == 0) break;
        filled += std::size_t(n);
    }
    ::close(fd);
    data.resize(filled); // a file that shrank meanwhile
    contents = std::move(data);
    return IoStatus::success();
}

template <class Bytes>
IoStatus readWholeFile(const std::string& path, Bytes& contents) {
    int fd = -1;
    std::size_t size = 0;
    if (IoStatus opened = openForRead(path, fd, size); !opened) return opened;
    return readOpenFile(fd, path, size, contents);
}

#ifndef __EMSCRIPTEN__
class MappedBytes final : public FileBytes {
public:
    MappedBytes(void* address, std::size_t size) : m_address(address), m_size(size) {
        setView(static_cast<const std::uint8_t*>(address), size);
    }
    ~MappedBytes() override { ::munmap(m_address, m_size); }

private:
    void* m_address;
    std::size_t m_size;
};
#endif

} // namespace

IoStatus PosixFileSystem::readFile(const std::string& path, std::string& contents) {
    return readWholeFile(path, contents);
}

IoStatus PosixFileSystem::readFileBytes(const std::string& path, std::vector<std::uint8_t>& contents) {
    return readWholeFile(path, contents);
}

IoStatus PosixFileSystem::mapFile(const std::string& path, std::shared_ptr<const FileBytes>& bytes) {
    int fd = -1;
    std::size_t size = 0;
    if (IoStatus opened = openForRead(path, fd, size); !opened) return opened;
#ifndef __EMSCRIPTEN__ // a browser's files are in memory already
    if (size >= kMapFrom) {
        void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (address != MAP_FAILED) {
            ::close(fd); // the mapping keeps the file
            bytes = std::make_shared<MappedBytes>(address, size);
            return IoStatus::success();
        }
    }
#endif
    std::vector<std::uint8_t> contents;
    if (IoStatus read = readOpenFile(fd, path, size, contents); !read) return read;
    bytes = FileBytes::held(std::move(contents));
    return IoStatus::success();
}

IoStatus PosixFileSystem::openForWrite(const std::string& path, std::unique_ptr<WritableFile>& file) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failure("cannot create", path, errno);
    if (auto* again = dynamic_cast<PosixWritableFile*>(file.get()))
        again->reopen(fd, path);
    else
        file = std::make_unique<PosixWritableFile>(fd, path);
    return IoStatus::success();
}

IoStatus PosixFileSystem::openForAppend(const std::string& path, std::unique_ptr<WritableFile>& file) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return failure("cannot open", path, errno);
    file = std::make_unique<PosixWritableFile>(fd, path);
    return IoStatus::success();
}

IoStatus PosixFileSystem::rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return failure("cannot rename to \"" + to + "\"", from, errno);
    return IoStatus::success();
}

IoStatus PosixFileSystem::syncDirectory(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open folder", path, errno);
    int result = ::fsync(fd);
    int error = errno;
    ::close(fd);
    if (result != 0) return failure("cannot fsync folder", path, error);
#ifdef __EMSCRIPTEN__
    frogPersistFolder(path.c_str());
#endif
    return IoStatus::success();
}

IoStatus PosixFileSystem::remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return failure("cannot remove", path, errno);
    return IoStatus::success();
}

IoStatus PosixFileSystem::makeDirectories(const std::string& path) {
    if (path.empty()) return IoStatus::success();
    struct stat there {};
    if (::stat(path.c_str(), &there) == 0 && S_ISDIR(there.st_mode))
        return IoStatus::success(); // the usual case: nothing to make
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        std::string prefix = path.substr(0, pos);
        if (prefix.empty() || prefix == ".") continue;
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return failure("cannot create folder", prefix, errno);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return IoStatus::failure("cannot create folder \"" + path + "\": a file of that name is in the way");
    return IoStatus::success();
}

IoStatus PosixFileSystem::list(const std::string& path, std::vector<std::string>& names) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return failure("cannot list folder", path, errno);
    std::vector<std::string> found;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") found.push_back(std::move(name));
    }
    int error = errno;
    ::closedir(dir);
    if (error != 0) return failure("cannot list folder", path, error);
    std::sort(found.begin(), found.end());
    names = std::move(found);
    return IoStatus::success();
}

bool PosixFileSystem::exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

IoStatus FileSystem::readFileBytes(const std::string& path, std::vector<std::uint8_t>& contents) {
    std::string text;
    if (IoStatus read = readFile(path, text); !read) return read;
    contents.assign(text.begin(), text.end());
    return IoStatus::success();
}

IoStatus FileSystem::mapFile(const std::string& path, std::shared_ptr<const FileBytes>& bytes) {
    std::vector<std::uint8_t> contents;
    if (IoStatus read = readFileBytes(path, contents); !read) return read;
    bytes = FileBytes::held(std::move(contents));
    return IoStatus::success();
}

std::optional<std::uint64_t> FileSystem::fileSize(const std::string& path) {
    std::string contents;
    if (!readFile(path, contents)) return std::nullopt;
    return contents.size();
}

std::optional<std::uint64_t> PosixFileSystem::fileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return std::uint64_t(info.st_size);
}

std::string rotatedName(const std::string& path, int index) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + "." + std::to_string(index);
    return path.substr(0, dot) + "." + std::to_string(index) + path.substr(dot);
}

IoStatus rotateFiles(FileSystem& fs, const std::string& path, int keep) {
    if (keep < 1) return fs.remove(path);
    if (fs.exists(rotatedName(path, keep)))
        if (IoStatus removed = fs.remove(rotatedName(path, keep)); !removed) return removed;
    for (int i = keep - 1; i >= 1; --i)
        if (fs.exists(rotatedName(path, i)))
            if (IoStatus moved = fs.rename(rotatedName(path, i), rotatedName(path, i + 1)); !moved)
                return moved;
    return fs.rename(path, rotatedName(path, 1));
}

bool PosixFileSystem::isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::vector<std::uint8_t>> readBytes(FileSystem& fs, const std::string& path,
                                                   std::string_view what) {
    std::vector<std::uint8_t> contents;
    if (IoStatus status = fs.readFileBytes(path, contents); !status) {
        log::errorf("cannot open ", what, " ", path, " (", status.reason(), ")");
        return std::nullopt;
    }
    return contents;
}

std::string parentDirectory(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path.append(name);
    return path;
}

IoStatus writeAll(WritableFile& file, std::string_view contents, const std::string& path) {
    while (!contents.empty()) {
        std::size_t written = 0;
        if (IoStatus status = file.write(contents, written); !status) return status;
        // A write that makes no progress would loop for ever (a full disk can look like this).
        if (written == 0) return IoStatus::failure("cannot write \"" + path + "\": no progress (disk full?)");
        contents.remove_prefix(std::min(written, contents.size()));
    }
    return IoStatus::success();
}

namespace {

// The first failure, with the clean-up's own failure added rather than lost.
IoStatus abandonTemporary(FileSystem& fs, const std::string& temporary, IoStatus cause) {
    if (!fs.exists(temporary)) return cause;
    IoStatus removed = fs.remove(temporary);
    if (removed) return cause;
    return IoStatus::failure(cause.reason() + "; and " + removed.reason());
}

} // namespace

namespace {

// The steps of an atomic, durable replacement; `file` may hold a closed file to open again.
IoStatus replaceFile(FileSystem& fs, const std::string& path, const std::string& temporary,
                     const std::string& folder, std::string_view contents,
                     std::unique_ptr<WritableFile>& file) {
    if (IoStatus status = fs.openForWrite(temporary, file); !status) {
        file.reset();
        return abandonTemporary(fs, temporary, status);
    }
    IoStatus status = writeAll(*file, contents, temporary);
    if (status) status = file->sync();
    IoStatus closed = file->close();
    if (status && !closed) status = closed;
    if (!status) return abandonTemporary(fs, temporary, status);
    if (IoStatus renamed = fs.rename(temporary, path); !renamed)
        return abandonTemporary(fs, temporary, renamed);
    // The new contents are in place; without this the rename itself may not survive a power cut.
    return fs.syncDirectory(folder);
}

} // namespace

IoStatus writeFileAtomic(FileSystem& fs, const std::string& path, std::string_view contents) {
    std::unique_ptr<WritableFile> file;
    return replaceFile(fs, path, path + ".tmp", parentDirectory(path), contents, file);
}

AtomicFileWriter::AtomicFileWriter(FileSystem& fs, const std::string& path)
    : m_fs(fs), m_path(path), m_temporary(path + ".tmp"), m_folder(parentDirectory(path)) {}

IoStatus AtomicFileWriter::write(std::string_view contents) {
    return replaceFile(m_fs, m_path, m_temporary, m_folder, contents, m_file);
}

} // namespace engine
