/*
 * Turns baked vertex poses into a fixed animation object, and to and from its byte format. Both
 * create, for points made in memory, and decode, for bytes, run sizeProblem before they reach the
 * private constructor, which checks nothing itself and indexes its arrays on the strength of those
 * checks. The constructor derives the rest mesh and the bounds from the points. encode writes the
 * stored values in the layout decode reads, and positionAt blends the same points on the CPU.
 */
#include "engine/render/vertex_animation.h"

#include "engine/core/log.h"
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Atomic, so animations constructed on several threads at once still draw distinct serials.
std::atomic<std::uint64_t> g_nextSerial{1};
constexpr char kMagic[4] = {'F', 'V', 'A', '1'};
constexpr std::size_t kHeaderBytes = 16;
// Positions live in one float texture of at most 1024 x 2048 texels (what every GLES 3 device offers).
constexpr std::size_t kMaxPoints = std::size_t(1024) * 2048;

// Shifting instead of copying memory gives little-endian bytes on any host: 0x01020304 is written
// as 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The bit pattern passes through an integer by memcpy, which is well defined where a pointer cast
// would not be, so encoding does not round the value.
void putF32(std::string& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    putU32(out, v);
}

std::uint32_t getU32(const char* p) {
    std::uint32_t v = 0;
    // The cast to unsigned char matters where char is signed: a byte 0xFF would otherwise widen to
    // 0xFFFFFFFF and set the bits of the higher bytes too.
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

float getF32(const char* p) {
    std::uint32_t v = getU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Why these sizes cannot make an animation, or empty.
std::string sizeProblem(std::size_t vertices, std::size_t frames, float framesPerSecond) {
    if (vertices == 0 || vertices % 3 != 0)
        return "its vertex count " + std::to_string(vertices) + " is not a positive multiple of 3";
    if (frames < 2) return "it has " + std::to_string(frames) + " frames; it needs 2 or more";
    // Dividing instead of multiplying cannot overflow, however large the counts in a file, and the
    // test above has ruled out zero frames. With 2 frames the limit is 2097152 / 2 = 1048576
    // vertices.
    if (vertices > kMaxPoints / frames)
        return "its " + std::to_string(vertices) + " vertices x " + std::to_string(frames) +
               " frames exceed " + std::to_string(kMaxPoints) + " points";
    if (!std::isfinite(framesPerSecond) || !(framesPerSecond > 0))
        return "its frame rate " + std::to_string(framesPerSecond) + " is not a positive number";
    return {};
}

} // namespace

VertexAnimation::VertexAnimation(std::string name, std::vector<Vec2> uvs, std::vector<Vec3> positions,
                                 int frameCount, float framesPerSecond)
    : m_name(std::move(name)), m_uvs(std::move(uvs)), m_positions(std::move(positions)),
      m_frameCount(frameCount), m_framesPerSecond(framesPerSecond), m_serial(g_nextSerial++) {
    // The body reads the members, because the parameters have been moved from by now. Only the
    // first uvs.size() points, frame 0, go into the mesh.
    std::vector<MeshVertex> rest(m_uvs.size());
    for (std::size_t i = 0; i < rest.size(); i += 3) {
        const Vec3 &a = m_positions[i], &b = m_positions[i + 1], &c = m_positions[i + 2];
        Vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        // A triangle without area has a cross product of about zero length, and dividing by that
        // would put NaN in the mesh, so it gets a fixed normal.
        n = length > 1e-9f ? n / length : Vec3(0, 0, -1);
        for (std::size_t k = 0; k < 3; ++k)
            rest[i + k] = {m_positions[i + k], n, m_uvs[i + k]};
    }
    m_mesh = std::make_shared<Mesh>(m_name, std::move(rest));
    // Starting from a real point instead of zero keeps the origin out of the box when the
    // animation lies away from it.
    m_min = m_max = m_positions.front();
    for (const Vec3& p : m_positions) {
        m_min = glm::min(m_min, p);
        m_max = glm::max(m_max, p);
    }
}

std::shared_ptr<const VertexAnimation> VertexAnimation::create(std::string name, std::vector<Vec2> uvs,
                                                               std::vector<Vec3> positions,
                                                               float framesPerSecond) {
    const std::size_t vertices = uvs.size();
    // The division rounds down, so a partial last frame is caught separately below: 3 uvs with 8
    // positions give 2 frames, which pass sizeProblem, but 2 x 3 = 6 is not 8.
    const std::size_t frames = vertices ? positions.size() / vertices : 0;
    std::string problem = sizeProblem(vertices, frames, framesPerSecond);
    if (problem.empty() && positions.size() != frames * vertices)
        problem = std::to_string(positions.size()) + " positions are not a whole number of frames";
    if (!problem.empty()) {
        log::errorf("vertex animation \"", name, "\": ", problem);
        return nullptr;
    }
    return std::shared_ptr<const VertexAnimation>(new VertexAnimation(
        std::move(name), std::move(uvs), std::move(positions), int(frames), framesPerSecond));
}

std::shared_ptr<const VertexAnimation> VertexAnimation::decode(std::string_view bytes, std::string name) {
    auto refuse = [&](const std::string& why) {
        log::errorf("vertex animation \"", name, "\" is unreadable: ", why);
        return nullptr;
    };
    // The length test comes first, so the magic and the three header fields are read within the
    // buffer.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return refuse("it does not start with \"FVA1\" and a header");
    const std::size_t vertices = getU32(bytes.data() + 4);
    const std::size_t frames = getU32(bytes.data() + 8);
    const float framesPerSecond = getF32(bytes.data() + 12);
    if (std::string problem = sizeProblem(vertices, frames, framesPerSecond); !problem.empty())
        return refuse(problem);
    // Tested before the arrays are allocated, so a short file with large counts costs no memory
    // and the reads below stay in bounds. 3 vertices and 2 frames need 16 + 3 x 8 + 2 x 3 x 12 =
    // 112 bytes.
    const std::size_t expected = kHeaderBytes + vertices * 8 + frames * vertices * 12;
    if (bytes.size() != expected)
        return refuse(std::to_string(bytes.size()) + " bytes where its sizes need " +
                      std::to_string(expected));

    const char* p = bytes.data() + kHeaderBytes;
    bool finite = true;
    // Reads one float and steps past it. A non-finite value only clears the flag, so the loops run
    // to the end and the file is refused once, after them.
    auto next = [&] {
        float f = getF32(p);
        p += 4;
        finite = finite && std::isfinite(f);
        return f;
    };
    std::vector<Vec2> uvs(vertices);
    for (Vec2& uv : uvs) {
        uv.x = next();
        uv.y = next();
    }
    std::vector<Vec3> positions(frames * vertices);
    for (Vec3& q : positions) {
        q.x = next();
        q.y = next();
        q.z = next();
    }
    if (!finite) return refuse("it holds a number that is not finite");
    return std::shared_ptr<const VertexAnimation>(new VertexAnimation(
        std::move(name), std::move(uvs), std::move(positions), int(frames), framesPerSecond));
}

std::string VertexAnimation::encode() const {
    std::string out(kMagic, 4);
    out.reserve(kHeaderBytes + m_uvs.size() * 8 + m_positions.size() * 12);
    putU32(out, std::uint32_t(m_uvs.size()));
    putU32(out, std::uint32_t(m_frameCount));
    putF32(out, m_framesPerSecond);
    for (const Vec2& uv : m_uvs) {
        putF32(out, uv.x);
        putF32(out, uv.y);
    }
    for (const Vec3& q : m_positions) {
        putF32(out, q.x);
        putF32(out, q.y);
        putF32(out, q.z);
    }
    return out;
}

Vec3 VertexAnimation::positionAt(int vertex, float seconds) const {
    float frame =
        std::isfinite(seconds) ? std::clamp(seconds * m_framesPerSecond, 0.0f, float(m_frameCount - 1)) : 0;
    // Stopping at the last pair keeps first + 1 a valid frame. With 3 frames at 10 a second, 0.15
    // s is frame 1.5, halfway between poses 1 and 2; 5 s clamps to frame 2, so first is 1 and the
    // blend weight 1 gives the last pose.
    int first = std::min(int(frame), m_frameCount - 2);
    return glm::mix(position(first, vertex), position(first + 1, vertex), frame - float(first));
}

} // namespace engine
