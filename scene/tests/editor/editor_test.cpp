// The decoration editor driven by scripted key and button states: the palette and its cycling,
// clicks by kind, deletion, rivers, surfaces, rows of lights with their script, Backspace, the
// marker lists' references, and the preview with its polygon line.
#include "scene/editor/editor.h"

#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "core/gfx/buffers/index_buffer.h"
#include "model/grid/hex_grid.h"
#include "scene/terrain/map.h"
#include "scene/tests/editor/editor_test_support.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

using editortest::AlignedNodes;
using editortest::EditorTest;
using scenetest::TestEffect;
namespace gfx = plat::gfx;

constexpr uint8_t kComma = 0x33, kPeriod = 0x34, kKeyR = 0x13, kKeyX = 0x2D, kKeyC = 0x2E, kBackspace = 0x0E;

// A factory whose kind 500 is a particle system template.
class ClassTypeFactory : public scenetest::FakeFactory {
public:
    int32_t getTemplateClassType(int32_t kind) override { return kind == 500 ? 3 : 0; }
};

TEST_F(EditorTest, RegistrationMakesAFloatingPreviewAndSelectsTheFirstEntry) {
    ClassTypeFactory particles;
    SetSceneEffectsFactory(&particles);
    editor->registerEffect(316, 1316);
    editor->registerEffect(400, 500);
    SetSceneEffectsFactory(&factory);
    ASSERT_EQ(editor->palette.size(), 2u);
    EXPECT_EQ(editor->current, 0);
    enTransform* tree = editor->palette[0].preview;
    EXPECT_EQ(tree->getEffectType(), 1316);
    scenetest::ExpectVecNear(tree->getLocalPosition(), {0, -25, 50});
    EXPECT_EQ(tree->ignoreCamera, 1);
    EXPECT_FLOAT_EQ(tree->item.scale[1], 0.1f);
    EXPECT_FLOAT_EQ(editor->palette[1].preview->item.scale[0], 2.0f);
    // Each preview has its kind-217 child, made with a block of speed 1.
    ASSERT_NE(tree->findEffect(217, 0), nullptr);
    EXPECT_EQ(particles.created, (std::vector<int32_t>{1316, 217, 500, 217}));
    EXPECT_FLOAT_EQ(particles.blocks[1].speed(), 1.0f);
    EXPECT_EQ(particles.blocks[0], enEffectParameters{});
}

TEST_F(EditorTest, CommaAndPeriodCycleThePaletteWithWrap) {
    // An empty palette: nothing to cycle or place.
    Press(kComma);
    Press(kPeriod);
    Click(0, {1, 2, 3});
    EXPECT_EQ(editor->current, -1);
    EXPECT_TRUE(editorView.world.empty());

    for (int32_t kind : {10, 11, 12}) editor->registerEffect(kind, kind + 100);
    EXPECT_EQ(editor->current, 0);
    const std::pair<uint8_t, int32_t> steps[] = {{kComma, 1}, {kPeriod, 0}, {kPeriod, 2}, {kComma, 0},
                                                 {kComma, 1}, {kComma, 2},  {kComma, 0}};
    for (const auto& [key, expected] : steps) {
        Press(key);
        EXPECT_EQ(editor->current, expected);
    }
    // A key held over several frames counts once.
    Frame({kComma});
    Frame({kComma});
    Frame({kComma});
    EXPECT_EQ(editor->current, 1);
}

