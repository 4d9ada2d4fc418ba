#pragma once
// The UI service of a scene: lays out every canvas, delivers pointer events to the topmost raycast target
// (input step) and builds the canvases' draw lists in sorting order (render step). It also holds the fonts.
// Register it with `attach(scene)`; it must outlive the scene, whose canvases unregister as they go.
// Layout and the pointer targets are kept between frames and redone only below what changed (the
// hierarchy's change readings, Object::changedAt): a UI that stands still costs nothing headless.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/io/file_system.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect.h"
#include "engine/ui/string_table.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Font;
class Resources;
struct Sprite;
struct Texture;
class Graphic;
class Object;
class Pointer;
class Scene;

class UiSystem {
public:
    explicit UiSystem(Vec2 screenSize = {540, 960});
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Becomes the scene's UI service and takes in the canvases already enabled in it.
    void attach(Scene& scene);

    Vec2 screenSize() const { return m_screenSize; }
    void setScreenSize(Vec2 size);

    // Input step: enter and exit while the pointer is held (a finger), down, up, and click when down and up
    // land on the same handler object.
    void processPointer(const Pointer& pointer);
    // Render step: one list per canvas that draws on its own, back to front (ascending sorting order, then
    // hierarchy order); quads inside a list back to front in hierarchy order.
    const std::vector<UiDrawList>& buildDrawLists(Vec2 screenSize);
    // Render step with nothing to draw on (headless): lays the canvases out, as building the lists does.
    void layOut(Vec2 screenSize);
    // Element layouts applied so far (a RectTransform placed in its parent's rectangle): what changed
    // is laid out again, its subtree with it, and nothing else.
    std::size_t layoutCount() const { return m_layoutCount; }
    // Sorting order of each list of the last build, parallel to the lists.
    const std::vector<int>& drawListOrders() const { return m_orders; }

    // The object of the topmost active raycast target under a screen point; none if nothing is hit.
    Object* raycast(Vec2 screenPosition);

    // Fonts by file name without extension ("DejaVuSans", "DejaVuSans-Bold"), looked for among registered
    // fonts, then in the resources ("Fonts/DejaVuSans": the build copies the game's fonts there), then
    // in the font folder when one is set (tests); the default font is "DejaVuSans". Every TrueType font
    // falls back, for characters it lacks, on the fonts the resource "Fonts/Fallbacks" lists (a JSON
    // array of names: the Chinese font). A name with a slash is an image font in the resources
    // ("UI/Fonts/digits": a description and a picture, image_font.h). None, with an error line, if absent.
    std::shared_ptr<Font> font(std::string_view name);
    std::shared_ptr<Font> defaultFont() { return font("DejaVuSans"); }
    void registerFont(std::string name, std::shared_ptr<Font> font);
    void setFontFolder(std::string folder) { m_fontFolder = std::move(folder); }
    // Font files of the font folder are read through the resources' file system once `setResources` is
    // called, through this one if set, else through the process's own (PosixFileSystem).
    void setFileSystem(FileSystem* files) { m_files = files; }

    // The player-visible texts by key in the language shown (string_table.h).
    StringTable& strings() { return m_strings; }
    // Shows `language` from the resources' string tables (StringTable::setLanguage).
    bool showLanguage(std::string_view language);

    // Images from the packaged resources ("Textrues/diamond"), decoded once and shared; none with an error
    // line when absent or undecodable (reported once per path). Needs `setResources`.
    void setResources(const Resources* resources);
    std::shared_ptr<const Sprite> sprite(std::string_view path);
    // Whether images are decoded (the default) or only sized from their headers, for a display that draws
    // nothing (headless): layout and native sizes are the same, and no pixel is decoded that none reads.
    void setDecodesPixels(bool on) { m_decodesPixels = on; }
    std::shared_ptr<Texture> texture(std::string_view path);

    // Canvases register themselves while enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    struct Hit {
        Graphic* graphic;
        Mat4 toScreen;
        Rect rect;
        std::uint64_t placedAt; // the transform clock when toScreen was taken
    };
    struct Batch {
        int order = 0;
        UiDrawList list;
        std::vector<Hit> hits;
    };
    struct LayoutParts;
    static LayoutParts layoutPartsOf(const Object& object);
    struct Walk {
        bool quads; // draw lists too, or only the raycast targets
    };

    void layOutChanged();
    void layOutBelow(Object& object, const Rect& parentRect, bool all);
    bool targetsStale() const;
    void collect(bool quads);
    void walk(Object& object, const Mat4& parentToScreen, const Rect& parentRect, float alpha, bool blocks,
              std::size_t batch, const Walk& how);
    void visit(Object& object, const LayoutParts& parts, const Mat4& toScreen, const Rect& rect, float alpha,
               bool blocks, std::size_t batch, const Walk& how);
    std::size_t newBatch(int order);
    void sortBatches();
    Object* topHit(Vec2 screenPosition);
    std::shared_ptr<Font> imageFont(std::string_view path);
    std::shared_ptr<Font> trueTypeFont(std::string_view name);
    const std::vector<std::string>& fallbackFontNames();
    void updateHover(Object* hit, const PointerEventData& event);
    void pointerDown(Object* hit, const PointerEventData& event);
    void pointerUp(Object* hit, const PointerEventData& event);

    Vec2 m_screenSize;
    Scene* m_scene = nullptr;
    std::vector<Handle<Canvas>> m_canvases;
    // What the last layout pass and the last gathering of pointer targets saw, by the scene's hierarchy
    // clock; the flags ask for everything (a new screen size, a canvas come or gone).
    std::uint64_t m_laidOutAt = 0;
    bool m_layOutAll = true;
    std::uint64_t m_targetsAt = 0;
    bool m_targetsStale = true;
    std::size_t m_layoutCount = 0;
    std::vector<Handle<Canvas>> m_canvasScratch;
    std::vector<Batch> m_batches;
    std::size_t m_batchCount = 0;
    std::vector<std::size_t> m_sorted; // batch indices, back to front
    std::vector<UiDrawList> m_lists;
    std::vector<int> m_orders;

    // Pointer state between frames.
    std::vector<Handle<Object>> m_hovered;     // the hovered target and its ancestors
    std::vector<Handle<Object>> m_hoverBefore; // the chain before the last updateHover, kept for reuse
    Handle<Object> m_pointerPress;             // who got the down (or would get the click)
    Vec2 m_pressPosition{0, 0};

    std::map<std::string, std::shared_ptr<Font>, std::less<>> m_fonts;
    std::string m_fontFolder; // none: fonts come from the resources only
    PosixFileSystem m_ownFiles;
    FileSystem* m_files = &m_ownFiles;
    std::optional<std::vector<std::string>> m_fallbackNames;
    StringTable m_strings;
    const Resources* m_resources = nullptr;
    bool m_decodesPixels = true;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> m_sprites;
};

} // namespace engine
