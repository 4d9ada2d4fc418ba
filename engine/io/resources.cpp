// Resource lookup by extensionless path: overlay folder first, then the assets folder.

#include "engine/io/resources.h"

#include "engine/core/log.h"

namespace engine {

// The order in a list is the order of the lookup, so the first extension that has a file wins. The
// lists are function statics, so the returned reference stays valid after the call.
const std::vector<std::string>& resourceExtensions(ResourceKind kind) {
    static const std::vector<std::string> json{".json"};
    static const std::vector<std::string> text{".txt", ".json"};
    static const std::vector<std::string> sound{".wav", ".ogg"};
    static const std::vector<std::string> image{".png"};
    static const std::vector<std::string> bytes{".bytes", ""};
    static const std::vector<std::string> font{".ttf", ".otf"};
    switch (kind) {
    case ResourceKind::Json:
        return json;
    case ResourceKind::Text:
        return text;
    case ResourceKind::Sound:
        return sound;
    case ResourceKind::Image:
        return image;
    case ResourceKind::Bytes:
        return bytes;
    case ResourceKind::Font:
        return font;
    }
    // Reached only by a value that is none of the enumerators; the switch covers them all.
    return bytes;
}

// Checks run from the whole string to its parts, and the first problem found is the one returned.
// A name such as "a..b" passes, because only a part that is exactly ".." counts.
std::string resourcePathProblem(std::string_view path) {
    if (path.empty()) return "empty path";
    if (path.find('\0') != std::string_view::npos) return "NUL in path";
    if (path.find('\\') != std::string_view::npos) return "backslash in path";
    if (path.front() == '/') return "absolute path";
    std::size_t start = 0;
    // The <= gives a trailing slash one more pass: for "UI/" start becomes 3, equal to the size,
    // and the empty part there is refused. For "UI" start also becomes 3, past the size of 2, and
    // the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") return "\"..\" in path";
        if (part.empty() || part == ".") return "empty or \".\" part in path";
        start = end + 1;
    }
    return {};
}

namespace {
// Error lines show the path printable: a NUL would cut the line short.
std::string printable(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}
} // namespace

// Only a reference to the file system is kept, so it must outlive this object. The generated
// folder starts empty and is skipped until it is set.
Resources::Resources(FileSystem& fs, std::string assetsFolder, std::string overlayFolder)
    : m_fs(fs), m_assets(std::move(assetsFolder)), m_overlay(std::move(overlayFolder)) {}

std::optional<std::string> Resources::locate(std::string_view path, ResourceKind kind) const {
    if (!resourcePathProblem(path).empty()) return std::nullopt;
    // Folders are the outer loop, so the folder outranks the extension: for Text, an overlay
    // "a.json" is taken before an assets "a.txt".
    for (const std::string* folder : {&m_overlay, &m_assets, &m_generated}) {
        if (folder->empty()) continue;
        for (const std::string& extension : resourceExtensions(kind)) {
            std::string file = joinPath(*folder, std::string(path) + extension);
            if (m_fs.isFile(file)) return file;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::find(std::string_view path, ResourceKind kind) const {
    // locate() makes the same check but drops the reason, so it is asked for here first to be
    // logged. Past this point the path holds no NUL and can be printed as it is.
    if (std::string problem = resourcePathProblem(path); !problem.empty()) {
        log::errorf("resource \"", printable(path), "\" refused: ", problem);
        return std::nullopt;
    }
    std::optional<std::string> file = locate(path, kind);
    if (!file) log::errorf("resource \"", path, "\" not found");
    return file;
}

template <class Contents, class Read>
std::optional<Contents> Resources::read(std::string_view path, ResourceKind kind, Read readFile) const {
    std::optional<std::string> file = find(path, kind);
    if (!file) return std::nullopt;
    Contents contents;
    // A failed read returns none, so whatever the reader had already put in contents is dropped.
    if (IoStatus status = readFile(*file, contents); !status) {
        log::errorf("resource \"", path, "\" cannot be read: ", status.reason());
        return std::nullopt;
    }
    return contents;
}

std::optional<std::string> Resources::text(std::string_view path, ResourceKind kind) const {
    return read<std::string>(
        path, kind, [&](const std::string& file, std::string& out) { return m_fs.readFile(file, out); });
}

std::optional<std::vector<unsigned char>> Resources::bytes(std::string_view path, ResourceKind kind) const {
    return read<std::vector<unsigned char>>(path, kind,
                                            [&](const std::string& file, std::vector<unsigned char>& out) {
                                                return m_fs.readFileBytes(file, out);
                                            });
}

// read() gives an optional around a pointer; value_or folds its empty case into null, so callers
// have one failure value to test.
std::shared_ptr<const FileBytes> Resources::mapped(std::string_view path, ResourceKind kind) const {
    return read<std::shared_ptr<const FileBytes>>(
               path, kind,
               [&](const std::string& file, std::shared_ptr<const FileBytes>& out) {
                   return m_fs.mapFile(file, out);
               })
        .value_or(nullptr);
}

} // namespace engine
