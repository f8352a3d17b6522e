// The terrain section: the sample planet's section as the map writer makes it loads into a map,
// a world and its water; malformed sections made by the same writer are refused with one line.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/streams/memory_stream.h"
#include "core/gfx/textures/texture.h"
#include "model/maps/map_file.h"
#include "scene/terrain/map_patch.h"
#include "scene/terrain/map_section.h"
#include "scene/terrain/water_surface.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

using namespace terraintest;
namespace gfx = plat::gfx;

// Each reading hands back the current value and then moves it on by 2.7, so successive calls give
// 0, 2.7, 5.4 and so on. It is a global because SetTerrainClock is given a plain function, which
// has nowhere else to keep the count.
float gMapLoadClock = 0.0f;
float MapLoadClock() {
    const float now = gMapLoadClock;
    gMapLoadClock += 2.7f;  // the patches take 2.7 s
    return now;
}

class MapSectionTest : public TerrainTest {
protected:
    MapSectionTest() {
        // The reading outlives a single test, so it goes back to zero before the clock is
        // installed. The base fixture's destructor takes the clock away again.
        gMapLoadClock = 0.0f;
        SetTerrainClock(MapLoadClock);
    }
    static std::vector<uint8_t> Bytes(const XTerrainSectionData& s) { return SerializeTerrainSection(s); }
};

