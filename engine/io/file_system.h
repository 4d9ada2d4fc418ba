#pragma once
// The one door through which the engine reads and writes files. Every step reports its own failure,
// so a fault-injecting layer can stand in for the disk (failing or short writes, failing fsync or
// rename, power cuts) and the callers' handling of each failure can be tested.

#include "engine/io/file_bytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Outcome of one file step: success, or the reason it failed (already worded for an error line).
class IoStatus {
public:
    static IoStatus success() { return IoStatus(); }
    static IoStatus failure(std::string reason) { return IoStatus(std::move(reason)); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const std::string& reason() const { return m_reason; }

private:
    IoStatus() = default;
    explicit IoStatus(std::string reason) : m_ok(false), m_reason(std::move(reason)) {}
    bool m_ok = true;
    std::string m_reason;
};

// A file opened for writing from its start (created or truncated).
class WritableFile {
public:
    virtual ~WritableFile() = default;
    // Writes a prefix of `bytes`; `written` says how much (a short write is not a failure).
    virtual IoStatus write(std::string_view bytes, std::size_t& written) = 0;
    // Forces what was written to the storage device (fsync).
    virtual IoStatus sync() = 0;
    // Releases the file; the destructor closes it too, without a report.
    virtual IoStatus close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual IoStatus readFile(const std::string& path, std::string& contents) = 0;
    // The whole file as bytes, for decoders. (Through readFile unless overridden.)
    virtual IoStatus readFileBytes(const std::string& path, std::vector<std::uint8_t>& contents);
    // The whole file for reading only: mapped where the file system can (PosixFileSystem maps large files,
    // so pages nobody reads are never loaded), else read. A mapped file is read from the disk as its bytes
    // are looked at, so it is for files the program never writes (the packaged assets).
    virtual IoStatus mapFile(const std::string& path, std::shared_ptr<const FileBytes>& bytes);
    // A closed file that this file system opened before may be passed in `file` to be opened again in
    // its place rather than anew (PosixFileSystem does so: a repeated save then allocates nothing).
    virtual IoStatus openForWrite(const std::string& path, std::unique_ptr<WritableFile>& file) = 0;
    // Opens for writing at the end (created when missing), for logs that only grow. Not atomic: a crash
    // may cut the last line short, so readers of such files skip an unfinished last line.
    virtual IoStatus openForAppend(const std::string& path, std::unique_ptr<WritableFile>& file) = 0;
    // Replaces `to` if it exists (atomically on POSIX file systems).
    virtual IoStatus rename(const std::string& from, const std::string& to) = 0;
    // Makes the folder's entries (created, renamed, removed files) durable.
    virtual IoStatus syncDirectory(const std::string& path) = 0;
    virtual IoStatus remove(const std::string& path) = 0;
    // Creates the folder and any missing parents; success when it already exists.
    virtual IoStatus makeDirectories(const std::string& path) = 0;
    // Names of the entries in a folder (no "." or ".."), sorted.
    virtual IoStatus list(const std::string& path, std::vector<std::string>& names) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual bool isFile(const std::string& path) = 0;
    // The size of a file in bytes; none when it cannot be read. (Reads it whole unless overridden.)
    virtual std::optional<std::uint64_t> fileSize(const std::string& path);
};

// The real file system through POSIX calls.
class PosixFileSystem final : public FileSystem {
public:
    IoStatus readFile(const std::string& path, std::string& contents) override;
    IoStatus readFileBytes(const std::string& path, std::vector<std::uint8_t>& contents) override;
    IoStatus mapFile(const std::string& path, std::shared_ptr<const FileBytes>& bytes) override;
    // Files from this size up are mapped by mapFile; smaller ones cost less to read than to map.
    static constexpr std::size_t kMapFrom = 64 * 1024;
    IoStatus openForWrite(const std::string& path, std::unique_ptr<WritableFile>& file) override;
    IoStatus openForAppend(const std::string& path, std::unique_ptr<WritableFile>& file) override;
    IoStatus rename(const std::string& from, const std::string& to) override;
    IoStatus syncDirectory(const std::string& path) override;
    IoStatus remove(const std::string& path) override;
    IoStatus makeDirectories(const std::string& path) override;
    IoStatus list(const std::string& path, std::vector<std::string>& names) override;
    bool exists(const std::string& path) override;
    bool isFile(const std::string& path) override;
    std::optional<std::uint64_t> fileSize(const std::string& path) override;
};

// "analytics.jsonl", 2 -> "analytics.2.jsonl": the name of a file's `index`-th older copy.
std::string rotatedName(const std::string& path, int index);
// Shifts `path` to its first older copy, that one to the second and so on, dropping the `keep`-th;
// `path` no longer exists afterwards. An error stops the shift with the files as they are.
IoStatus rotateFiles(FileSystem& fs, const std::string& path, int keep);

// The folder part of a path ("a/b/c.json" -> "a/b", "c.json" -> ".").
std::string parentDirectory(const std::string& path);
std::string joinPath(std::string_view folder, std::string_view name);

// Writes all of `contents`, carrying on after short writes; a write that makes no progress is a failure.
// The whole file as bytes, for decoders (fonts, images, sounds); none, with an error line naming `what`
// and the reason, when it cannot be read.
std::optional<std::vector<std::uint8_t>> readBytes(FileSystem& fs, const std::string& path,
                                                   std::string_view what);

IoStatus writeAll(WritableFile& file, std::string_view contents, const std::string& path);

// Replaces `path` with `contents` so that a crash or power cut at any moment leaves either the old
// file or the new one: write "<path>.tmp", fsync it, close it, rename it over `path`, fsync the
// folder. On a failure before the rename the temporary file is removed and the old file is untouched;
// the status names the step that failed.
IoStatus writeFileAtomic(FileSystem& fs, const std::string& path, std::string_view contents);

// writeFileAtomic for one file replaced again and again (the stored preferences): the temporary file's
// name, the folder's and the open file's record are kept between writes, so that a write on the real
// file system allocates nothing once the first is done.
class AtomicFileWriter {
public:
    AtomicFileWriter(FileSystem& fs, const std::string& path);
    IoStatus write(std::string_view contents);

private:
    FileSystem& m_fs;
    std::string m_path;
    std::string m_temporary;
    std::string m_folder;
    std::unique_ptr<WritableFile> m_file;
};

} // namespace engine
