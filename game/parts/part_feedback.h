#pragma once
// Sound and vibration as course parts and the runner ask for them. The sound group and the vibration
// service answer through the two ports below, registered as scene services; a scene without them
// (tests, tools) plays and shakes nothing.

#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

// Durations in milliseconds.
enum class Vibration : long { SHORT = 100, MEDIUM = 250, LONG = 500, VERY_LONG = 1000 };

// Plays a clip of the sound folder by its bare name, once.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    virtual void PlaySound(const std::string& name) = 0;
};

class VibrationPort {
public:
    virtual ~VibrationPort() = default;
    virtual void Vibrate(long milliseconds) = 0;
};

struct SoundExtension {
    static void PlaySound(engine::Scene& scene, std::string_view name);
};

struct Extension {
    // Vibrates only while the saved vibration switch (OpenShake) is on.
    static void Shake(engine::Scene& scene, Vibration vibration);
};

} // namespace game