TEST_F(MapSectionTest, TheSamplePlanetLoadsItsTerrainWorldAndWater) {
    // Through the map file as the game folder holds it.
    const XMapDescription& desc = SamplePlanet();
    // SamplePlanet ignores read and parse errors and then returns whatever description it has, so
    // this width check stops the test before an unread map causes confusing failures further on.
    ASSERT_EQ(desc.width, 48);
    std::filesystem::create_directories(dir.path() / "maps");
    ASSERT_TRUE(WritePlainMapFile(desc, dir / "maps/sample_planet.map"));
    SetMapsFolder(dir / "maps");
    XMapFile file;
    ASSERT_TRUE(file.Open("sample_planet.map"));
    auto stream = file.OpenTerrainStream();
    // The maps folder is a setting shared by the whole process, so it goes back before the stream
    // is checked and a missing stream cannot leave it pointing at the temporary folder.
    SetMapsFolder("./maps/");
    ASSERT_TRUE(stream);
    enMap map;
    ASSERT_TRUE(map.load(*stream));

    EXPECT_EQ(map.hexColumns, 48u);
    EXPECT_EQ(map.patchColumns, 4);
    EXPECT_EQ(map.fullHexes, 0);
    EXPECT_FLOAT_EQ(map.getWorldWidth(), 62 * 48);
    EXPECT_FLOAT_EQ(map.heightField->xScale, 2 * 62 * 48 / static_cast<float>(map.heightField->width));
    // Clock readings 2.7 s apart are expected as 2000, not 2700: the fraction of a second does not
    // reach the logged figure.
    EXPECT_EQ(log.Count("Loading Map : 2000"), 1);
    EXPECT_EQ(progress().front(), 20);
    EXPECT_EQ(progress()[1], 20);
    // From the second report to the fifth the value climbs from 20 to 65, which is 15 a report on
    // average.
    EXPECT_EQ(progress()[4], 65);
    EXPECT_EQ(progress().back(), 90);
    EXPECT_FLOAT_EQ(map.lightMaterial.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(map.diffuseLight[1], 0.75f);
    EXPECT_EQ(map.placements.size(), 8u);
    EXPECT_FALSE(map.shoreLines.empty());
    // This has to be asserted before the loop, because the stageTwo comparison there would also
    // hold if both pointers were null.
    ASSERT_TRUE(map.environment[3]);
    for (int32_t col = 0; col < 4; ++col) {
        for (int32_t row = 0; row < 4; ++row) {
            auto* patch = dynamic_cast<enMapPatch*>(map.patchAt(col, row));
            ASSERT_TRUE(patch);
            EXPECT_EQ(patch->stageTwo, map.environment[3]);
            // The ground baked from the colour texture and the detail is drawn in its place.
            EXPECT_TRUE(patch->textures[0]);
            ASSERT_TRUE(patch->ground);
            // The patch keeps its source colour texture in its own list while the render item's
            // first slot holds the baked ground, so the two must not be taken for the same
            // texture.
            EXPECT_EQ(patch->item.textures[0], patch->ground);
            EXPECT_TRUE(patch->item.groundBaked);
            EXPECT_EQ(patch->ground->getWidth(), patch->textures[0]->getWidth());
            EXPECT_EQ(patch->item.material, 38);
            EXPECT_FLOAT_EQ(patch->item.d3dMaterial.ambient.r, map.terrainMaterial.ambient.r);
        }
    }
    // A sea hex lies below the water; a hill stands above it.
    gfx::Vec3 sea, hill;
    map.hexToWorld(&sea, {0, 2});
    map.hexToWorld(&hill, {15, 19});
    // The raw ground height is needed here. The height that hexToWorld gives is already raised to
    // the water level plus 0.2, as the next check shows, so it could not reveal a sea floor.
    EXPECT_LT(map.getGroundHeight(sea.x, sea.z), map.waterLevel);
    EXPECT_FLOAT_EQ(sea.y, map.waterLevel + 0.2f);
    EXPECT_GT(hill.y, map.waterLevel + 5.0f);
    // A shore point lands on the surface.
    const gfx::Vec3 shore = map.shoreLines[0][0];
    EXPECT_FLOAT_EQ(shore.y, map.getHeight(shore.x, shore.z));

    // The world: every patch in one leaf, water for every patch and eight around.
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    for (int32_t col = 0; col < 4; ++col) {
        for (int32_t row = 0; row < 4; ++row) {
            int leaves = 0;
            // The lambda is held in a std::function and captures it by reference so that it can
            // call itself for the child nodes.
            std::function<void(enWorldPatch&)> walk = [&](enWorldPatch& p) {
                if (p.isLeaf()) leaves += p.terrainPatch == map.patchAt(col, row) ? 1 : 0;
                for (auto& c : p.children)
                    if (c) walk(*c);
            };
            walk(*world.root());
            // Zero would mean a patch the world never reaches, and two or more a patch held by
            // several leaves.
            EXPECT_EQ(leaves, 1);
        }
    }
    EXPECT_EQ(BuildMapWater(map, world), 16 + 8);
    EXPECT_EQ(world.looseTable().count(), 8);  // the patch surfaces went into their leaves
    std::vector<enTransform*> water;
    world.collectTransformsOfClass(water, kClassWater);
    EXPECT_EQ(water.size(), 24u);
    world.collectEffectsOfKind(water, enWaterSurface::kPatchWaterKind);
    // The second collection appends to the vector without clearing it, so the 24 surfaces found by
    // class are still there and 24 more follow them.
    EXPECT_EQ(water.size(), 24u + 24u);  // the pieces around the map are water of the same kind
    // A frame over the whole map draws every terrain patch.
    world.updateAndDraw(true);
    EXPECT_EQ(gDrawCounters[kDrawCounterTerrainPatches], 16);
}

TEST_F(MapSectionTest, MalformedSectionsAreRefusedWithOneLineAndInstallNoMap) {
    XTerrainSectionData small;
    XMapDescription desc;
    std::string error;
    // A 4 x 4 map with two patches a side gives four patches, numbered 0 to 3, which is why the
    // cases below may alter patches[3]. Odd rows are indented because their hexes sit in odd
    // columns.
    ASSERT_TRUE(ParseMapDescription("size 4 4\nterrain ~ 1\n[terrain]\n~ ~\n ~ ~\n~ ~\n ~ ~\n[countries]\n. .\n . .\n. "
                                    ".\n . .\n[scenery]\npatches 2\n",
                                    desc, error))
        << error;
    ASSERT_TRUE(BuildTerrainSection(desc, small, error)) << error;
    const std::vector<uint8_t> good = Bytes(small);

    struct Case {
        const char* name;
        // Each maker works on its own copy of the small section or of the good bytes, so one case
        // cannot spoil the next.
        std::function<std::vector<uint8_t>()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 7); }, "cut short"},
        {"truncated in a blob", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 200); }, "left"},
        {"oversized blob",
         [&] {
             XTerrainSectionData s = small;
             // One byte over the limit is the smallest blob that must be refused.
             s.environment[2].assign(enTerrainSection::kMaxBlobBytes + 1, 0);
             return Bytes(s);
         },
         "exceeds the limit"},
        {"3 x 3 grid",
         [&] {
             XTerrainSectionData s = small;
             s.patchColumns = s.patchRows = 3;
             // The patch list grows to nine along with the grid, so the counts agree and only the
             // power-of-two rule is broken.
             s.patches.resize(9, s.patches[0]);
             return Bytes(s);
         },
         "power-of-two"},
        {"no texture",
         [&] {
             XTerrainSectionData s = small;
             s.patches[3].textures.clear();
             return Bytes(s);
         },
         "has no texture"},
        {"short height field",
         [&] {
             XTerrainSectionData s = small;
             // The blob is a four-byte size header followed by four bytes a sample. Dropping one
             // byte leaves the last sample with three while the header still promises it whole.
             s.heightField.resize(s.heightField.size() - 1);
             return Bytes(s);
         },
         "height field"},
        {"empty height field",
         [&] {
             XTerrainSectionData s = small;
             // A width of 0 and a depth of 5 need no samples, so the four-byte blob has a
             // consistent length and a length check alone would let it through.
             s.heightField = FieldBlob(0, 5, {});
             return Bytes(s);
         },
         "without samples"},
        {"bad vertex block",
         [&] {
             XTerrainSectionData s = small;
             s.patches[1].vertices[0] = 'X';
             return Bytes(s);
         },
         "VB00"},
        {"index beyond the vertices",
         [&] {
             XTerrainSectionData s = small;
             s.patches[0].indices[12] = 0xFF;
             // Together with the byte before it, this reads as 65535 when taken as one 16-bit
             // value.
             s.patches[0].indices[13] = 0xFF;
             return Bytes(s);
         },
         "beyond"},
        {"placement count past the end",
         [&] {
             std::vector<uint8_t> b = good;
             XTerrainSectionData s = small;
             // Without shore lines the section ends in two counts, which puts the placement count
             // at a known distance from the end. It then claims at least 255 placements with
             // almost no bytes left.
             s.shoreLines.clear();
             b = Bytes(s);
             b[b.size() - 8] = 0xFF;  // m, before k = 0
             return b;
         },
         "placement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = c.make();
        // The log gathers lines across all the cases, so each case compares against the count
        // taken just before its own load.
        const int before = log.Count("Map terrain section refused");
        const int reasonBefore = log.Count(c.reason);
        enMap map;
        EXPECT_FALSE(map.loadFromBytes(bytes.data(), bytes.size()));
        EXPECT_EQ(log.Count("Map terrain section refused"), before + 1);
        EXPECT_EQ(log.Count(c.reason), reasonBefore + 1) << log.Lines().back();
        // A refusal must leave the map as empty as it was built, with neither a patch grid nor a
        // height field.
        EXPECT_EQ(map.patchColumns, 0);
        EXPECT_EQ(map.heightField, nullptr);
    }
    enMap map;
    // The unaltered bytes load, which shows that the refusals came from the alterations and not
    // from the small map itself.
    EXPECT_TRUE(map.loadFromBytes(good.data(), good.size()));
}