TEST_F(EditorTest, ClicksPlaceByKind) {
    for (int32_t kind : {316, 816, 817, 818, 819, 900}) editor->registerEffect(kind, 1);
    host.anchoredKind = 900;
    auto select = [&](int32_t index) { editor->current = index; };

    select(0);
    Click(0, {100, 4, -200});
    ASSERT_EQ(WorldCount(316), 1u);
    enTransform* tree = editorView.world.back();
    scenetest::ExpectVecNear(tree->getLocalPosition(), {100, 4, -200});
    ASSERT_EQ(AlignedNodes().size(), 1u);
    EXPECT_EQ(AlignedNodes()[0].first, tree);
    scenetest::ExpectVecNear(AlignedNodes()[0].second, {1, 0, 0});
    EXPECT_GT(tree->age, 0.0f);     // its first step
    EXPECT_EQ(tree->refCount, 1u);  // the world's reference alone
    EXPECT_EQ(factory.blocks.back(), enEffectParameters{});

    // 816: the first click places it, later ones move it.
    select(1);
    Click(0, {10, 0, -10});
    Click(0, {20, 0, -30});
    ASSERT_EQ(WorldCount(816), 1u);
    for (enTransform* n : editorView.world)
        if (n->getEffectType() == 816) scenetest::ExpectVecNear(n->getLocalPosition(), {20, 0, -30});

    // 817: added where it was made, not placed.
    select(2);
    const size_t aligned = AlignedNodes().size();
    Click(0, {55, 0, -55});
    ASSERT_EQ(WorldCount(817), 1u);
    scenetest::ExpectVecNear(editorView.world.back()->getLocalPosition(), {0, 0, 0});
    EXPECT_EQ(AlignedNodes().size(), aligned);

    // Markers join their bank's list.
    select(3);
    Click(0, {0, 0, -100});
    select(4);
    Click(0, {0, 0, -200});
    EXPECT_EQ(editor->leftMarkers.size(), 1u);
    EXPECT_EQ(editor->rightMarkers.size(), 1u);
    EXPECT_EQ(editor->leftMarkers[0]->getEffectType(), 818);

    // An anchored kind is not set on the terrain by the editor.
    select(5);
    const size_t before = AlignedNodes().size();
    Click(0, {5, 0, -5});
    EXPECT_EQ(AlignedNodes().size(), before);
    EXPECT_EQ(WorldCount(900), 1u);
}

TEST_F(EditorTest, RightClickDeletesPlacedKindsAndSurfacesOnly) {
    editor->registerEffect(316, 1);
    editor->registerEffect(818, 1);
    Click(0, {1, 0, -1});
    editor->current = 1;
    Click(0, {2, 0, -2});
    auto* stranger = new TestEffect(55);
    editorView.addTransform(stranger);
    stranger->Release();
    auto* surface = new TestEffect(303);
    editorView.addTransform(surface);
    surface->Release();
    ASSERT_EQ(editorView.world.size(), 4u);
    enTransform* tree = editorView.world[0];
    enTransform* marker = editorView.world[1];

    struct Case {
        enTransform* picked;
        size_t worldAfter;
    };
    for (const Case& c :
         {Case{stranger, 4}, Case{nullptr, 4}, Case{tree, 3}, Case{surface, 2}, Case{marker, 1}}) {
        host.picked = c.picked;
        editorView.mousePoint = {9, 8, 7};
        Frame({}, {1});
        Frame({});
        EXPECT_EQ(editorView.world.size(), c.worldAfter);
    }
    // The ray runs from the camera to the terrain point under the mouse.
    scenetest::ExpectVecNear(host.rays.back().first, host.camera);
    scenetest::ExpectVecNear(host.rays.back().second, {9, 8, 7});
    // The deleted marker left its list.
    EXPECT_TRUE(editor->leftMarkers.empty());
}

TEST_F(EditorTest, ARiverOfTwoMarkersABankHasFivePointsABank) {
    editor->registerEffect(818, 1);
    editor->registerEffect(819, 1);
    // One marker a bank: no river yet.
    Click(0, {0, 0, 0});
    editor->current = 1;
    Click(0, {0, 0, -50});
    Press(kKeyR);
    EXPECT_EQ(WorldCount(820), 0u);
    // Banks of different sizes: none either.
    Click(0, {100, 0, -50});
    Click(0, {200, 0, -50});
    editor->current = 0;
    Click(0, {100, 0, 0});
    Press(kKeyR);
    EXPECT_EQ(WorldCount(820), 0u);
    // Two a bank... three and two here; one more on the left makes three and three.
    Click(0, {200, 0, 0});
    Press(kKeyR);
    ASSERT_EQ(WorldCount(820), 1u);
    const auto& banks = host.lists.begin()->second;
    EXPECT_EQ(banks.first.size(), 9u);  // 4 (3 - 1) + 1
    EXPECT_EQ(banks.second.size(), 9u);
    EXPECT_EQ(host.textures.back(), "river.txs");
    // The markers left the world and the lists.
    EXPECT_EQ(WorldCount(818) + WorldCount(819), 0u);
    EXPECT_TRUE(editor->leftMarkers.empty());
    EXPECT_TRUE(editor->rightMarkers.empty());

    editor->current = 0;
    Click(0, {0, 0, 0});
    Click(0, {40, 0, 0});
    editor->current = 1;
    Click(0, {0, 0, -50});
    Click(0, {40, 0, -50});
    Press(kKeyR);
    ASSERT_EQ(WorldCount(820), 2u);
    for (const auto& [river, lists] : host.lists) {
        if (lists.first.size() != 5u) continue;
        EXPECT_EQ(lists.second.size(), 5u);
        scenetest::ExpectVecNear(lists.first.front(), {0, 0, 0});
        scenetest::ExpectVecNear(lists.first[2], {20, 0, 0});
        scenetest::ExpectVecNear(lists.first.back(), {40, 0, 0});
        scenetest::ExpectVecNear(lists.second.back(), {40, 0, -50});
    }
}

