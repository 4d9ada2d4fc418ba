/*
 * Tells a ComponentRegistry how object templates build the UI components: each field name is tied
 * to a setter and each enum spelling to its value. Plain fields go straight to a member setter.
 * Fields that name a sprite, texture, font or string key go through the UiSystem registered as a
 * service of the component's scene, so that service has to exist before such a field is applied.
 * Text's field list lives in the header as a template, which calls back into the three Text
 * helpers here.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Null, after an error line naming the field and the object's path, when the scene has no UI
// system. Callers then skip their setter, so the component keeps the value it had.
UiSystem* uiOf(Component& c, std::string_view field) {
    UiSystem* ui = c.scene().service<UiSystem>();
    if (!ui) log::errorf("no UI system to load ", field, " of ", c.object().path());
    return ui;
}

// Shared by Image and RawImage; Text gets the same two fields from textFields instead, which also
// serves types derived from it.
template <class G>
void graphicFields(ComponentDefinition<G>& d) {
    d.template property<Color>("color", [](G& g, Color c) { g.setColor(c); });
    d.template property<bool>("raycastTarget", [](G& g, bool on) { g.setRaycastTarget(on); });
}

} // namespace

// A name that loads nothing gives a null font, which replaces the one set before and leaves the
// text on the UI system's default.
void setTextFont(Text& text, const std::string& name) {
    if (UiSystem* ui = uiOf(text, "font")) text.setFont(ui->font(name));
}

// Fields may come in either order. With "text" first the key is still empty and the value is set;
// with "key" first the value is kept out only if the table holds that string, so it serves as the
// fallback for an unknown key. The service is looked up directly rather than through uiOf, since a
// plain text needs no UI system and its absence is no error here.
void setTemplateText(Text& text, const std::string& value) {
    UiSystem* ui = text.scene().service<UiSystem>();
    if (!text.key().empty() && ui && ui->strings().find(text.key())) return; // "key" came first
    text.setText(value);
}

void setTextKey(Text& text, const std::string& key) {
    // Stored even without a UI system, and before binding, because setTemplateText reads it back
    // to decide whether a literal text may be shown.
    text.setKey(key);
    if (UiSystem* ui = uiOf(text, "key")) ui->strings().bind(text, key);
}

void registerUiComponents(ComponentRegistry& registry) {
    registry.defineEnum<Image::Type>({{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
    registry.defineEnum<Image::FillMethod>({{"Horizontal", Image::FillMethod::Horizontal},
                                            {"Vertical", Image::FillMethod::Vertical},
                                            {"Radial360", Image::FillMethod::Radial360}});
    registry.defineEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                     {"UpperCenter", TextAnchor::UpperCenter},
                                     {"UpperRight", TextAnchor::UpperRight},
                                     {"MiddleLeft", TextAnchor::MiddleLeft},
                                     {"MiddleCenter", TextAnchor::MiddleCenter},
                                     {"MiddleRight", TextAnchor::MiddleRight},
                                     {"LowerLeft", TextAnchor::LowerLeft},
                                     {"LowerCenter", TextAnchor::LowerCenter},
                                     {"LowerRight", TextAnchor::LowerRight}});
    registry.defineEnum<Text::HorizontalOverflow>(
        {{"Wrap", Text::HorizontalOverflow::Wrap}, {"Overflow", Text::HorizontalOverflow::Overflow}});
    registry.defineEnum<Text::VerticalOverflow>(
        {{"Truncate", Text::VerticalOverflow::Truncate}, {"Overflow", Text::VerticalOverflow::Overflow}});

    registry.define<RectTransform>("RectTransform")
        .property("anchorMin", &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::setPivot)
        .property("anchoredPosition", &RectTransform::setAnchoredPosition)
        .property("sizeDelta", &RectTransform::setSizeDelta);

    registry.define<Canvas>("Canvas")
        .property("sortingOrder", &Canvas::setSortingOrder)
        .property("overrideSorting", &Canvas::setOverrideSorting);
    registry.define<CanvasScaler>("CanvasScaler")
        .property("referenceResolution", &CanvasScaler::setReferenceResolution)
        .property("matchWidthOrHeight", &CanvasScaler::setMatchWidthOrHeight);
    registry.define<CanvasGroup>("CanvasGroup")
        .property("alpha", &CanvasGroup::setAlpha)
        .property("blocksRaycasts", &CanvasGroup::setBlocksRaycasts)
        .property("interactable", &CanvasGroup::setInteractable);

    // Kept in a variable because graphicFields is a free function that adds to the definition
    // before the chain goes on.
    auto image = registry.define<Image>("Image");
    graphicFields(image);
    image
        .property<std::string>("sprite",
                               [](Image& i, const std::string& path) {
                                   if (UiSystem* ui = uiOf(i, "sprite")) i.setSprite(ui->sprite(path));
                               })
        .property("imageType", &Image::setType)
        .property("fillMethod", &Image::setFillMethod)
        .property("fillOrigin", &Image::setFillOrigin)
        .property("fillAmount", &Image::setFillAmount)
        .property("fillClockwise", &Image::setFillClockwise)
        .property<bool>("nativeSize", [](Image& i, bool on) {
            // An action, not a stored flag: false changes nothing and does not undo an earlier
            // true.
            if (on) i.setNativeSize();
        });

    auto raw = registry.define<RawImage>("RawImage");
    graphicFields(raw);
    raw.property<std::string>("texture",
                              [](RawImage& r, const std::string& path) {
                                  if (UiSystem* ui = uiOf(r, "texture")) r.setTexture(ui->texture(path));
                              })
        .property<Vec4>("uvRect", [](RawImage& r, Vec4 v) {
            r.setUvRect({v.x, v.y, v.z, v.w});
        });

    auto text = registry.define<Text>("Text");
    textFields(text);

    // Makes a setter for one colour of the block. It copies the button's current block, replaces
    // one slot and sets the whole again, so the four colour fields can come in any order:
    // pressedColor after normalColor starts from a block that already holds the new normal colour.
    auto colour = [](Color ColorBlock::*slot) {
        return [slot](Button& b, Color c) {
            ColorBlock block = b.colors();
            block.*slot = c;
            b.setColors(block);
        };
    };
    registry.define<Button>("Button")
        .property<Handle<Graphic>>("targetGraphic",
                                   [](Button& b, Handle<Graphic> g) { b.setTargetGraphic(g.get()); })
        .property("interactable", &Button::setInteractable)
        .property<Color>("normalColor", colour(&ColorBlock::normal))
        .property<Color>("highlightedColor", colour(&ColorBlock::highlighted))
        .property<Color>("pressedColor", colour(&ColorBlock::pressed))
        .property<Color>("disabledColor", colour(&ColorBlock::disabled));
}

} // namespace engine
