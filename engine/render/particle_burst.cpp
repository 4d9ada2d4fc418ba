/*
 * Simulates a burst on the CPU: play fills m_particles, update ages and moves them, and colorOf
 * and sizeOf work out the look from a particle's age. The burst ends as a whole when m_elapsed
 * reaches lifetime, so particles are not removed one by one.
 */
#include "engine/render/particle_burst.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Particles draw from their own generator: a visual effect must not shift the game's random sequence.
std::atomic<std::uint32_t> g_nextSeed{0x9e3779b9u};
constexpr float kPi = 3.14159265358979f;
} // namespace

// Xorshift never leaves zero, so a zero m_seed can mean "not seeded yet", and `| 1u` keeps a fresh
// seed from being zero.
float ParticleBurst::random01() {
    // xorshift32: tiny, fast, and good enough for sparks.
    if (m_seed == 0) m_seed = g_nextSeed.fetch_add(0x6d2b79f5u) | 1u;
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    // 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return float(m_seed >> 8) / float(1u << 24);
}

void ParticleBurst::play() {
    // Written as !(lifetime > 0) so that NaN is refused too; colorOf and sizeOf divide by
    // lifetime.
    if (count < 0 || !(lifetime > 0) || !std::isfinite(speed)) {
        log::errorf("ParticleBurst on \"", object().name(), "\": count ", count, ", lifetime ", lifetime,
                    ", speed ", speed, " cannot burst");
        stop();
        return;
    }
    m_particles.clear();
    m_elapsed = 0;
    m_playing = true;
    m_placed = false;
    // The timing state is set before this return, so update still ends or loops a burst that has
    // no particles.
    if (!Renderer::mayDraw(scene())) return;
    constexpr int kMaxParticles = 10000;
    int n = std::min(count, kMaxParticles);
    Vec3 origin = transform().position();
    m_particles.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // Uniform directions on the sphere, speeds between half and full.
        float z = random01() * 2 - 1, angle = random01() * 2 * kPi;
        // Keeps the direction at unit length: z = 0.6 gives r = 0.8.
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 direction{r * std::cos(angle), z, r * std::sin(angle)};
        float s = speed * (0.5f + 0.5f * random01());
        m_particles.push_back({origin, direction * s, 0.0f, 0.6f + 0.8f * random01()});
    }
}

void ParticleBurst::stop() {
    m_particles.clear();
    m_playing = false;
}

Color ParticleBurst::colorOf(const Particle& particle) const {
    float t = clamp01(particle.age / lifetime);
    Color c = color;
    // The fade starts slowly: at half its life a particle keeps 75% of its alpha.
    c.a *= 1 - t * t;
    return c;
}

float ParticleBurst::sizeOf(const Particle& particle) const {
    float t = clamp01(particle.age / lifetime);
    return size * particle.sizeFactor * (1 - 0.5f * t);
}

void ParticleBurst::onEnable() {
    if (playOnEnable) play();
}

void ParticleBurst::onDisable() {
    stop();
}

void ParticleBurst::update() {
    if (!m_playing) return;
    float dt = scene().time().deltaTime();
    m_elapsed += dt;
    // A looping burst restarts from zero, dropping any time past lifetime.
    if (m_elapsed >= lifetime) {
        if (loop)
            play();
        else
            stop();
        return;
    }
    if (m_particles.empty()) return;
    if (!m_placed) {
        // Every particle left from the same point: move them to where the emitter stands now.
        m_placed = true;
        // No particle has moved yet, so the first one's position still is the origin they all
        // share.
        Vec3 moved = transform().position() - m_particles.front().position;
        for (Particle& p : m_particles)
            p.position += moved;
    }
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
}

} // namespace engine
