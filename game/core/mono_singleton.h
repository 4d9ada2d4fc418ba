#pragma once
// The base of every service component: one instance per scene (the game has one scene for its whole
// run), registered as the scene's service of its own type and reached with `T::Instance(scene)`, which
// makes it on a new object named after the class when there is none. A second component of the class
// destroys itself at creation; the first stays registered.

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/core/type_name.h"

#include <string>

namespace game {

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T& Instance(engine::Scene& scene) {
        if (T* existing = Existing(scene)) return *existing;
        engine::Object& holder = scene.createObject(ClassName(typeid(T)));
        return holder.addComponent<T>(); // its creation step registers it
    }
    // The registered instance, or none.
    static T* Existing(const engine::Scene& scene) {
        T* registered = scene.service<T>();
        return registered && !registered->isDestroying() ? registered : nullptr;
    }

    // The creation step; classes that add their own run this first.
    void awake() override {
        T* registered = Existing(scene());
        if (registered && registered != this) {
            engine::log::tracef(ClassName(typeid(T)), ": a second instance on ", object().name(),
                                " removes itself");
            scene().destroy(this);
            return;
        }
        scene().template setService<T>(static_cast<T*>(this));
        object().setName(ClassName(typeid(T)));
    }
    void onDestroy() override {
        if (scene().template service<T>() == this) scene().template setService<T>(nullptr);
    }

    // A duplicate that removed itself does nothing more.
    bool IsRegistered() const { return scene().template service<T>() == this; }

protected:
    MonoSingleton() = default;
};

} // namespace game
