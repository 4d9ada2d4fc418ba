#include "engine/ui/ui_system.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "engine/platform/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

template <class H>
bool hasHandler(const Object& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroying()) return true;
    return false;
}

// The nearest object from `object` up its parents that hears events of interface H.
template <class H>
Object* handlerObject(Object* object) {
    for (Object* o = object; o; o = o->parent())
        if (hasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every active handler H on `object`; a handler may destroy or deactivate anything meanwhile.
template <class H, class Call>
void send(Object* object, Call call) {
    if (!object) return;
    // Taken first, since a handler may change the list; on the stack, so that a press allocates nothing
    // (an object with more handlers than that, which none of ours has, takes a list).
    constexpr std::size_t kOnStack = 8;
    std::array<Handle<Component>, kOnStack> few;
    std::vector<Handle<Component>> many;
    std::size_t count = 0;
    for (const auto& c : object->components()) {
        if (!dynamic_cast<H*>(c.get()) || !c->isActiveAndEnabled() || c->isDestroying()) continue;
        if (count == kOnStack) many.assign(few.begin(), few.end());
        if (count < kOnStack)
            few[count] = c.get();
        else
            many.emplace_back(c.get());
        ++count;
    }
    Handle<Component>* targets = count > kOnStack ? many.data() : few.data();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = targets[i].get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

bool isLayoutPart(const Component& c) {
    return isExactly<RectTransform>(c) || isExactly<Canvas>(c) || isExactly<CanvasGroup>(c) ||
           isExactly<CanvasScaler>(c);
}

bool validFontName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

} // namespace

// The layout parts of an object, found by exact type (these classes are final): the walk visits every UI
// object twice a frame, and one pass of address compares is far cheaper than a dynamic_cast per lookup.
struct UiSystem::LayoutParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
};

UiSystem::LayoutParts UiSystem::layoutPartsOf(const Object& object) {
    LayoutParts parts;
    for (const auto& c : object.components()) {
        if (c->isDestroying()) continue;
        const Component& component = *c;
        if (isExactly<RectTransform>(component) && !parts.rect)
            parts.rect = static_cast<RectTransform*>(c.get());
        else if (isExactly<Canvas>(component) && !parts.canvas)
            parts.canvas = static_cast<Canvas*>(c.get());
        else if (isExactly<CanvasGroup>(component) && !parts.group)
            parts.group = static_cast<CanvasGroup*>(c.get());
    }
    return parts;
}

UiSystem::UiSystem(Vec2 screenSize) : m_screenSize(screenSize) {
    // Room for the deepest chain and the most canvases of ours from the start, so that neither a press
    // nor a label with a canvas of its own showing up in a run grows them.
    m_hovered.reserve(32);
    m_hoverBefore.reserve(32);
    m_canvasScratch.reserve(32);
    // Batches are made ahead with room for their targets: a canvas that first shows at a press (the HUD's)
    // takes one of them rather than growing anything.
    m_batches.resize(16);
    for (Batch& batch : m_batches)
        batch.hits.reserve(64);
    m_sorted.reserve(16);
}

void UiSystem::attach(Scene& scene) {
    m_scene = &scene;
    scene.setService<UiSystem>(this);
    std::vector<Canvas*> found;
    for (Object* root : scene.roots())
        root->getComponentsInChildren<Canvas>(found, false);
    for (Canvas* c : found)
        if (c->enabled()) {
            addCanvas(*c);
            c->applyScreen(m_screenSize);
        }
}

void UiSystem::setScreenSize(Vec2 size) {
    if (!(size.x > 0 && size.y > 0) || size == m_screenSize) return;
    m_screenSize = size;
    m_layOutAll = m_targetsStale = true;
}

// A canvas that comes or goes can make another one a root or no longer one: everything is looked at again.
void UiSystem::addCanvas(Canvas& canvas) {
    if (!m_scene) m_scene = &canvas.scene();
    m_layOutAll = m_targetsStale = true;
    for (auto& h : m_canvases)
        if (h == &canvas) return;
    m_canvases.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    m_layOutAll = m_targetsStale = true;
    std::erase_if(m_canvases, [&](const Handle<Canvas>& h) { return !h || h == &canvas; });
}

std::size_t UiSystem::newBatch(int order) {
    if (m_batchCount == m_batches.size()) m_batches.emplace_back();
    Batch& b = m_batches[m_batchCount];
    b.order = order;
    b.list.clear();
    b.hits.clear();
    return m_batchCount++;
}

// Lays out what changed since the last pass: an element whose own layout, place, activation or parts
// changed, with its whole subtree (its rectangle is its children's); an element below nothing changed is
// left as it is, since what it was placed from is the same. The same placements as laying out every
// element from the top down each time (RectTransformLayout's tests hold both ways to the same results).
void UiSystem::layOutChanged() {
    std::erase_if(m_canvases, [](const Handle<Canvas>& h) { return !h; });
    if (!m_scene) return;
    const std::uint64_t reading = m_scene->hierarchyClock();
    // A copy of the handles: laying out never changes the registry, but stay safe if it ever does.
    m_canvasScratch.assign(m_canvases.begin(), m_canvases.end()); // keeps its capacity: no allocation
    for (auto& handle : m_canvasScratch) {
        Canvas* canvas = handle.get();
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        canvas->applyScreen(m_screenSize);
        Object& root = canvas->object();
        bool all = m_layOutAll || root.changedAt() > m_laidOutAt;
        if (!all && root.subtreeChangedAt() <= m_laidOutAt) continue;
        if (root.isDestroying()) continue;
        Rect rect = canvas->rect();
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (Object& child = *root.child(i); all || child.subtreeChangedAt() > m_laidOutAt)
                layOutBelow(child, rect, all);
    }
    m_laidOutAt = reading;
    m_layOutAll = false;
}

void UiSystem::layOutBelow(Object& object, const Rect& parentRect, bool all) {
    if (!object.activeSelf() || object.destroyRequested()) return;
    all = all || object.changedAt() > m_laidOutAt;
    Rect rect = parentRect;
    if (RectTransform* rt = layoutPartsOf(object).rect) {
        if (all) {
            rt->applyLayoutIn(parentRect);
            ++m_layoutCount;
        }
        rect = rt->rectIn(parentRect);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (Object& child = *object.child(i); all || child.subtreeChangedAt() > m_laidOutAt)
            layOutBelow(child, rect, all);
}

bool UiSystem::targetsStale() const {
    if (m_targetsStale) return true;
    for (const auto& handle : m_canvases)
        if (const Canvas* canvas = handle.get(); canvas && canvas->object().subtreeChangedAt() > m_targetsAt)
            return true;
    return false;
}

// Gathers the pointer targets (and with `quads` the draw lists) of every root canvas, laid out first.
void UiSystem::collect(bool quads) {
    layOutChanged();
    m_batchCount = 0;
    m_targetsAt = m_scene ? m_scene->hierarchyClock() : 0;
    m_targetsStale = false;
    m_canvasScratch.assign(m_canvases.begin(), m_canvases.end());
    for (auto& handle : m_canvasScratch) {
        Canvas* canvas = handle.get();
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        Walk how{quads};
        std::size_t batch = newBatch(canvas->sortingOrder());
        Object& root = canvas->object();
        visit(root, layoutPartsOf(root), canvas->toScreenMatrix(), canvas->rect(), 1.0f, true, batch, how);
    }
    sortBatches();
}

void UiSystem::walk(Object& object, const Mat4& parentToScreen, const Rect& parentRect, float alpha,
                    bool blocks, std::size_t batch, const Walk& how) {
    if (!object.activeSelf() || object.destroyRequested()) return;
    LayoutParts parts = layoutPartsOf(object);
    Rect rect = parts.rect ? parts.rect->rectIn(parentRect) : parentRect;
    Mat4 toScreen = parentToScreen * object.transform().localMatrix();
    if (parts.canvas && parts.canvas->enabled() && parts.canvas->overrideSorting())
        batch = newBatch(parts.canvas->sortingOrder());
    visit(object, parts, toScreen, rect, alpha, blocks, batch, how);
}

void UiSystem::visit(Object& object, const LayoutParts& parts, const Mat4& toScreen, const Rect& rect,
                     float alpha, bool blocks, std::size_t batch, const Walk& how) {
    if (parts.group && parts.group->enabled()) {
        alpha *= parts.group->alpha();
        blocks = blocks && parts.group->blocksRaycasts();
    }
    float pixelScale = std::sqrt(toScreen[0][0] * toScreen[0][0] + toScreen[0][1] * toScreen[0][1]);
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (isLayoutPart(*c)) continue;
        auto* graphic = dynamic_cast<Graphic*>(c);
        if (!graphic || !graphic->enabled() || graphic->isDestroying()) continue;
        if (how.quads) {
            Color color = multiply(graphic->color(), graphic->tint());
            color.a *= alpha;
            if (color.a > 0) {
                QuadWriter writer(m_batches[batch].list, toScreen, color, pixelScale);
                graphic->populate(writer, rect);
            }
        }
        if (blocks && graphic->raycastTarget())
            m_batches[batch].hits.push_back({graphic, toScreen, rect, object.scene().transformClock()});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        walk(*object.child(i), toScreen, rect, alpha, blocks, batch, how);
}

void UiSystem::sortBatches() {
    m_sorted.resize(m_batchCount);
    for (std::size_t i = 0; i < m_batchCount; ++i)
        m_sorted[i] = i;
    // Ties keep their walk order through the index; std::stable_sort would take a buffer every frame.
    std::sort(m_sorted.begin(), m_sorted.end(), [&](std::size_t a, std::size_t b) {
        return m_batches[a].order != m_batches[b].order ? m_batches[a].order < m_batches[b].order : a < b;
    });
}

const std::vector<UiDrawList>& UiSystem::buildDrawLists(Vec2 screenSize) {
    setScreenSize(screenSize);
    collect(true);
    m_lists.resize(m_batchCount);
    m_orders.resize(m_batchCount);
    for (std::size_t i = 0; i < m_batchCount; ++i) {
        Batch& b = m_batches[m_sorted[i]];
        m_lists[i].quads.swap(b.list.quads); // buffers circulate, so a warm frame allocates nothing
        m_orders[i] = b.order;
    }
    return m_lists;
}

// Nothing headless reads the pointer targets or the draw lists here: they are gathered when asked for.
void UiSystem::layOut(Vec2 screenSize) {
    setScreenSize(screenSize);
    layOutChanged();
}

Object* UiSystem::topHit(Vec2 p) {
    for (auto it = m_sorted.rbegin(); it != m_sorted.rend(); ++it) {
        auto& hits = m_batches[*it].hits;
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
            // The targets stay while the hierarchy does; a placement that moved since is taken again.
            const Transform& placement = h->graphic->transform();
            if (placement.chainChangedAt() > h->placedAt) {
                h->toScreen = uiToScreen(h->graphic->object());
                h->placedAt = h->graphic->scene().transformClock();
            }
            Vec2 local;
            if (inverseApplyToPoint(h->toScreen, p, local) && h->rect.contains(local))
                return &h->graphic->object();
        }
    }
    return nullptr;
}

Object* UiSystem::raycast(Vec2 screenPosition) {
    layOutChanged();
    if (targetsStale()) collect(false);
    return topHit(screenPosition);
}

void UiSystem::processPointer(const Pointer& pointer) {
    bool idle = !pointer.wentDown() && !pointer.wentUp() && !pointer.held();
    if (idle && m_hovered.empty() && !m_pointerPress) return;
    Vec2 pos = pointer.position();
    PointerEventData event{pos, m_pressPosition};
    auto down = [&] {
        Object* hit = raycast(pos);
        m_pressPosition = event.pressPosition = pos;
        updateHover(hit, event);
        pointerDown(raycast(pos), event);
    };
    auto up = [&] {
        pointerUp(raycast(pos), event);
        updateHover(nullptr, event);
    };
    if (pointer.wentDown() && pointer.wentUp()) {
        if (pointer.held()) { // released, then pressed again within the frame
            up();
            down();
        } else {
            down();
            up();
        }
    } else if (pointer.wentDown()) {
        down();
    } else if (pointer.wentUp()) {
        up();
    } else {
        updateHover(pointer.held() ? raycast(pos) : nullptr, event);
        if (!pointer.held()) m_pointerPress.reset();
    }
}

void UiSystem::updateHover(Object* hit, const PointerEventData& event) {
    // The old chain moves to m_hoverBefore and the new one is built in m_hovered: both keep their
    // capacity, so a pointer held over the same widgets allocates nothing frame after frame.
    m_hoverBefore.swap(m_hovered);
    m_hovered.clear();
    for (Object* o = hit; o; o = o->parent())
        m_hovered.emplace_back(o);
    const std::vector<Handle<Object>>& chain = m_hovered;
    const std::vector<Handle<Object>>& old = m_hoverBefore;
    auto inChain = [](const std::vector<Handle<Object>>& list, Object* o) {
        return std::any_of(list.begin(), list.end(), [o](const Handle<Object>& h) { return h == o; });
    };
    for (auto& h : old)
        if (Object* o = h.get(); o && !inChain(chain, o))
            send<PointerExitHandler>(o, [&](PointerExitHandler& x) { x.onPointerExit(event); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (Object* o = it->get(); o && !inChain(old, o))
            send<PointerEnterHandler>(o, [&](PointerEnterHandler& x) { x.onPointerEnter(event); });
}

void UiSystem::pointerDown(Object* hit, const PointerEventData& event) {
    Object* downTarget = handlerObject<PointerDownHandler>(hit);
    m_pointerPress = downTarget ? downTarget : handlerObject<PointerClickHandler>(hit);
    send<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.onPointerDown(event); });
}

void UiSystem::pointerUp(Object* hit, const PointerEventData& event) {
    Handle<Object> press = m_pointerPress;
    m_pointerPress.reset();
    if (!press) return;
    Object* clickTarget = handlerObject<PointerClickHandler>(hit);
    send<PointerUpHandler>(press.get(), [&](PointerUpHandler& h) { h.onPointerUp(event); });
    if (press && press == clickTarget)
        send<PointerClickHandler>(press.get(), [&](PointerClickHandler& h) { h.onPointerClick(event); });
}

std::shared_ptr<Font> UiSystem::font(std::string_view name) {
    if (auto it = m_fonts.find(name); it != m_fonts.end()) return it->second;
    std::shared_ptr<Font> loaded;
    if (name.find('/') != std::string_view::npos && resourcePathProblem(name).empty())
        loaded = imageFont(name);
    else if (!validFontName(name))
        log::errorf("font name refused: ", name);
    else
        loaded = trueTypeFont(name);
    m_fonts.emplace(std::string(name), loaded); // a missing font is reported once
    const std::vector<std::string>& fallbacks = fallbackFontNames();
    bool isFallback = std::find(fallbacks.begin(), fallbacks.end(), name) != fallbacks.end();
    if (loaded && loaded->scalesWithSize() && !isFallback) // fallbacks have none: no loops between them
        for (const std::string& fallback : fallbacks)
            if (fallback != name)
                if (std::shared_ptr<Font> other = font(fallback)) loaded->addFallback(std::move(other));
    return loaded;
}

void UiSystem::setResources(const Resources* resources) {
    m_resources = resources;
    if (resources) m_files = &resources->fileSystem();
}

bool UiSystem::showLanguage(std::string_view language) {
    if (!m_resources) {
        log::errorf("language \"", language, "\" asked for before the UI has resources");
        return false;
    }
    return m_strings.setLanguage(*m_resources, language);
}

std::shared_ptr<Font> UiSystem::trueTypeFont(std::string_view name) {
    std::string path = "Fonts/" + std::string(name);
    if (m_resources && m_resources->exists(path, ResourceKind::Font)) {
        if (auto bytes = m_resources->bytes(path, ResourceKind::Font))
            return Font::fromBytes(std::move(*bytes), std::string(name));
        return nullptr;
    }
    if (!m_fontFolder.empty())
        return Font::loadFile(*m_files, m_fontFolder + "/" + std::string(name) + ".ttf");
    log::errorf("font \"", name, "\" is not among the resources (", path, ".ttf)");
    return nullptr;
}

const std::vector<std::string>& UiSystem::fallbackFontNames() {
    if (m_fallbackNames) return *m_fallbackNames;
    m_fallbackNames.emplace();
    if (!m_resources || !m_resources->exists("Fonts/Fallbacks", ResourceKind::Json)) return *m_fallbackNames;
    std::optional<std::string> text = m_resources->text("Fonts/Fallbacks", ResourceKind::Json);
    std::optional<Json> list = text ? parseJson(*text, "Fonts/Fallbacks") : std::nullopt;
    if (!list || !list->is_array()) {
        log::error("Fonts/Fallbacks is not a JSON array of font names; no fallback fonts");
        return *m_fallbackNames;
    }
    for (const Json& entry : *list) {
        if (entry.is_string() && validFontName(entry.get<std::string>()))
            m_fallbackNames->push_back(entry.get<std::string>());
        else
            log::errorf("Fonts/Fallbacks: ", describeJson(entry), " is no font name");
    }
    return *m_fallbackNames;
}

void UiSystem::registerFont(std::string name, std::shared_ptr<Font> font) {
    m_fonts[std::move(name)] = std::move(font);
}

} // namespace engine
