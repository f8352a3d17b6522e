// The sample planet drawn by the renderer through the battlefield view on the OpenGL drawing
// layer (SDL's offscreen driver), with reflective water: the camera aimed at a hex sees that hex's
// look in the middle of the frame: the sea blue, the ice bright, the plains their green, and a
// unit its side's colour. With the map's grid the territory borders take the colour of the side
// holding each country on that country's side of the line, and the surf brightens the sea off the
// shore. Frames are written as PNGs to the folder named by QRV_TEST_PICTURES.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/gfx/shaders/surf_shader_program.h"
#include "core/mesh/mesh_file_writer.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/tests/support/png_picture.h"
#include "model/grid/hex_grid.h"
#include "model/maps/map_description.h"
#include "scene/battlefield/battlefield_marks.h"
#include "scene/battlefield/battlefield_view.h"
#include "scene/camera/camera_slot.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/models/mesh_instance.h"
#include "scene/terrain/terrain_links.h"
#include "scene/tests/terrain/terrain_test_support.h"
#include "scene/world/world.h"

namespace {

namespace gfx = plat::gfx;
using meshtest::SkinVertex;

// A flat plate 40 units across, 2 above its feet, facing up from both sides: one part, no motion.
enSkinFile Plate() {
    enSkinFile file;
    file.secondCount = 1;
    file.nodes.resize(1);
    file.nodes[0] = {-1, -1, -1, "body", {}, 1};
    file.keys = {{{{}, {0, 0, 0}}}};
    file.animations[0] = {0, 0, 1};
    std::vector<SkinVertex> v = {{-20, 2, -20, 0, 1, 0, 0, 1, 0},
                                 {20, 2, -20, 0, 1, 0, 1, 1, 0},
                                 {20, 2, 20, 0, 1, 0, 1, 0, 0},
                                 {-20, 2, 20, 0, 1, 0, 0, 0, 0}};
    file.geometry = meshtest::Geometry(v, {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
    return file;
}

class BattlefieldGlTest : public devtest::GlDeviceTest {
protected:
    void TearDown() override {
        SetRendererView(nullptr);
        SetTerrainResourceManager(nullptr);
        SetWaterShadingLevel(-1);
        SetWorldFrameSources(nullptr, nullptr);
        devtest::GlDeviceTest::TearDown();
    }

    // The files the battlefield draws with: plain textures, the water's pixel program, a plate
    // for units and white skins for the borders and the surf.
    void WriteBattlefieldFiles() {
        WriteData("halftone.dds", devtest::SolidDds(4, 4, 0xFF808080u));
        const auto waterProgram =
            plat::ReadWholeFile(qrvtest::SourcePath("content/textures/waterPS_14.nvv").string());
        ASSERT_TRUE(waterProgram.has_value());
        WriteData("waterPS_14.nvv", *waterProgram);
        WriteData("plate.rmd", WriteRigidSkinnedMeshFile(Plate()));
        WriteText(
            "plate.rmd.ini",
            "[skin]\r\n[[Nation0]]\r\nNotDamaged = blue.dds\r\n[[Nation1]]\r\nNotDamaged = red.dds\r\n");
        WriteData("blue.dds", devtest::SolidDds(4, 4, 0xFF2040E0u));
        WriteData("red.dds", devtest::SolidDds(4, 4, 0xFFE04020u));
        WriteData("not_damaged.dds", devtest::SolidDds(4, 4, 0xFFFFFFFFu));
        WriteData("environment_map.dds", devtest::SolidDds(4, 4, 0xFF808080u));
        WriteData("black.dds", devtest::SolidDds(4, 4, 0xFF000000u));
        WriteData("white.dds", devtest::SolidDds(4, 4, 0xFFFFFFFFu));
        WriteText("border.txs", "[skin]\r\n[[Nation0]]\r\nNotDamaged = white.dds\r\n");
        WriteText("surf.txs", "[skin]\r\n[[Nation0]]\r\nNotDamaged = white.dds\r\n");
    }

    void SavePicture(const std::string& name, const std::vector<uint32_t>& p) {
        if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
            EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/" + name, p, kGlWidth, kGlHeight));
        }
    }
};

// The pixel a world point lands on; false when it is outside the frame.
bool BattlefieldPixelAt(enBattlefieldView& view, const std::vector<uint32_t>& p, const gfx::Vec3& point,
                        uint32_t* out) {
    const gfx::Vec3 at = view.pixelOf(point);
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= devtest::GlDeviceTest::kGlWidth || y >= devtest::GlDeviceTest::kGlHeight)
        return false;
    *out = p[static_cast<size_t>(y) * devtest::GlDeviceTest::kGlWidth + static_cast<size_t>(x)];
    return true;
}

int BattlefieldChannel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

// The sample planet's grid, read from its map stream as a map file carries it.
bool LoadBattlefieldGrid(enBattlefieldView& view) {
    XMemoryStream stream;
    if (!WriteMapStream(terraintest::SamplePlanet(), stream) || stream.Seek(0, 0) != 1) return false;
    return view.loadHexGrid(stream);
}

// The sides as the battlefield picture deals them: Osterlin (2) and the east continent (7 to 11)
// with the second side, the rest of the west continent with the first, the island neutral.
constexpr int32_t kOsterlin = 2;
constexpr int32_t kDunmere = 6;
std::vector<int32_t> BattlefieldSides() {
    return {0, 1, 2, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0};
}

XPosList BattlefieldCountryHexes(const XHexGrid& grid, int32_t country) {
    XPosList hexes;
    for (int32_t y = 0; y < grid.GetHeight(); ++y)
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2)
            if (grid.GetCountryId(x, y) == country) hexes.push_back({x, y});
    return hexes;
}

