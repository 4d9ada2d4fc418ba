// The pause panel and the count-in.

#include "game/screens/pause_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/result_screen.h"

#include <cstdio>
#include <string>

namespace game {
namespace {

// Shows either the pause panel or the count-in number, and passes button presses on to callbacks
// set from outside. awake finds the parts and connects the buttons through wire, which returns the
// button's object, or null when there is none. ShowPanel and ShowCountIn each activate the root
// and switch one child on and the other off, so the two are not shown together; Hide turns off the
// root alone.
engine::Object* wire(engine::Object& root, const char* path, std::function<void()> onClick) {
    engine::Button* button = FindScreenButton(root, path, "PauseUI");
    if (!button) return nullptr;
    button->onClick().addListener(std::move(onClick));
    return &button->object();
}

} // namespace

void PauseUI::awake() {
    m_panel = object().find("Panel");
    m_countIn = object().find("CountIn");
    if (engine::Object* count = m_countIn.get()) m_countText = count->getComponent<engine::Text>();
    // The text is taken from CountIn itself, so a null m_countText covers both a missing object
    // and a missing text component.
    if (!m_panel || !m_countText) engine::log::error("PauseUI: the template needs \"Panel\" and \"CountIn\"");
    engine::Handle<PauseUI> self(this);
    m_resume = wire(object(), "Panel/ResumeBtn", [self] {
        // The member is read at the moment of the press, so a callback may be set or replaced
        // after awake, and an unset one is skipped.
        if (self && self->m_onResume) self->m_onResume();
    });
    m_quit = wire(object(), "Panel/QuitBtn", [self] {
        if (self && self->m_onQuit) self->m_onQuit();
    });
    // Digits of the count-in are drawn ahead, so the first one shown costs nothing.
    if (engine::Text* text = m_countText.get()) text->setPreparedCharacters("0123456789");
}

void PauseUI::ShowPanel() {
    object().setActive(true);
    if (engine::Object* panel = m_panel.get()) panel->setActive(true);
    if (engine::Object* count = m_countIn.get()) count->setActive(false);
}

void PauseUI::ShowCountIn(int number) {
    object().setActive(true);
    if (engine::Object* panel = m_panel.get()) panel->setActive(false);
    if (engine::Object* count = m_countIn.get()) count->setActive(true);
    // The text is rewritten only when the number changes, so calling this every frame with the
    // same number does not set it again.
    if (engine::Text* text = m_countText.get(); text && number != m_shownNumber) {
        // Room for the longest int, "-2147483648", which is 11 characters and the terminator.
        char digits[12];
        std::snprintf(digits, sizeof digits, "%d", number);
        text->setText(digits);
    }
    m_shownNumber = number;
}

void PauseUI::Hide() {
    object().setActive(false);
    m_shownNumber = 0;
}

bool PauseUI::PanelShown() const {
    return object().activeInHierarchy() && m_panel && m_panel->activeSelf();
}

bool PauseUI::CountInShown() const {
    return object().activeInHierarchy() && m_countIn && m_countIn->activeSelf();
}

} // namespace game
