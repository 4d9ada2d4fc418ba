// The skin shop: entries, buying, the reward video, selection and closing.

#include "game/screens/shop_skin_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/io/object_template.h"
#include "engine/ui/button.h"
#include "game/ads/ad_play_mgr.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/user.h"
#include "game/player/player_messages.h"
#include "game/screens/sprite_array.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

engine::Object* entryChild(engine::Object& entry, const char* name) {
    engine::Object* found = entry.find(name);
    if (!found) engine::log::errorf("SkinItem: the entry has no ", name);
    return found;
}

bool owns(const GameData& data, int index) {
    return std::find(data.SkinUnLockLst.begin(), data.SkinUnLockLst.end(), index) != data.SkinUnLockLst.end();
}

// An unset handle costs only its own button: the error line is written and awake goes on to attach
// the others.
template <class F>
void listen(const engine::Handle<engine::Button>& button, const char* name, F onClick) {
    if (button)
        button->onClick().addListener(std::move(onClick));
    else
        engine::log::errorf("ShopSkinUI: the template has no ", name);
}

} // namespace

// The click listener captures the index and the callback by value, never `this`. That matters
// because the items sit in a vector, which moves them to new addresses when it grows. A missing
// child is reported and its handle left unset, so Unlock and SetSelect test before use.
SkinItem::SkinItem(engine::Object& entry, int index, std::function<void(int)> onSelect) : m_index(index) {
    m_selectBG = entryChild(entry, "SelectBG");
    m_lock = entryChild(entry, "Lock");
    if (engine::Object* icon = entryChild(entry, "Icon")) m_iconSprite = icon->getComponent<SpriteArray>();
    if (m_iconSprite)
        m_iconSprite->SetIndex(index);
    else
        engine::log::error("SkinItem: the entry's Icon has no SpriteArray");
    if (auto* button = entry.getComponent<engine::Button>())
        button->onClick().addListener([onSelect = std::move(onSelect), index] { onSelect(index); });
    else
        engine::log::error("SkinItem: the entry is not a button");
}

void SkinItem::Unlock(bool bo) {
    m_isUnlock = bo;
    if (m_lock) m_lock->setActive(!bo);
}

void SkinItem::SetSelect(bool bo) {
    if (m_selectBG) m_selectBG->setActive(bo);
}

void ShopSkinUI::awake() {
    engine::Handle<ShopSkinUI> self(this);
    listen(Btn_1, "Btn_1", [self] {
        if (self) self->Buy();
    });
    listen(Btn_2, "Btn_2", [self] {
        if (self) self->WatchVideo();
    });
    listen(CloseBtn, "CloseBtn", [self] {
        if (self) self->CloseShop();
    });
}

void ShopSkinUI::build() {
    // Set before anything can fail, so a build that stops early is not repeated at each Show. The
    // shop then works with the entries it has.
    m_isInit = true;
    if (!SourceItem || !GridRoot)
        return engine::log::error("ShopSkinUI: the template lacks SourceItem or GridRoot");
    auto* library = scene().service<engine::TemplateLibrary>();
    engine::Handle<ShopSkinUI> self(this);
    for (int i = 0; i < SkinCount; ++i) {
        // SourceItem is a copy of the entry template too, so each entry is a fresh copy of that template.
        engine::Object* copy =
            library ? library->instantiate(kSkinItemPath, scene(), GridRoot.get()) : nullptr;
        if (!copy) return engine::log::error("ShopSkinUI: cannot copy the entry template");
        copy->setActive(true);
        m_skinItems.emplace_back(*copy, i, [self](int index) {
            if (self) self->SelectIndex(index);
        });
        // Entries run to the right in steps of EntryStep: entry 0 sits at x = -150, entry 1 at 320
        // - 150 = 170.
        copy->transform().setLocalPosition({i * EntryStep + FirstEntryX, 0, 0});
    }
    SourceItem->setActive(false);
}

// The entries must exist before SelectIndex can mark one. The saved index is also kept in
// m_initSelectIndex as the baseline that CloseShop compares with to decide whether the runner has
// to be rebuilt.
void ShopSkinUI::Show() {
    if (!m_isInit) build();
    int saved = User::Instance(scene()).Data().SkinIndex;
    SelectIndex(saved);
    m_initSelectIndex = saved;
    object().setActive(true);
}

void ShopSkinUI::Hide() {
    object().setActive(false);
}

// One pass over the entries refreshes every lock and leaves the mark on `index` alone. An unowned
// skin becomes m_index, which is what Buy acts on, but the saved SkinIndex changes only for an
// owned one. An index with no entry clears all marks and leaves m_index and the buttons as they
// were.
void ShopSkinUI::SelectIndex(int index) {
    User& user = User::Instance(scene());
    for (std::size_t n = 0; n < m_skinItems.size(); ++n) {
        SkinItem& item = m_skinItems[n];
        const int i = static_cast<int>(n);
        const bool owned = owns(user.Data(), i);
        item.Unlock(owned);
        if (i != index) {
            item.SetSelect(false);
            continue;
        }
        item.SetSelect(true);
        if (Btn_1) {
            Btn_1->setEnabled(!owned);
            Btn_1->setInteractable(!owned); // greyed while there is nothing to buy
        }
        m_index = index;
        if (owned) {
            engine::log::tracef(" 选中的皮肤 ", index);
            user.Data().SkinIndex = index;
            user.save();
        }
    }
}

void ShopSkinUI::Buy() {
    User& user = User::Instance(scene());
    GameData& data = user.Data();
    // A balance equal to the price is enough: 6000 buys and leaves 0, 5999 is refused with nothing
    // changed.
    if (data.money < SkinPrice) return engine::log::trace("购买失败");
    data.money -= SkinPrice;
    SendMoney(scene(), data.money);
    if (!owns(data, m_index)) data.SkinUnLockLst.push_back(m_index);
    user.save();
    // The skin is in the unlock list by now, so this pass hides its lock, disables Btn_1 and saves
    // the skin as the chosen one.
    SelectIndex(m_index);
    engine::log::trace("购买成功");
}

void ShopSkinUI::WatchVideo() {
    engine::log::trace("看视频");
    engine::Handle<ShopSkinUI> self(this);
    // The result arrives through a callback, possibly after the shop is gone, hence the handle.
    // The reward is paid, saved and announced only on success and while the shop still exists.
    VideoADPlayMgr::Instance(scene()).Open([self](bool success) {
        if (!self || !success) return;
        User& user = User::Instance(self->scene());
        AddDiamonds(user.Data(), VideoReward, "the shop video's reward");
        user.save();
        SendMoney(self->scene(), user.Data().money);
    });
}

// Compares saved skins, not the marked entry, so looking at an unowned skin rebuilds nothing.
// Opened with 0 and closed with 1 saved, the runner is loaded anew with skin 1; going from 0 to 1
// and back to 0 leaves it alone.
void ShopSkinUI::CloseShop() {
    int saved = User::Instance(scene()).Data().SkinIndex;
    if (m_initSelectIndex != saved) {
        if (GameLevelMgr* builder = GameLevelMgr::Existing(scene()))
            builder->LoadPlayer(saved);
        else
            engine::log::error("ShopSkinUI: no level builder to change the runner's skin");
    }
    Hide();
}

} // namespace game
