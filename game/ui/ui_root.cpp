// Loading screens under the UI root and the loading overlay.

#include "game/ui/ui_root.h"

#include "engine/core/scene.h"
#include "engine/io/resources.h"

namespace game {

engine::Object* UIRoot::instantiate(std::string_view name) {
    auto* templates = scene().service<engine::TemplateLibrary>();
    auto* resources = scene().service<engine::Resources>();
    // A missing template is no error here: the caller shows nothing.
    if (!templates || !resources || !resources->exists(name, engine::ResourceKind::Json)) return nullptr;
    return templates->instantiate(name, scene(), &object());
}

void UIRoot::ShowLoadingUI() {
    LoadingUI* loading = FindUI<LoadingUI>();
    if (!loading) loading = LoadUI<LoadingUI>(kLoadingUIPath);
    if (loading) loading->Show();
}

void UIRoot::PrepareLoadingUI() {
    if (FindUI<LoadingUI>()) return;
    if (LoadingUI* loading = LoadUI<LoadingUI>(kLoadingUIPath)) loading->Hide();
}

void UIRoot::HideLoadingUI() {
    if (LoadingUI* loading = FindUI<LoadingUI>()) loading->Hide();
}

} // namespace game