int32_t BattlefieldCountryAt(const enBattlefieldView& view, const gfx::Vec3& point) {
    enHexCoord hex;
    view.map.worldToHex(&hex, point);
    return view.hexGrid()->GetCountryId(hex.col, hex.row);
}

float BattlefieldDistance2(const gfx::Vec3& a, const gfx::Vec3& b) {
    const gfx::Vec3 d = a - b;
    return gfx::Vec3Dot(d, d);
}

struct HexCase {
    const char* what;
    int32_t col, row;
    bool (*looks)(int r, int g, int b);
};

TEST_F(BattlefieldGlTest, TheHexInTheMiddleOfTheFrameShowsItsLook) {
    WriteBattlefieldFiles();
    MakeGlDevice([](enResourceManager& r) { RegisterMeshResources(r); });
    SetTerrainResourceManager(resources.get());
    SetWaterShadingLevel(1);
    {
        enRenderer renderer(*device);
        renderer.setShadowQuality(false, 0);
        renderer.waterShading = true;
        ASSERT_TRUE(renderer.reflectiveWater());
        enBattlefieldView view;
        const std::vector<uint8_t> section = SerializeTerrainSection(terraintest::SampleSection());
        ASSERT_TRUE(view.loadTerrain(section.data(), section.size()));
        ASSERT_NE(view.placeUnit("plate.rmd", 8, 6, 1, 1), nullptr);
        ASSERT_NE(view.placeUnit("plate.rmd", 10, 4, 2, 2), nullptr);
        renderer.camera = &view.cameraSlot();
        SetRendererView(&view);
        device->setClearColorArgb(view.backgroundColor());  // the sky the water reflects
        view.cameraSlot().setViewport({0, 0, kGlWidth, kGlHeight, 0, 1}, enRenderer::kFieldOfView,
                                      enRenderer::kNearPlane, enRenderer::kFarPlane);

        const HexCase cases[] = {
            {"sea", 20, 4, [](int r, int g, int b) { return b > r + 10; }},
            {"ice", 20, 0, [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; }},
            {"plains", 8, 4, [](int r, int g, int b) { return g > r + 20 && g > b + 40; }},
            {"first side's unit", 8, 6, [](int r, int g, int b) { return b > r + 40 && b > g + 20; }},
            {"second side's unit", 10, 4, [](int r, int g, int b) { return r > b + 40 && r > g + 20; }},
        };
        for (const HexCase& c : cases) {
            view.aimAtHex(c.col, c.row, 150.0f, 1.2f, 0.0f);
            const gfx::Vec3 centre = view.pixelOf(view.hexCentre(c.col, c.row));
            EXPECT_NEAR(centre.x, kGlWidth / 2.0f, 1.0f) << c.what;
            EXPECT_NEAR(centre.y, kGlHeight / 2.0f, 1.0f) << c.what;
            const uint32_t passes = renderer.reflectionPasses;
            renderer.drawFrame();
            EXPECT_EQ(renderer.reflectionPasses, passes + 1) << c.what;
            const std::vector<uint32_t> p = ReadBack();
            if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
                const std::string path = std::string(folder) + "/battlefield_" + std::to_string(c.col) + "_" +
                                         std::to_string(c.row) + ".png";
                EXPECT_TRUE(qrvtest::WritePng(path, p, kGlWidth, kGlHeight));
            }
            const uint32_t pixel = p[static_cast<size_t>(kGlHeight / 2) * kGlWidth + kGlWidth / 2];
            const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
                      b = static_cast<int>(pixel & 0xFF);
            EXPECT_TRUE(c.looks(r, g, b)) << c.what << ": " << r << ", " << g << ", " << b;
        }
        SetRendererView(nullptr);
        renderer.camera = nullptr;
    }
}

