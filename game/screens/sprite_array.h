#pragma once
// A picture by index: an image that shows one of a fixed list of sprites (the shop's skin icons, the
// unlock popup's pictures).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/sprite.h"

#include <vector>

namespace engine {
class Image;
}

namespace game {

class SpriteArray : public engine::Component {
public:
    std::vector<engine::SpritePtr> SpriteArr;

    // The image on the same object, looked up on first use.
    engine::Image* Image();
    // Shows SpriteArr[index] at its native size; an index outside the list logs " 超出索引 " and changes
    // nothing.
    void SetIndex(int index);

private:
    engine::Handle<engine::Image> m_image;
};

} // namespace game
