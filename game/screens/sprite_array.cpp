// A picture by index.

#include "game/screens/sprite_array.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game {

// The lookup is repeated for as long as the handle is empty, so the result can be null and
// SetIndex tests it.
engine::Image* SpriteArray::Image() {
    if (!m_image) m_image = object().getComponent<engine::Image>();
    return m_image.get();
}

void SpriteArray::SetIndex(int index) {
    // An empty list is left without an error line, unlike an index outside a filled one.
    if (SpriteArr.empty()) return;
    if (index < 0 || index >= static_cast<int>(SpriteArr.size())) return engine::log::error(" 超出索引 ");
    engine::Image* image = Image();
    if (!image) return engine::log::errorf("SpriteArray: ", object().name(), " has no image");
    image->setSprite(SpriteArr[static_cast<std::size_t>(index)]);
    image->setNativeSize();
}

} // namespace game