// Under a still camera the ground is copied back from an earlier frame instead of drawn again:
// the frame shows what drawing it anew shows, with and without shadows: the units stand on the
// kept depths, a unit that steps elsewhere leaves the ground as it was, and patches whose shading
// changed are drawn again over the copy into the same pixels.
TEST_F(BattlefieldGlTest, TheKeptGroundShowsWhatDrawingItAnewShows) {
    WriteBattlefieldFiles();
    MakeGlDevice([](enResourceManager& r) { RegisterMeshResources(r); });
    SetTerrainResourceManager(resources.get());
    SetWaterShadingLevel(1);
    SetWorldFrameSources([] { return 0.0f; }, nullptr);
    for (const bool shadows : {false, true}) {
        enRenderer renderer(*device);
        renderer.setShadowQuality(shadows, 2);
        ASSERT_EQ(renderer.shadowsOn(), shadows);
        renderer.waterShading = true;
        enBattlefieldView view;
        const std::vector<uint8_t> section = SerializeTerrainSection(terraintest::SampleSection());
        ASSERT_TRUE(view.loadTerrain(section.data(), section.size()));
        enMeshInstance* unit = view.placeUnit("plate.rmd", 8, 6, 1, 1);
        ASSERT_NE(unit, nullptr);
        ASSERT_NE(view.placeUnit("plate.rmd", 10, 4, 2, 2), nullptr);
        renderer.camera = &view.cameraSlot();
        SetRendererView(&view);
        device->setClearColorArgb(view.backgroundColor());
        view.cameraSlot().setViewport({0, 0, kGlWidth, kGlHeight, 0, 1}, enRenderer::kFieldOfView,
                                      enRenderer::kNearPlane, enRenderer::kFarPlane);
        view.aimAtHex(9, 5, 250.0f, 1.0f, 0.3f);
        // A frame drawn anew, then one through the kept ground.
        const auto anewAndKept = [&](const char* what) {
            renderer.keepGround = false;
            renderer.drawFrame();
            const std::vector<uint32_t> anew = ReadBack();
            renderer.keepGround = true;
            renderer.drawFrame();
            const uint32_t kept = renderer.groundsKept;
            const uint32_t redrawn = renderer.groundPatchesRedrawn;
            renderer.drawFrame();
            EXPECT_EQ(renderer.groundsKept, kept + 1) << what;
            EXPECT_EQ(renderer.groundPatchesRedrawn, redrawn) << what;
            EXPECT_TRUE(ReadBack() == anew) << what << (shadows ? ", shadows" : "");
            return anew;
        };
        const std::vector<uint32_t> before = anewAndKept("a still scene");
        SavePicture(shadows ? "battlefield_kept_shadows.png" : "battlefield_kept.png", before);

        const gfx::Vec3 place = unit->item.position;
        uint32_t redrawn = renderer.groundPatchesRedrawn;
        const uint32_t kept = renderer.groundsKept;
        unit->moveTo(place.x + 30.0f, place.y, place.z + 10.0f);
        renderer.drawFrame();
        EXPECT_EQ(renderer.groundsKept, kept + 1);
        EXPECT_EQ(renderer.groundPatchesRedrawn, redrawn);
        const std::vector<uint32_t> stepped = ReadBack();
        EXPECT_FALSE(stepped == before);
        renderer.keepGround = false;
        renderer.drawFrame();
        EXPECT_TRUE(ReadBack() == stepped) << (shadows ? "shadows" : "no shadows");

        // Every patch in sight shaded anew (by a figure its drawing does not read), each drawn
        // again over the copy where it shows: the same frame.
        renderer.keepGround = true;
        renderer.drawFrame();
        redrawn = renderer.groundPatchesRedrawn;
        for (enEffect* patch : view.map.patches)
            if (patch) patch->item.shadowGrey[0] += 0.25f;
        renderer.drawFrame();
        EXPECT_GT(renderer.groundPatchesRedrawn, redrawn);
        EXPECT_TRUE(ReadBack() == stepped) << (shadows ? "shadows" : "no shadows");
        SetRendererView(nullptr);
        renderer.camera = nullptr;
    }
}

}  // namespace

