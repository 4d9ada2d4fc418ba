#pragma once
// A file's bytes, read only, shared by whoever keeps them (a sound clip until it is decoded, say). Held in
// memory, or mapped from the file: then only the pages something reads are loaded, so a decoder that
// looks at a header and defers the rest costs a page, not the whole file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class FileBytes {
public:
    virtual ~FileBytes() = default;
    std::span<const std::uint8_t> view() const { return {m_data, m_size}; }
    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Bytes held in memory (what a file system without mapping hands out).
    static std::shared_ptr<const FileBytes> held(std::vector<std::uint8_t> bytes);

protected:
    FileBytes() = default;
    void setView(const std::uint8_t* data, std::size_t size) {
        m_data = data;
        m_size = size;
    }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace engine