TEST_F(MapSectionTest, ReloadReplacesImagesOnlyAndRefusesADifferentSection) {
    const std::vector<uint8_t> bytes = Bytes(SampleSection());
    enMap map;
    ASSERT_TRUE(map.loadFromBytes(bytes.data(), bytes.size()));
    auto* patch = static_cast<enMapPatch*>(map.patchAt(1, 2));
    enTexture* before = patch->textures[0];
    const auto image = before->texture;
    ASSERT_TRUE(map.reloadTexturesFromBytes(bytes.data(), bytes.size()));
    // The texture object stays the same and only the image inside it changes, so pointers to it
    // held elsewhere remain good after a reload.
    EXPECT_EQ(patch->textures[0], before);
    EXPECT_NE(patch->textures[0]->texture, image);
    // The ground is baked again from the new images.
    ASSERT_TRUE(patch->ground);
    EXPECT_EQ(patch->item.textures[0], patch->ground);
    // This count must be taken before the broken section below is loaded, since that adds such a
    // line.
    EXPECT_EQ(log.Count("drawn unbaked"), 0);

    // A colour texture that cannot be read leaves its patch drawn in stages, with one line.
    XTerrainSectionData broken = SampleSection();
    // Patches are stored column by column: entry 6 is 1 * 4 + 2, column 1, row 2. The five bytes
    // begin like a DDS image but end at once, and the section still loads.
    broken.patches[6].textures[0] = {'D', 'D', 'S', ' ', 0};
    const std::vector<uint8_t> brokenBytes = Bytes(broken);
    enMap second;
    ASSERT_TRUE(second.loadFromBytes(brokenBytes.data(), brokenBytes.size()));
    auto* unbaked = static_cast<enMapPatch*>(second.patchAt(1, 2));
    EXPECT_EQ(unbaked->ground, nullptr);
    EXPECT_FALSE(unbaked->item.groundBaked);
    EXPECT_EQ(log.Count("Terrain patch 1, 2 drawn unbaked: patch texture unreadable"), 1);
    // Read row by row, entry 6 would be column 2, row 1, so a baked patch here confirms the
    // storage order.
    EXPECT_TRUE(static_cast<enMapPatch*>(second.patchAt(2, 1))->item.groundBaked);

    XTerrainSectionData other = SampleSection();
    // A second texture on one patch makes its texture count differ from the loaded map's, and the
    // reload must then be refused.
    other.patches[5].textures.push_back(other.patches[5].textures[0]);
    const std::vector<uint8_t> changed = Bytes(other);
    EXPECT_FALSE(map.reloadTexturesFromBytes(changed.data(), changed.size()));
    EXPECT_EQ(log.Count("another texture count"), 1);
}

}  // namespace
