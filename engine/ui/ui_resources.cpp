// The UI system's images from the packaged resources (kept apart from the per-frame work in ui_system.cpp).

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/image_font.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Each path is loaded once and the result kept, null included. A path asked for before
// setResources is therefore kept as null as well, and later calls return that null, so the
// resources have to be set first.
std::shared_ptr<const Sprite> UiSystem::sprite(std::string_view path) {
    if (auto it = m_sprites.find(path); it != m_sprites.end()) return it->second;
    std::shared_ptr<const Sprite> loaded;
    if (!m_resources) {
        log::errorf("image \"", path, "\" asked for before the UI has resources");
    } else if (auto bytes = m_resources->bytes(path, ResourceKind::Image)) {
        loaded = Sprite::fromTexture(m_decodesPixels ? decodeTexture(*bytes, std::string(path))
                                                     : decodeTextureSize(*bytes, std::string(path)));
    }
    m_sprites.emplace(std::string(path), loaded); // a missing image is reported once
    return loaded;
}

// Goes through the sprite cache, so an Image and a RawImage naming the same path share one
// texture.
std::shared_ptr<Texture> UiSystem::texture(std::string_view path) {
    std::shared_ptr<const Sprite> s = sprite(path);
    return s ? s->texture : nullptr;
}

// One path names both the JSON description and the picture. Nothing is cached here except the
// picture: font() calls this for names with a slash and keeps the result, null or not.
std::shared_ptr<Font> UiSystem::imageFont(std::string_view path) {
    if (!m_resources) {
        log::errorf("image font \"", path, "\" asked for before the UI has resources");
        return nullptr;
    }
    std::optional<std::string> description = m_resources->text(path, ResourceKind::Json);
    std::shared_ptr<Texture> picture = texture(path);
    if (!description || !picture) {
        log::errorf("image font \"", path, "\" needs a description and a picture of that name");
        return nullptr;
    }
    // The picture's size is read here, before the next line moves the pointer into the font. A
    // description that does not parse gives a null font.
    auto metrics = parseImageFont(*description, path, picture->width, picture->height);
    return metrics ? Font::fromImage(std::move(picture), std::move(*metrics), std::string(path)) : nullptr;
}

} // namespace engine
