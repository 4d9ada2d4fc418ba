// Bytes held in memory behind the FileBytes view; the mapped kind lives with the POSIX file system.

#include "engine/io/file_bytes.h"

namespace engine {

namespace {
class HeldBytes final : public FileBytes {
public:
    explicit HeldBytes(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {
        setView(m_bytes.data(), m_bytes.size());
    }

private:
    std::vector<std::uint8_t> m_bytes;
};
} // namespace

std::shared_ptr<const FileBytes> FileBytes::held(std::vector<std::uint8_t> bytes) {
    return std::make_shared<HeldBytes>(std::move(bytes));
}

} // namespace engine
