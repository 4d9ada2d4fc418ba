#pragma once
// The skin shop ("UI/ShopSkinUI"): one entry per skin, a buy button (6000 diamonds), a video button
// (500 diamonds) and a close button. Selecting an owned skin saves it at once; closing rebuilds the runner
// only when the saved skin differs from the one at opening. While open the shop covers the screen and
// takes every press, so the start area beneath cannot start a run.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/ui_interface.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Object;
} // namespace engine

namespace game {

class SpriteArray;

// One entry of the shop.
class SkinItem {
public:
    SkinItem(engine::Object& entry, int index, std::function<void(int)> onSelect);

    void Unlock(bool bo);
    void SetSelect(bool bo);
    bool IsUnlock() const { return m_isUnlock; }
    int Index() const { return m_index; }

private:
    engine::Handle<engine::Object> m_selectBG;
    engine::Handle<SpriteArray> m_iconSprite;
    engine::Handle<engine::Object> m_lock;
    int m_index = 0;
    bool m_isUnlock = false;
};

class ShopSkinUI final : public engine::Component, public UIInterface {
public:
    static constexpr const char* kSkinItemPath = "UI/ShopSkinItem";
    static constexpr int SkinCount = 2;
    static constexpr int SkinPrice = 6000;
    static constexpr int VideoReward = 500;
    static constexpr float EntryStep = 320;
    static constexpr float FirstEntryX = -150;

    engine::Handle<engine::Button> Btn_1;
    engine::Handle<engine::Button> Btn_2;
    engine::Handle<engine::Button> CloseBtn;
    engine::Handle<engine::Object> SourceItem;
    engine::Handle<engine::Object> GridRoot;

    // Attaches the buttons' listeners.
    void awake() override;

    void Show() override;
    void Hide() override;
    void Close() override {}

    void SelectIndex(int index);
    void Buy();
    void WatchVideo();
    void CloseShop();

    int SelectedIndex() const { return m_index; }
    const std::vector<SkinItem>& Items() const { return m_skinItems; }

private:
    void build();

    int m_index = 0;
    bool m_isInit = false;
    std::vector<SkinItem> m_skinItems;
    int m_initSelectIndex = 0;
};

} // namespace game
