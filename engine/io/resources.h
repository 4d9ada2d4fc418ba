#pragma once
// Packaged resources addressed by path without extension ("Cfg/MappingTable", "UI/MainUI",
// "Sound/diamond"), looked up in an optional overlay folder first, then in the assets folder, then in
// the folder of assets generated at build time.
// Each kind of resource tries its own extensions in order. Paths that could leave the folders
// ("..", absolute, backslashes, NUL, empty parts) are refused with an error line.

#include "engine/io/file_system.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ResourceKind {
    Json,  // templates, tables, clips: .json
    Text,  // .txt, then .json
    Sound, // .wav, then .ogg (Ogg Vorbis)
    Image, // .png
    Bytes, // .bytes, then the path as it is
    Font,  // .ttf, then .otf
};

const std::vector<std::string>& resourceExtensions(ResourceKind kind);

// Why `path` is refused as a resource path, or empty when it is acceptable.
std::string resourcePathProblem(std::string_view path);

class Resources {
public:
    // `overlayFolder` may be empty (no overlay).
    Resources(FileSystem& fs, std::string assetsFolder, std::string overlayFolder = {});

    const std::string& assetsFolder() const { return m_assets; }
    const std::string& overlayFolder() const { return m_overlay; }
    void setOverlayFolder(std::string folder) { m_overlay = std::move(folder); }
    // Assets made at build time by the tools (sounds, textures), searched after the packaged ones.
    const std::string& generatedFolder() const { return m_generated; }
    void setGeneratedFolder(std::string folder) { m_generated = std::move(folder); }

    // The file a resource comes from, or none (silently: for "is there one?" checks).
    std::optional<std::string> locate(std::string_view path, ResourceKind kind) const;
    bool exists(std::string_view path, ResourceKind kind) const { return locate(path, kind).has_value(); }

    // The contents; none with an error line for a refused path, a missing resource or a read error.
    std::optional<std::string> text(std::string_view path, ResourceKind kind = ResourceKind::Text) const;
    std::optional<std::vector<unsigned char>> bytes(std::string_view path, ResourceKind kind) const;
    // The same for reading only, mapped from the file where it is large (FileSystem::mapFile): for a
    // decoder that may look at a part of the file only.
    std::shared_ptr<const FileBytes> mapped(std::string_view path, ResourceKind kind) const;

    FileSystem& fileSystem() const { return m_fs; }

private:
    // The file to read, or none with an error line.
    std::optional<std::string> find(std::string_view path, ResourceKind kind) const;
    // The contents through `readFile(file, contents)`, or none with an error line.
    template <class Contents, class Read>
    std::optional<Contents> read(std::string_view path, ResourceKind kind, Read readFile) const;

    FileSystem& m_fs;
    std::string m_assets;
    std::string m_overlay;
    std::string m_generated;
};

} // namespace engine