namespace {

// A border between a country of the first side (Dunmere) and one of the second (Osterlin): each
// country's outline lies inside it, 1 to 4 units off the shared line, in its side's colour.
TEST_F(BattlefieldGlTest, EachSideColoursTheBorderOnItsOwnSideOfTheLine) {
    WriteBattlefieldFiles();
    MakeGlDevice([](enResourceManager& r) { RegisterMeshResources(r); });
    SetTerrainResourceManager(resources.get());
    SetWaterShadingLevel(0);
    SetWorldFrameSources([] { return 0.0f; }, nullptr);
    enRenderer renderer(*device);
    renderer.setShadowQuality(false, 0);
    renderer.waterShading = false;
    enBattlefieldView view;
    const std::vector<uint8_t> section = SerializeTerrainSection(terraintest::SampleSection());
    ASSERT_TRUE(view.loadTerrain(section.data(), section.size()));
    EXPECT_EQ(view.showTerritoryBorders(BattlefieldSides()), 0) << "no grid, no borders";
    ASSERT_TRUE(LoadBattlefieldGrid(view));
    // Every country but the island has a land border.
    EXPECT_EQ(view.showTerritoryBorders(BattlefieldSides()), 11);
    auto* osterlin =
        dynamic_cast<enGeometryEffect*>(view.world.getTransformByUID(kTerritoryBorderUidBase + kOsterlin));
    ASSERT_NE(osterlin, nullptr);
    EXPECT_EQ(osterlin->effectKind, kKindOutlineGeometry);
    EXPECT_EQ(view.world.getTransformByUID(kTerritoryBorderUidBase + 12), nullptr);

    // The borders' lines again: the shared offsets make them the lines the effects were built on.
    const XHexGrid& grid = *view.hexGrid();
    std::vector<enMap::PointLine> mine, theirs;
    view.map.buildHexOutline(mine, BattlefieldCountryHexes(grid, kOsterlin), grid);
    view.map.buildHexOutline(theirs, BattlefieldCountryHexes(grid, kDunmere), grid);
    // A segment both borders run along, with points 2.5 units off it (the strips' middles) that
    // stand in the hexes of the two countries.
    gfx::Vec3 inOsterlin, inDunmere, middle;
    bool found = false;
    for (const auto& line : mine) {
        for (size_t k = 0; !found && k + 1 < line.size(); ++k) {
            const gfx::Vec3 a = line[k], b = line[k + 1];
            bool shared = false;
            for (const auto& other : theirs)
                for (size_t j = 0; j + 1 < other.size(); ++j)
                    shared = shared || (BattlefieldDistance2(other[j], b) < 0.01f &&
                                        BattlefieldDistance2(other[j + 1], a) < 0.01f);
            if (!shared) continue;
            middle = (a + b) * 0.5f;
            const gfx::Vec3 side = BuilderSideVector(a - b);
            inOsterlin = middle + side * 2.5f;
            inDunmere = middle - side * 2.5f;
            inOsterlin.y = view.map.getHeight(inOsterlin.x, inOsterlin.z) + 2.5f;
            inDunmere.y = view.map.getHeight(inDunmere.x, inDunmere.z) + 2.5f;
            found = BattlefieldCountryAt(view, inOsterlin) == kOsterlin &&
                    BattlefieldCountryAt(view, inDunmere) == kDunmere;
        }
    }
    ASSERT_TRUE(found) << "no stretch of the Osterlin-Dunmere border with each strip in its own country";

    renderer.camera = &view.cameraSlot();
    SetRendererView(&view);
    device->setClearColorArgb(view.backgroundColor());
    view.cameraSlot().setViewport({0, 0, kGlWidth, kGlHeight, 0, 1}, enRenderer::kFieldOfView,
                                  enRenderer::kNearPlane, enRenderer::kFarPlane);
    view.aimAt(middle, 30.0f, 1.2f, 0.0f);
    renderer.drawFrame();
    const std::vector<uint32_t> p = ReadBack();
    SavePicture("battlefield_border.png", p);
    uint32_t second = 0, first = 0;
    ASSERT_TRUE(BattlefieldPixelAt(view, p, inOsterlin, &second));
    ASSERT_TRUE(BattlefieldPixelAt(view, p, inDunmere, &first));
    EXPECT_TRUE(BattlefieldChannel(second, 8) > BattlefieldChannel(second, 16) + 80 &&
                BattlefieldChannel(second, 8) > BattlefieldChannel(second, 0) + 80)
        << "second side's green: " << std::hex << second;
    EXPECT_TRUE(BattlefieldChannel(first, 16) > BattlefieldChannel(first, 8) + 80 &&
                BattlefieldChannel(first, 16) > BattlefieldChannel(first, 0) + 80)
        << "first side's red: " << std::hex << first;
    SetRendererView(nullptr);
    renderer.camera = nullptr;
}

// Three strips per shore line; the one at the top of its wave lights the sea off the shore, on the
// water's side of the line.
TEST_F(BattlefieldGlTest, SurfBrightensTheSeaOffTheShore) {
    WriteBattlefieldFiles();
    MakeGlDevice([](enResourceManager& r) { RegisterMeshResources(r); });
    SetTerrainResourceManager(resources.get());
    SetWaterShadingLevel(0);
    SetWorldFrameSources([] { return 0.0f; }, nullptr);
    enRenderer renderer(*device);
    renderer.setShadowQuality(false, 0);
    renderer.waterShading = false;
    enBattlefieldView view;
    const std::vector<uint8_t> section = SerializeTerrainSection(terraintest::SampleSection());
    ASSERT_TRUE(view.loadTerrain(section.data(), section.size()));
    ASSERT_FALSE(view.map.shoreLines.empty());
    // 4.5 s into the wave the first strip is at its brightest, the two behind it clear.
    EXPECT_EQ(view.showSurf(4.5f), static_cast<int32_t>(3 * view.map.shoreLines.size()));
    std::vector<enTransform*> strips;
    view.world.collectEffectsOfKind(strips, kKindStripGeometry);
    ASSERT_EQ(strips.size(), 3 * view.map.shoreLines.size());
    enGeometryEffect* brightest = nullptr;
    for (enTransform* t : strips) {
        auto* strip = dynamic_cast<enGeometryEffect*>(t);
        ASSERT_NE(strip, nullptr);
        if (!brightest || strip->item.d3dMaterial.emissive.a > brightest->item.d3dMaterial.emissive.a)
            brightest = strip;
    }
    EXPECT_NEAR(brightest->item.d3dMaterial.emissive.a, 0.2f, 1e-3f);
    // The strip's band, as its program moves its inner and outer edges along the side vector; a
    // point in its middle over the sea.
    const float shift =
        SurfVertexShift(brightest->item.shaderParameters[0], brightest->item.shaderParameters[1], 0.5f);
    const std::vector<gfx::Vec3>& shore = brightest->firstPoints;
    ASSERT_GE(shore.size(), 2u);
    gfx::Vec3 foam, land;
    bool found = false;
    for (size_t k = shore.size() / 2; !found && k + 1 < shore.size(); ++k) {
        const gfx::Vec3 middle = (shore[k] + shore[k + 1]) * 0.5f;
        const gfx::Vec3 side = BuilderSideVector(shore[k] - shore[k + 1]);
        foam = middle + side * shift;
        foam.y = middle.y + 1.0f;
        land = middle - side * shift;
        land.y = view.map.getHeight(land.x, land.z);
        found = view.map.getGroundHeight(foam.x, foam.z) < view.map.waterLevel;
    }
    ASSERT_TRUE(found) << "the surf lies on no water";

    renderer.camera = &view.cameraSlot();
    SetRendererView(&view);
    device->setClearColorArgb(view.backgroundColor());
    view.cameraSlot().setViewport({0, 0, kGlWidth, kGlHeight, 0, 1}, enRenderer::kFieldOfView,
                                  enRenderer::kNearPlane, enRenderer::kFarPlane);
    view.aimAt(foam, 60.0f, 1.2f, 0.0f);
    renderer.drawFrame();
    const std::vector<uint32_t> withSurf = ReadBack();
    SavePicture("battlefield_surf.png", withSurf);
    view.world.removeEffectsOfKind(kKindStripGeometry);
    renderer.drawFrame();
    const std::vector<uint32_t> without = ReadBack();
    uint32_t a = 0, b = 0;
    ASSERT_TRUE(BattlefieldPixelAt(view, withSurf, foam, &a));
    ASSERT_TRUE(BattlefieldPixelAt(view, without, foam, &b));
    for (int shiftBits : {0, 8, 16})
        EXPECT_GE(BattlefieldChannel(a, shiftBits), BattlefieldChannel(b, shiftBits) + 20)
            << std::hex << a << " over " << b;
    // Nothing is laid on the land's side of the line.
    ASSERT_TRUE(BattlefieldPixelAt(view, withSurf, land, &a));
    ASSERT_TRUE(BattlefieldPixelAt(view, without, land, &b));
    EXPECT_TRUE(Near(a, b, 2)) << std::hex << a << " " << b;
    SetRendererView(nullptr);
    renderer.camera = nullptr;
}

}  // namespace