TEST_F(EditorTest, TheSurfaceKeyBuildsAStripAlongTheLeftBank) {
    editor->registerEffect(818, 1);
    Click(0, {0, 0, 0});
    Click(0, {35, 0, 0});
    Press(kKeyX);
    ASSERT_EQ(WorldCount(303), 1u);
    enTransform* surface = editorView.world.back();
    EXPECT_EQ(surface->item.material, 21);
    const std::vector<gfx::Vec3>& points = host.lists[surface].first;
    ASSERT_EQ(points.size(), 4u);  // 0, 10, 20, 30
    for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i].x, 10.0f * i, 0.1f);
    EXPECT_EQ(host.textures.back(), "surf.txs");
    EXPECT_EQ(WorldCount(818), 0u);
    EXPECT_TRUE(editor->leftMarkers.empty());
}

TEST_F(EditorTest, TheLightsKeyPlacesLightsAndWritesTheirScript) {
    editor->registerEffect(818, 1);
    for (float x : {0.0f, 30.0f, 60.0f}) Click(0, {x, 0, -10});
    editor->lightsDistance = 25.0f;
    editor->lightsTimeShift = 0.5f;
    editor->lightsType = 1286;
    Press(kKeyC);
    ASSERT_EQ(editor->lights.size(), 3u);
    const float expected[3] = {0, 25, 50};
    for (size_t i = 0; i < 3; ++i) {
        enTransform* light = editor->lights[i];
        EXPECT_EQ(light->getEffectType(), 1286);
        EXPECT_NEAR(light->getLocalPosition().x, expected[i], 0.1f);
        EXPECT_FLOAT_EQ(light->getLocalPosition().y, 12.0f);  // the terrain's 7, raised by 5
        EXPECT_EQ(light->refCount, 2u);                       // the world's and the list's
    }
    EXPECT_EQ(WorldCount(818), 0u);

    const std::string script = ReadEditorFile("lights0.lua");
    std::string want =
        "local current_light = nil\n"
        "local system_pause = 0.0\n"
        "local light_pause = 0.500000\n"
        "local light_type = 1286\n"
        "local light_height = 5\n"
        "local wPos = nil\n";
    for (size_t i = 0; i < 3; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "current_light = createWorldEffect(light_type,%f,%f)\n",
                      editor->lights[i]->getLocalPosition().x, -10.0f);
        want += line;
        want += "wPos = current_light:getWorldPosition()\n";
        want += "current_light:setLocalPosition(wPos.x,wPos.y + light_height,wPos.z)\n";
        want += "current_light:changeInterpolatorsLifeTime(system_pause)\n";
        want += "system_pause = system_pause + light_pause\n";
    }
    EXPECT_EQ(script, want);

    // Again: the next free number, and the earlier row stays in the world, let go by the editor.
    enTransform* first = editor->lights[0];
    Click(0, {0, 0, -10});
    Click(0, {10, 0, -10});
    Press(kKeyC);
    EXPECT_EQ(first->refCount, 1u);
    EXPECT_NE(ReadEditorFile("lights1.lua"), "<missing>");
    EXPECT_EQ(WorldCount(1286), 4u);

    // Backspace takes the editor's lights out of the world.
    Press(kBackspace);
    EXPECT_TRUE(editor->lights.empty());
    EXPECT_EQ(WorldCount(1286), 3u);
}

