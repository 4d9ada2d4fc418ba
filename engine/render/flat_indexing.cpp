#include "engine/render/flat_indexing.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// A position by its bits: corners are shared only where they are exactly the same point.
struct PositionKey {
    std::array<std::uint32_t, 3> bits;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
    std::size_t operator()(const PositionKey& k) const {
        std::size_t h = k.bits[0];
        h = h * 0x9E3779B97F4A7C15ull + k.bits[1];
        return h * 0x9E3779B97F4A7C15ull + k.bits[2];
    }
};

PositionKey keyOf(const Vec3& p) {
    PositionKey k;
    std::memcpy(k.bits.data(), &p, sizeof k.bits);
    return k;
}

} // namespace

FlatIndexedMesh indexForFlatShading(const std::vector<MeshVertex>& triangles) {
    FlatIndexedMesh out;
    const std::size_t count = triangles.size() / 3;
    // The vertices made so far at each position.
    std::unordered_map<PositionKey, std::vector<std::uint32_t>, PositionHash> at;
    auto make = [&](const MeshVertex& v) {
        auto id = std::uint32_t(out.vertices.size());
        out.vertices.push_back({v.position, v.normal, {0, 0}});
        at[keyOf(v.position)].push_back(id);
        return id;
    };
    auto withNormal = [&](const MeshVertex& v) -> std::int64_t {
        auto it = at.find(keyOf(v.position));
        if (it == at.end()) return -1;
        for (std::uint32_t id : it->second)
            if (out.vertices[id].normal == v.normal) return id;
        return -1;
    };

    // First every triangle's provoking vertex: one with its normal at one of its corners, else one
    // made at a corner where no vertex is yet, else another vertex at a corner. Corners are tried
    // last one first, so most triangles keep their order.
    constexpr int kOrder[3] = {2, 0, 1};
    std::vector<int> provoking(count, 2);
    std::vector<std::uint32_t> provokingId(count, 0);
    for (std::size_t t = 0; t < count; ++t) {
        const MeshVertex* corner = &triangles[t * 3];
        bool found = false;
        for (int k : kOrder) {
            std::int64_t id = withNormal(corner[k]);
            if (id < 0) continue;
            provoking[t] = k;
            provokingId[t] = std::uint32_t(id);
            found = true;
            break;
        }
        if (found) continue;
        for (int k : kOrder)
            if (!at.count(keyOf(corner[k].position))) {
                provoking[t] = k;
                break;
            }
        provokingId[t] = make(corner[provoking[t]]);
    }
    // Then the other corners: any vertex at their place (made now where there is none).
    for (std::size_t t = 0; t < count; ++t) {
        const MeshVertex* corner = &triangles[t * 3];
        // Turned so that the provoking corner comes last: (k+1, k+2, k) keeps the winding.
        for (int step = 1; step <= 3; ++step) {
            const int k = (provoking[t] + step) % 3;
            std::uint32_t id = provokingId[t];
            if (k != provoking[t]) {
                auto it = at.find(keyOf(corner[k].position));
                id = it != at.end() ? it->second.front() : make(corner[k]);
            }
            out.indices.push_back(std::uint16_t(id));
        }
    }
    if (out.vertices.size() > 0xFFFF) return {};
    return out;
}

} // namespace engine
