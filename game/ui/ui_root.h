#pragma once
// The UI root: the object every screen lives under, with the UI camera and the launch splash. Screens are
// loaded from templates as its direct children and found again by their component type; it also shows
// and hides the loading overlay for the ad play managers.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/io/object_template.h"
#include "engine/ui/image.h"
#include "game/core/mono_singleton.h"
#include "game/ui/loading_overlay.h"
#include "game/ui/loading_ui.h"

#include <string>
#include <string_view>

namespace game {

class UIRoot : public MonoSingleton<UIRoot>, public LoadingOverlay {
public:
    static constexpr const char* kLoadingUIPath = "UtilityUI/LoadingUI";

    // Set in the scene: the object of the camera that renders the canvas, and the launch picture.
    engine::Handle<engine::Object> UICamera;
    engine::Handle<engine::Image> Splash;

    // A new copy of the screen template at `name` under the root, keeping its local layout, and the T on
    // its root object; none (silently) when there is no such template, none when the copy has no T.
    template <class T>
    T* LoadUI(std::string_view name) {
        engine::Object* screen = instantiate(name);
        return screen ? screen->getComponent<T>() : nullptr;
    }
    // The T of the first direct child (in child order, inactive ones too) whose own object carries one.
    template <class T>
    T* FindUI() const {
        for (engine::Object* child : object().children())
            if (T* screen = child->getComponent<T>()) return screen;
        return nullptr;
    }

    void ShowLoadingUI() override;
    void HideLoadingUI() override;
    // Loads the loading overlay hidden when there is none yet, so that the first wait for an ad, on the
    // frame a result arrives, builds nothing.
    void PrepareLoadingUI();

private:
    engine::Object* instantiate(std::string_view name);
};

// Opening and closing screens of the screen contract by type.
struct GameExtend {
    template <class T>
    static void ShowUI(UIRoot& uiRoot, std::string_view resPath) {
        T* screen = uiRoot.FindUI<T>();
        if (!screen) screen = uiRoot.LoadUI<T>(resPath);
        if (screen) static_cast<UIInterface*>(screen)->Show();
    }
    template <class T>
    static void HideUI(UIRoot& uiRoot) {
        if (T* screen = uiRoot.FindUI<T>()) static_cast<UIInterface*>(screen)->Hide();
    }
};

} // namespace game
