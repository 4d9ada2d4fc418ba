// The settings panel: sound and vibration switches over the saved settings, the language, the version.

#include "game/screens/setting_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frog_version.h"
#include "game/audio/sound_extension.h"
#include "game/audio/sound_mgr.h"
#include "game/core/user.h"
#include "game/ui/languages.h"

#include <functional>

namespace game {
namespace {

// Only a missing object gives null. An object without a Button is reported but still returned, so
// showSwitch can go on setting its pictures even though no press will reach it.
engine::Object* findSwitch(engine::Object& panel, const char* path, std::function<void()> onClick) {
    engine::Object* found = panel.find(path);
    if (!found) {
        engine::log::errorf("SettingUI: the template has no ", path);
        return nullptr;
    }
    if (auto* button = found->getComponent<engine::Button>())
        button->onClick().addListener(std::move(onClick));
    else
        engine::log::errorf("SettingUI: ", path, " is not a button");
    return found;
}

// Exactly one of the two pictures is active: img_1 for on, img_2 for off. A null button is
// accepted because callers pass a handle's get(), which is null when awake did not find the
// switch.
void showSwitch(engine::Object* button, bool on) {
    if (!button) return;
    if (engine::Object* img = button->find("img_1")) img->setActive(on);
    if (engine::Object* img = button->find("img_2")) img->setActive(!on);
}

} // namespace

void SettingUI::awake() {
    // The listeners hold a handle and test it on each press, so a button that outlives the panel
    // does not call into a destroyed object.
    engine::Handle<SettingUI> self(this);
    m_sound = findSwitch(object(), "TopLeft/Sound", [self] {
        if (self) self->ToggleSound();
    });
    m_shake = findSwitch(object(), "TopLeft/Shake", [self] {
        if (self) self->ToggleShake();
    });
    m_language = findSwitch(object(), "TopLeft/Language", [self] {
        if (self) self->NextLanguage();
    });
    if (engine::Object* version = object().find("TopLeft/Version"))
        if (auto* label = version->getComponent<engine::Text>())
            label->setText(std::string("v") + FROG_VERSION);
    // Has to follow the lookups above, since refresh draws through m_sound and m_shake.
    refresh();
}

void SettingUI::onEnable() {
    refresh();
}

void SettingUI::Show() {
    object().setActive(true);
}

void SettingUI::Hide() {
    object().setActive(false);
}

void SettingUI::ToggleSound() {
    User& user = User::Instance(scene());
    // Flips the saved flag and keeps its new value in `on`. From true, `on` becomes false and the
    // mute call below gets true.
    bool on = user.Data().OpenSound = !user.Data().OpenSound;
    engine::log::trace(on ? "SettingUI: sound on" : "SettingUI: sound off");
    user.save();
    if (SoundMgr* sound = SoundMgr::Existing(scene()))
        SoundExtension::Mute_SoundGroup(*sound, !on);
    else
        engine::log::error("SettingUI: no sound manager to mute");
    showSwitch(m_sound.get(), on);
}

void SettingUI::ToggleShake() {
    User& user = User::Instance(scene());
    bool on = user.Data().OpenShake = !user.Data().OpenShake;
    user.save();
    showSwitch(m_shake.get(), on);
}

void SettingUI::NextLanguage() {
    auto* ui = scene().service<engine::UiSystem>();
    // Without the UI system there is no current language to step from, so the saved choice stays
    // as it is.
    if (!ui) return;
    User& user = User::Instance(scene());
    // The step is counted from the language the string table shows now, not from the saved one.
    // The game:: prefix is needed because the plain name would find this member function, which
    // takes no argument.
    user.Data().Language = game::NextLanguage(ui->strings().language());
    user.save();
    ShowLanguage(scene(), user.Data().Language);
}

void SettingUI::refresh() {
    const GameData& data = User::Instance(scene()).Data();
    showSwitch(m_sound.get(), data.OpenSound);
    showSwitch(m_shake.get(), data.OpenShake);
}

} // namespace game