TEST_F(EditorTest, MarkersAreHeldSoClearingAndDeletingLeavesNoDanglingEntries) {
    editor->registerEffect(818, 1);
    editor->registerEffect(819, 1);
    Click(0, {0, 0, 0});
    editor->current = 1;
    Click(0, {0, 0, -5});
    // Clearing the placed kinds takes both markers out of the world and out of the lists.
    editor->clearVegetation();
    EXPECT_TRUE(editorView.world.empty());
    EXPECT_TRUE(editor->leftMarkers.empty());
    EXPECT_TRUE(editor->rightMarkers.empty());
    // A marker the world lets go of on its own is still held by its list.
    Click(0, {1, 0, -5});
    enTransform* marker = editor->rightMarkers.at(0);
    editorView.clear();
    EXPECT_EQ(marker->refCount, 1u);
    EXPECT_NEAR(editor->resampleMarkers(editor->rightMarkers, 10.0f).at(0).x, 1.0f, 1e-6f);
}

TEST_F(EditorTest, ThePreviewIsUpdatedDrawnAndShowsItsPolygonCount) {
    // No entry: nothing.
    editor->drawPreview();
    EXPECT_TRUE(host.textJournal.empty());

    gTimeScale = 2.0f;
    gFrameTime = 0.05f;
    editor->registerEffect(316, 1);
    auto* preview = static_cast<TestEffect*>(editor->palette[0].preview);
    editor->drawPreview();
    EXPECT_FLOAT_EQ(preview->age, 0.1f);
    EXPECT_EQ(preview->draws, 1);
    EXPECT_TRUE(host.textJournal.empty());  // no index buffer, no line

    // 3000 indices: 1000 polygons, centred, 20 above the bottom; the step cut to the cap.
    terraintest::TheNullEngine();
    auto* indices = new enIndexBuffer(gDevice->buffersManager());
    ASSERT_GE(indices->create(0, 3000), 0);
    preview->item.indexBuffer = indices;
    gFrameTime = 0.5f;
    editor->drawPreview();
    EXPECT_FLOAT_EQ(preview->age, 0.3f);
    EXPECT_EQ(host.textJournal, (std::vector<std::string>{"text Polygons:1000", "at 474 748 10", "draw"}));
    preview->item.indexBuffer = nullptr;
    indices->Release();
    gTimeScale = 1.0f;
    gFrameTime = 0.001f;
}

TEST_F(EditorTest, ShiftWithTwoThreeOrFourScattersVegetationAfterClearing) {
    XHexGrid grid;
    grid.Resize(12, 12);
    for (int32_t row = 0; row < 12; ++row)
        for (int32_t col = row & 1; col < 12; col += 2) grid.SetTerrain(col, row, 8);
    enMap map;
    map.hexColumns = 12;
    map.hexRows = 12;
    map.hexSpacing = 62.0f;
    map.rowSpacing = 35.0f;
    host.grid = &grid;
    host.map = &map;
    editor->registerEffect(324, 1);
    Click(0, {300, 0, -200});  // a placed tree, cleared first
    ASSERT_EQ(WorldCount(324), 1u);
    // 3 without Shift does nothing.
    Press(0x04);
    EXPECT_EQ(WorldCount(324), 1u);
    Frame({0x2A});
    Frame({0x2A, 0x04});
    Frame({});
    size_t planted = 0;
    for (enTransform* n : editorView.world) {
        const int32_t k = n->getEffectType();
        EXPECT_TRUE(k == 324 || k == 325 || k == 326) << k;
        ++planted;
        EXPECT_FLOAT_EQ(n->getLocalPosition().y, 100.0f);
    }
    EXPECT_GT(planted, 5u);
    // The tree clicked before is gone: no plant stands exactly where it stood.
    for (enTransform* n : editorView.world) EXPECT_NE(n->getLocalPosition().x, 300.0f);
    host.grid = nullptr;
    host.map = nullptr;
}

}  // namespace
