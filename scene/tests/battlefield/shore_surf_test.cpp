// The surf along the sample planet's shores, where its program puts it: while a strip shows, its
// foam lies on the water beside the shore the player sees (the drawn patches' triangles, not the
// finer height field), not out at sea nor across a strait.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/gfx/shaders/surf_shader_program.h"
#include "model/maps/map_terrain_section.h"
#include "model/tests/maps/drawn_ground.h"
#include "scene/battlefield/battlefield_marks.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/tests/effects/geometry_test_support.h"

namespace {

using namespace geometrytest;

// How far showing foam may lie from the drawn shore: a sixth of a hex (hexes are 70 units high).
constexpr float kNearShore = 12.0f;
// The strip is laid 1 unit over the water; ground that low still lets it be seen.
constexpr float kOverWater = 1.0f;

class ShoreSurfTest : public GeometryTest {
protected:
    enMap map;
    // The ground on screen: the patches' triangles, coarser than the height field.
    const groundtest::DrawnGround drawn{terraintest::SampleSection()};

    float Ground(float x, float z) const { return drawn.height(x, z).value_or(map.waterLevel - 100.0f); }
    bool Land(float x, float z) const { return Ground(x, z) >= map.waterLevel; }

    // The distance from (x, z) to the nearest drawn ground out of the water; the reach plus one
    // when there is none within it.
    float DistanceToLand(float x, float z, float reach) const {
        return drawn.distanceAbove(x, z, map.waterLevel, reach).value_or(reach + 1.0f);
    }

    static std::vector<enStripVertex> Vertices(const enGeometryEffect& strip) {
        std::vector<enStripVertex> out;
        enVertexBuffer* b = strip.mesh ? strip.mesh->vertexBuffer : nullptr;
        if (!b || !b->data || b->stride() != sizeof(enStripVertex)) return out;
        out.resize(b->vertexCount());
        if (!out.empty()) std::memcpy(out.data(), b->data.get(), out.size() * sizeof(enStripVertex));
        return out;
    }
};

TEST_F(ShoreSurfTest, ShowingFoamLiesOnTheWaterBesideTheDrawnShore) {
    const std::vector<uint8_t> section = SerializeTerrainSection(terraintest::SampleSection());
    ASSERT_TRUE(map.loadFromBytes(section.data(), section.size()));
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    ASSERT_GT(BuildShoreSurf(map, world, 0.0f), 0);
    std::vector<enTransform*> found;
    world.collectEffectsOfKind(found, kKindStripGeometry);
    ASSERT_FALSE(found.empty());

    // Every strip through a whole wave in quarter seconds: the shifts of its inner and outer
    // edges while it shows at all; between the two ends of its path a vertex lies nearer the
    // shore line than at one of them, so each vertex is checked at both.
    constexpr float kStep = 0.25f;
    int shown = 0, farOut = 0, onLand = 0, offshore = 0;
    float farthest = 0.0f;
    for (enTransform* t : found) {
        auto* strip = dynamic_cast<enGeometryEffect*>(t);
        ASSERT_NE(strip, nullptr);
        float lowest[2] = {1e9f, 1e9f}, highest[2] = {-1e9f, -1e9f};
        for (float time = 0.0f; time < 11.0f; time += kStep) {
            strip->update(kStep);
            if (strip->item.d3dMaterial.emissive.a <= 0.0f) continue;
            // A showing strip keeps its shoreward edge on the shore line: one wholly out at sea
            // is a thin pale line floating offshore along the hex edges.
            if (SurfVertexShift(strip->item.shaderParameters[0], strip->item.shaderParameters[1], 1.0f) < 0.0f)
                ++offshore;
            for (int edge = 0; edge < 2; ++edge) {
                const float shift = SurfVertexShift(strip->item.shaderParameters[0],
                                                    strip->item.shaderParameters[1], static_cast<float>(edge));
                lowest[edge] = std::min(lowest[edge], shift);
                highest[edge] = std::max(highest[edge], shift);
            }
        }
        ASSERT_LT(lowest[0], 1e9f) << "a strip that never shows";
        const std::vector<enStripVertex> vertices = Vertices(*strip);
        ASSERT_FALSE(vertices.empty());
        for (const enStripVertex& v : vertices) {
            const int edge = v.edge > 0.5f ? 1 : 0;
            for (float shift : {lowest[edge], highest[edge]}) {
                const float x = v.base.x + v.base.nx * shift, z = v.base.z + v.base.nz * shift;
                ++shown;
                if (Ground(x, z) > map.waterLevel + kOverWater) {
                    ++onLand;
                    continue;
                }
                const float d = DistanceToLand(x, z, 2.0f * kNearShore);
                farthest = std::max(farthest, d);
                farOut += d > kNearShore ? 1 : 0;
            }
        }
    }
    ASSERT_GT(shown, 2000);
    EXPECT_EQ(offshore, 0) << "moments a showing strip stood wholly out at sea";
    EXPECT_EQ(farOut, 0) << farOut << " of " << shown << " showing foam vertices more than " << kNearShore
                         << " units out at sea; the farthest " << farthest;
    // The foam runs on the water's side of the shore lines: under the ground it is not seen.
    EXPECT_LE(onLand * 20, shown) << onLand << " of " << shown << " showing foam vertices under the ground";
}

}  // namespace
