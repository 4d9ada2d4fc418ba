#pragma once
// A one-shot burst of particles: on play, `count` particles leave the object's position in random
// directions at up to `speed`, fall with `gravity`, fade and shrink, and are gone after `lifetime`
// seconds of game time. Particles live in world space, so a moving emitter leaves them behind; until the
// burst's first step they still start from where the emitter is then, so an effect taken from a pool
// (enabled, so played, before it is placed) bursts where it was placed in that frame.
// Drawn camera-facing and blended over the scene: soft round dots, or hearts (a kiss).
// In a scene whose renderer never makes a pixel (the null back end of a headless run without
// screenshots) a burst keeps its timing (playing, looping, ending) but makes and flies no particles:
// nothing else reads them, and they draw from a generator of their own.

#include "engine/core/math.h"
#include "engine/render/render_component.h"

#include <cstdint>
#include <vector>

namespace engine {

// What each particle looks like.
enum class ParticleShape : std::uint8_t { Dot, Heart };

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float sizeFactor = 1; // each particle a little different
};

class ParticleBurst final : public RenderComponent {
public:
    ParticleBurst() : RenderComponent(Kind::ParticleBurst) {}

    int count = 24;
    float speed = 4.0f; // units per second, the fastest particle
    Color color{1.0f, 0.9f, 0.3f, 1.0f};
    float size = 0.25f;    // world units across, at birth
    float lifetime = 1.0f; // seconds
    float gravity = 6.0f;  // units per second squared, downwards
    bool playOnEnable = true;
    bool loop = false; // start a new burst each time one ends (sparkles)
    ParticleShape shape = ParticleShape::Dot;

    // Starts a new burst (a burst still flying is replaced); playing lasts `lifetime` of game time.
    // No particles when the scene's renderer draws no pixels.
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }
    // Seconds from play to the last particle's end.
    float duration() const { return lifetime; }
    const std::vector<Particle>& particles() const { return m_particles; }

    // Colour and size of a particle now (fading and shrinking with age).
    Color colorOf(const Particle& particle) const;
    float sizeOf(const Particle& particle) const;

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    float random01();

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_placed = false; // the first step has taken the emitter's position
    float m_elapsed = 0;
    std::uint32_t m_seed = 0;
};

} // namespace engine
