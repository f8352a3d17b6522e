// The renderer's frame on the null drawing device: the material-to-list table, the orders the
// lists are drawn in, the two flushes of a frame, the distortion pass, the render toggle and the
// render targets the settings ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/render/complex_sprite.h"
#include "core/render/draw_list.h"
#include "core/gfx/materials.h"
#include "core/render/renderer.h"
#include "core/gfx/textures/surface.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/textures/texture.h"

namespace {

using namespace devtest;

// Items are told apart in the record by their first vertex.
enRenderItem Item(int32_t material, uint32_t id) {
    enRenderItem item;
    item.material = material;
    item.firstVertex = id;
    item.primitiveCount = 1;
    item.primitiveType = gfx::kPtTriangleList;
    return item;
}

class RendererTest : public DeviceTest {
protected:
    void SetUp() override {
        MakeDevice(DefaultConfig(), true);
        renderer = std::make_unique<enRenderer>(*device);
    }
    void TearDown() override {
        SetRendererView(nullptr);
        renderer.reset();
    }
    // The ids of the items drawn since the last clear, in order.
    std::vector<uint32_t> Drawn() const {
        std::vector<uint32_t> ids;
        for (const gfx::NullCallRecord& c : const_cast<RendererTest*>(this)->null().calls)
            if (c.call == gfx::NullCall::kDrawPrimitive) ids.push_back(c.b);
        return ids;
    }
    std::vector<uint32_t> CreatedTextureSizes() {
        std::vector<uint32_t> sizes;
        for (const gfx::NullCallRecord& c : null().calls)
            if (c.call == gfx::NullCall::kCreateTexture) sizes.push_back(c.a);
        return sizes;
    }

    std::unique_ptr<enRenderer> renderer;
};

// A 3D view that submits a fixed scene.
class SceneView : public enRendererView {
public:
    std::vector<enRenderItem>* scene = nullptr;
    enRenderer* renderer = nullptr;
    int draws = 0;
    bool gameRunning() override { return true; }
    bool viewShown() override { return true; }
    void drawScene(bool) override {
        ++draws;
        for (enRenderItem& item : *scene) renderer->addToDrawList(&item, true, false);
    }
};

TEST(DrawListTable, MaterialsNameTheListsTheDeviceMaterialsCarry) {
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> table = {
        {0, {25, 38, 42, 44}},
        {1, {9, 19, 26}},
        {2, {0, 1, 2, 5, 6, 8, 13, 20, 22, 24, 35, 36, 40, 51, 54}},
        {3, {10, 37}},
        {4, {29}},
        {5, {48, 60}},
        {6, {23, 32, 47, 49, 50}},
        {8, {17, 21, 31, 57, 58}},
        {9, {55}},
        {10, {56}},
        {11, {7, 11, 14, 16, 18, 43, 45, 46, 53, 59}},
        {12, {52}},
        {13, {3, 12, 15, 27, 30, 39, 41}},
        {14, {4, 28, 33, 34}},
    };
    int listed = 0;
    for (const auto& [list, materials] : table) {
        for (int32_t m : materials) {
            EXPECT_EQ(DrawListOfMaterial(m), list) << "material " << m;
            ++listed;
        }
    }
    EXPECT_EQ(listed, 61);  // every material once; list 7 has none
    EXPECT_EQ(DrawListOfMaterial(-1), -1);
    EXPECT_EQ(DrawListOfMaterial(61), -1);

    enMaterial materials[kMaterialCount];
    BuildMaterials(materials, false);
    for (int32_t m = 0; m < kMaterialCount; ++m) EXPECT_EQ(DrawListOfMaterial(m), materials[m].drawList) << m;
}

TEST(DrawListTable, SortOrdersAreStrictAndStableAgainstTies) {
    std::vector<enRenderItem> items(200);
    enDrawList list;
    for (size_t i = 0; i < items.size(); ++i) {
        // Many equal keys and a few that are not numbers: the sort must neither crash nor
        // leave the unequal keys out of order.
        items[i].sortDistance =
            i % 17 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i % 5);
        items[i].material = static_cast<int32_t>(i % 3);
        list.push(&items[i]);
    }
    list.sort(enDrawListOrder::kFarFirst);
    ASSERT_EQ(list.size(), items.size());
    float previous = std::numeric_limits<float>::infinity();
    for (enRenderItem* item : list) {
        if (std::isnan(item->sortDistance)) {
            previous = -std::numeric_limits<float>::infinity();
            continue;
        }
        EXPECT_LE(item->sortDistance, previous);
        previous = item->sortDistance;
    }
    list.sort(enDrawListOrder::kMaterialDescending);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1]->material, list[i]->material);

    enTexture* a = reinterpret_cast<enTexture*>(&items[10]);
    enTexture* b = reinterpret_cast<enTexture*>(&items[20]);
    for (size_t i = 0; i < items.size(); ++i) items[i].textures[0] = i % 2 ? a : b;
    list.sort(enDrawListOrder::kTextureDescending);
    // Equal textures end up next to each other: one switch between the two groups.
    int switches = 0;
    for (size_t i = 1; i < list.size(); ++i) switches += list[i - 1]->textures[0] != list[i]->textures[0];
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(list[0]->textures[0], std::max(a, b, std::less<const void*>()));
}

TEST(DrawListTable, ArraysGrowGeometricallyAndAreKeptAcrossFrames) {
    enDrawList list;
    enRenderItem item;
    size_t growths = 0, capacity = list.capacity();
    for (int i = 0; i < 1000; ++i) {
        list.push(&item);
        if (list.capacity() != capacity) ++growths;
        capacity = list.capacity();
    }
    EXPECT_LE(growths, 12u);
    EXPECT_GE(list.capacity(), 1001u - 1u);
    list.clear();
    for (int i = 0; i < 1000; ++i) list.push(&item);
    EXPECT_EQ(list.capacity(), capacity);  // reused, not reallocated
}

TEST_F(RendererTest, ListsAreDrawnInListOrderSortedWhereTheyAreSorted) {
    // Distance is measured from the view: the device's view matrix is the identity here.
    std::vector<enRenderItem> items = {Item(4, 1),  Item(33, 2), Item(7, 3), Item(7, 4),
                                       Item(48, 5), Item(3, 6),  Item(9, 7), Item(0, 8)};
    items[2].position = {0, 0, 5};
    items[3].position = {0, 0, 50};
    for (enRenderItem& item : items) renderer->addToDrawList(&item, true, false);
    EXPECT_EQ(renderer->list(14).size(), 2u);
    EXPECT_FLOAT_EQ(items[3].sortDistance, 50.0f);
    null().clearCalls();
    renderer->flushDrawLists(false);
    // List 2 (8), list 5 (5), list 11 far first (4, 3), list 13 (6), list 14 in submission (1, 2);
    // the shadow caster (7) is never drawn on screen.
    EXPECT_EQ(Drawn(), (std::vector<uint32_t>{8, 5, 4, 3, 6, 1, 2}));
    for (int l = 0; l < kDrawListCount; ++l) EXPECT_EQ(renderer->list(l).size(), 0u) << l;
}

TEST_F(RendererTest, TheNullDeviceCountsNoFragmentsAndFramesGoOnUncounted) {
    EXPECT_FALSE(renderer->countFragments(true));
    enRenderItem item = Item(4, 1);
    renderer->addToDrawList(&item, true, false);
    null().clearCalls();
    renderer->drawFrame();
    EXPECT_EQ(Drawn(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(renderer->fragmentCounts().frames, 0u);
}

TEST_F(RendererTest, ItemsWithoutPrimitivesOrUnknownMaterialsAreNotListed) {
    enRenderItem empty = Item(4, 1);
    empty.primitiveCount = 0;
    enRenderItem unknown = Item(70, 2);
    renderer->addToDrawList(&empty, true, false);
    renderer->addToDrawList(&unknown, true, false);
    for (int l = 0; l < kDrawListCount; ++l) EXPECT_EQ(renderer->list(l).size(), 0u);
    EXPECT_EQ(log.Count("addToDrawList: no material 70"), 1);
}

TEST_F(RendererTest, OwnersDrawTheirChildrenWhenAsked) {
    struct Owner : enRenderItemOwner {
        int calls = 0;
        void drawChildren() override { ++calls; }
    } owner;
    enRenderItem item = Item(4, 1);
    item.owner = &owner;
    renderer->addToDrawList(&item, true, false);
    renderer->addToDrawList(&item, false, true);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(renderer->list(14).size(), 1u);
}

TEST_F(RendererTest, AFrameDrawsTheSceneThenTheWindowTreeAndPresents) {
    std::vector<enRenderItem> scene = {Item(2, 10), Item(4, 11)};
    SceneView view;
    view.scene = &scene;
    view.renderer = renderer.get();
    SetRendererView(&view);
    static enRenderer* current;
    static enRenderItem window = Item(4, 20);
    current = renderer.get();
    renderer->hooks.drawWindows = [] { current->addToDrawList(&window, true, false); };
    null().clearCalls();
    renderer->drawFrame();

    std::vector<gfx::NullCall> order;
    for (const gfx::NullCallRecord& c : null().calls) {
        if (c.call == gfx::NullCall::kBeginScene || c.call == gfx::NullCall::kDrawPrimitive ||
            c.call == gfx::NullCall::kEndScene || c.call == gfx::NullCall::kPresent)
            order.push_back(c.call);
    }
    EXPECT_EQ(order, (std::vector<gfx::NullCall>{gfx::NullCall::kBeginScene, gfx::NullCall::kDrawPrimitive,
                                                 gfx::NullCall::kDrawPrimitive, gfx::NullCall::kDrawPrimitive,
                                                 gfx::NullCall::kEndScene, gfx::NullCall::kPresent}));
    EXPECT_EQ(Drawn(), (std::vector<uint32_t>{10, 11, 20}));
    EXPECT_EQ(view.draws, 1);
    // No item of material 52: no copy of the back buffer.
    EXPECT_EQ(null().count(gfx::NullCall::kCopyRects), 0u);
    EXPECT_EQ(renderer->screenCopies, 0u);
}

TEST_F(RendererTest, MaterialFiftyTwoRequestsTheDistortionPass) {
    WriteData("waterbump.fat", {});
    renderer->screenWidth = 1280;
    renderer->screenHeight = 1024;
    renderer->restoreDeviceObjects();
    ASSERT_NE(gScreenCopyTexture, nullptr);
    EXPECT_EQ(gScreenCopyTexture->desc.width, 2048u);
    ASSERT_NE(gDistortionSprite, nullptr);
    EXPECT_EQ(gDistortionSprite->material, 53);
    EXPECT_EQ(gDistortionSprite->item.pixelShader, 28);
    EXPECT_EQ(gDistortionSprite->textureRepeat, 5.0f);

    std::vector<enRenderItem> scene = {Item(52, 30), Item(2, 31)};
    SceneView view;
    view.scene = &scene;
    view.renderer = renderer.get();
    SetRendererView(&view);
    null().clearCalls();
    renderer->drawFrame();
    EXPECT_TRUE(gDistortionRequested);
    EXPECT_EQ(null().count(gfx::NullCall::kCopyRects), 1u);
    // The scene's items, then the distortion sprite's quad (an indexed draw).
    EXPECT_EQ(Drawn(), (std::vector<uint32_t>{31, 30}));
    EXPECT_GE(null().count(gfx::NullCall::kDrawIndexedPrimitive), 1u);
}

TEST_F(RendererTest, ScreenCopyIsSizedToTheScreen) {
    const struct {
        int32_t width, height;
        uint32_t side;
    } cases[] = {{1280, 1024, 2048}, {1024, 768, 1024}, {1024, 1024, 1024}, {800, 1200, 2048}};
    for (const auto& c : cases) EXPECT_EQ(enRenderer::ScreenCopySize(c.width, c.height), c.side);
}

TEST_F(RendererTest, TheRenderToggleKeepsTheSceneAndListsOnlyTheTopList) {
    enRenderItem sceneItem = Item(2, 40);
    renderer->addToDrawList(&sceneItem, true, false);
    renderer->renderToggle = true;
    enRenderItem ignored = Item(7, 41), cursor = Item(4, 42);
    renderer->addToDrawList(&ignored, true, false);
    renderer->addToDrawList(&cursor, true, false);
    EXPECT_EQ(renderer->list(11).size(), 0u);
    null().clearCalls();
    renderer->flushDrawLists(false);
    EXPECT_EQ(Drawn(), (std::vector<uint32_t>{40, 42}));
    EXPECT_EQ(renderer->list(2).size(), 1u);  // kept for the next frame
    EXPECT_EQ(renderer->list(14).size(), 0u);
    renderer->renderToggle = false;
    renderer->flushDrawLists(false);
    EXPECT_EQ(renderer->list(2).size(), 0u);
}

TEST_F(RendererTest, ReflectionPassSkipsItsLists) {
    std::vector<enRenderItem> items = {Item(4, 1), Item(3, 2), Item(2, 3), Item(29, 4)};
    for (enRenderItem& item : items) renderer->addToDrawList(&item, true, false);
    null().clearCalls();
    renderer->flushDrawLists(true);
    EXPECT_EQ(Drawn(), (std::vector<uint32_t>{3}));
    // What the reflection pass was given is gone before the main pass.
    for (int l = 0; l < kDrawListCount; ++l) EXPECT_EQ(renderer->list(l).size(), 0u) << l;
}

TEST_F(RendererTest, ShadowLevelsGiveTheirTextureChains) {
    const struct {
        int32_t level;
        std::vector<uint32_t> sizes;
    } cases[] = {
        {4, {64, 32, 32, 32, 32, 32}},
        {3, {128, 64, 32, 32, 32, 32, 32}},
        {0, {1024, 512, 256, 128, 64, 32, 32, 32, 32, 32}},
    };
    for (const auto& c : cases) {
        null().clearCalls();
        renderer->setShadowQuality(true, c.level);
        EXPECT_TRUE(renderer->shadowsOn());
        ASSERT_EQ(renderer->shadowTextureCount(), static_cast<int>(c.sizes.size())) << c.level;
        for (int i = 0; i < renderer->shadowTextureCount(); ++i)
            EXPECT_EQ(renderer->shadowTexture(i)->desc.width, c.sizes[static_cast<size_t>(i)]) << c.level;
        ASSERT_NE(renderer->reflectionTexture(), nullptr);
        EXPECT_EQ(renderer->reflectionTexture()->desc.width, 512u);
        EXPECT_NE(renderer->reflectionDepth(), nullptr);
    }
    renderer->setShadowQuality(false, 0);
    EXPECT_FALSE(renderer->shadowsOn());
    EXPECT_EQ(renderer->shadowTextureCount(), 0);
}

TEST_F(RendererTest, AShadowTargetLeftBlankIsNeitherSelectedNorClearedAgain) {
    // The ground drawn every frame, as it is while the camera moves.
    renderer->keepGround = false;
    renderer->setShadowQuality(true, 4);
    renderer->patchShadowBudgetBytes = 0;
    // Terrain on patches 0 and 1, water of the first kind on patch 1, water of the second kind.
    std::vector<enRenderItem> scene = {Item(25, 1), Item(25, 2), Item(10, 3), Item(29, 4)};
    scene[1].patchColumn = scene[2].patchColumn = 1;
    SceneView view;
    view.scene = &scene;
    view.renderer = renderer.get();
    SetRendererView(&view);
    // One main pass; the clears of shadow targets it made.
    const auto frame = [&] {
        null().clearCalls();
        for (enRenderItem& item : scene) renderer->addToDrawList(&item, true, false);
        renderer->flushDrawLists(false);
        return null().count(gfx::NullCall::kClear);
    };
    const auto casterDraws = [&] {
        const std::vector<uint32_t> drawn = Drawn();
        return std::count(drawn.begin(), drawn.end(), 5u);
    };
    // The patch target once for all three patches, the chain's last target once for the second
    // kind of water; then neither is selected again.
    EXPECT_EQ(frame(), 2u);
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(null().count(gfx::NullCall::kSetRenderTarget), 0u);
    EXPECT_EQ(Drawn().size(), 6u);  // terrain twice, each water plain and receiving

    // A caster on patch 1: the terrain's patch clears the target and draws it; the water (whose
    // patches see no casters) finds the target not blank and clears it again.
    scene.push_back(Item(9, 5));
    scene.back().patchColumn = 1;
    EXPECT_EQ(frame(), 2u);
    EXPECT_EQ(casterDraws(), 1);
    EXPECT_EQ(frame(), 2u);
    // Gone again: the water's clear left the target blank for the next frame.
    scene.pop_back();
    EXPECT_EQ(frame(), 0u);

    // Textures made again hold nothing known.
    renderer->setShadowQuality(true, 4);
    EXPECT_EQ(frame(), 2u);
    // A target a caller selected may hold anything afterwards.
    renderer->beginShadowTarget(0);
    renderer->endShadowTarget();
    EXPECT_EQ(frame(), 1u);
}

// Terrain on patches 0 to 2, casters on patches 1 and 2, water over patch 1: the shadows of the
// patches with casters are drawn before the pass draws anything, each into a target of its own,
// and kept while their casters stay; a caster that moved has only its own patch's shadow drawn
// again. With no budget for kept shadows each patch's shadow is drawn just before the patch.
TEST_F(RendererTest, PatchShadowsAreDrawnBeforeThePassAndKeptWhileTheirCastersStay) {
    std::vector<enRenderItem> scene = {Item(25, 1), Item(25, 2), Item(25, 3), Item(9, 11), Item(9, 12),
                                       Item(10, 4)};
    scene[1].patchColumn = scene[3].patchColumn = scene[5].patchColumn = 1;
    scene[2].patchColumn = scene[4].patchColumn = 2;
    SceneView view;
    view.scene = &scene;
    view.renderer = renderer.get();
    SetRendererView(&view);
    struct Pass {
        uint32_t selections = 0;
        std::vector<uint32_t> casters;
        // Whether a render target changed after the first patch was drawn.
        bool targetChangedAmidPatches = false;
    };
    const auto frame = [&] {
        null().clearCalls();
        const uint32_t before = renderer->shadowTargetSelections;
        for (enRenderItem& item : scene) renderer->addToDrawList(&item, true, false);
        renderer->flushDrawLists(false);
        Pass pass;
        pass.selections = renderer->shadowTargetSelections - before;
        bool patchDrawn = false;
        for (const gfx::NullCallRecord& c : null().calls) {
            if (c.call == gfx::NullCall::kDrawPrimitive && c.b >= 1 && c.b <= 3) patchDrawn = true;
            if (c.call == gfx::NullCall::kDrawPrimitive && c.b >= 11) pass.casters.push_back(c.b);
            if (c.call == gfx::NullCall::kSetRenderTarget && patchDrawn) pass.targetChangedAmidPatches = true;
        }
        return pass;
    };
    const struct {
        uint64_t budget;
        // The targets of patches 1 and 2, the blank one of patch 0 and the water, and the
        // chain's last (blank for the water's second layer).
        uint32_t firstSelections;
        bool amidPatches;
        uint32_t calmSelections;
    } cases[] = {
        {32ull << 20, 4, false, 0},
        // The shared target is drawn for patches 1 and 2 and cleared again for the water.
        {0, 5, true, 3},
    };
    // The ground drawn every frame, as it is while the camera moves.
    renderer->keepGround = false;
    for (const auto& c : cases) {
        renderer->setShadowQuality(true, 4);
        renderer->patchShadowBudgetBytes = c.budget;
        scene[4].position.x = 0.0f;
        const Pass first = frame();
        EXPECT_EQ(first.selections, c.firstSelections) << c.budget;
        EXPECT_EQ(first.casters, (std::vector<uint32_t>{11, 12})) << c.budget;
        EXPECT_EQ(first.targetChangedAmidPatches, c.amidPatches) << c.budget;
        const Pass calm = frame();
        EXPECT_EQ(calm.selections, c.calmSelections) << c.budget;
        if (c.budget == 0) continue;
        EXPECT_TRUE(calm.casters.empty());
        scene[4].position.x = 5.0f;
        const Pass moved = frame();
        EXPECT_EQ(moved.selections, 1u);
        EXPECT_EQ(moved.casters, (std::vector<uint32_t>{12}));
        EXPECT_FALSE(moved.targetChangedAmidPatches);
        // Targets made again hold nothing known.
        renderer->setShadowQuality(true, 4);
        EXPECT_EQ(frame().casters, (std::vector<uint32_t>{11, 12}));
    }
}

TEST_F(RendererTest, AFailedShadowTextureTriesTheNextLevelAndEndsWithoutShadows) {
    null().failTextureCreations = 2;  // the first texture and its one retry
    renderer->setShadowQuality(true, 4);
    EXPECT_EQ(log.Count("Can't set shadows detalization. Attempting to reduce to 3 level"), 1);
    EXPECT_EQ(renderer->shadowLevel(), 3);
    EXPECT_EQ(renderer->shadowTextureCount(), 7);

    null().failTextureCreations = 1000;
    renderer->setShadowQuality(true, 1);
    EXPECT_FALSE(renderer->shadowsOn());
    EXPECT_EQ(renderer->shadowTextureCount(), 0);
    EXPECT_EQ(renderer->reflectionTexture(), nullptr);
    EXPECT_EQ(log.Count("Can't create renderTarget for reflections. Switching to non-reflective water"), 1);
    null().failTextureCreations = 0;
}

TEST_F(RendererTest, TerrainWithoutShadowsOnATwoTextureDeviceDisablesStageOne) {
    gfx::NullSystemConfig config = DefaultConfig();
    config.adapters[0].caps.maxSimultaneousTextures = 2;
    renderer.reset();
    resources.reset();
    device.reset();
    MakeDevice(config, true);
    renderer = std::make_unique<enRenderer>(*device);
    enRenderItem terrain = Item(25, 50);
    renderer->addToDrawList(&terrain, true, false);
    renderer->flushDrawLists(false);
    EXPECT_EQ(null().stageState(1, gfx::kTssColorOp), gfx::kTopDisable);
    EXPECT_EQ(null().stageState(1, gfx::kTssAlphaOp), gfx::kTopDisable);
    EXPECT_EQ(Drawn(), (std::vector<uint32_t>{50}));
}

TEST_F(RendererTest, TheGroundFiltersAnisotropicallyExceptOnASoftwareRasterizer) {
    struct Case {
        const char* renderer;
        uint32_t minFilter;
        uint32_t anisotropy;
        uint32_t mipFilter;  // the nearest level alone on a software rasterizer
    };
    const Case cases[] = {
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", gfx::kTexfAnisotropic, 8, gfx::kTexfLinear},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", gfx::kTexfLinear, 1, gfx::kTexfPoint},
        {"softpipe", gfx::kTexfLinear, 1, gfx::kTexfPoint},
    };
    for (const Case& c : cases) {
        gfx::NullSystemConfig config = DefaultConfig();
        config.adapters[0].identifier.description = c.renderer;
        renderer.reset();
        resources.reset();
        device.reset();
        MakeDevice(config, true);
        renderer = std::make_unique<enRenderer>(*device);
        enRenderItem terrain = Item(25, 50);
        renderer->addToDrawList(&terrain, true, false);
        renderer->flushDrawLists(false);
        EXPECT_EQ(null().stageState(0, gfx::kTssMinFilter), c.minFilter) << c.renderer;
        EXPECT_EQ(null().stageState(0, gfx::kTssMaxAnisotropy), c.anisotropy) << c.renderer;
        EXPECT_EQ(null().stageState(0, gfx::kTssMipFilter), c.mipFilter) << c.renderer;
        EXPECT_EQ(Drawn(), (std::vector<uint32_t>{50})) << c.renderer;
    }
}

// A patch with its ground baked draws without the detail stage: the shadow's (here the
// halftone's) signed add moves up to stage 1 at the patch's own coordinates and stage 2 is off;
// an unbaked patch of the same material drawn next gets its three stages back.
TEST_F(RendererTest, ABakedPatchDrawsWithoutTheDetailStage) {
    enRenderItem baked = Item(38, 50);
    baked.vertexShader = 19;
    baked.groundBaked = true;
    enRenderItem plain = Item(38, 60);
    plain.vertexShader = 19;
    renderer->addToDrawList(&baked, true, false);
    renderer->addToDrawList(&plain, true, false);
    renderer->flushDrawLists(false);
    // The stage states each item was drawn with, replayed from the record.
    uint32_t states[3][gfx::kStageStateCount] = {};
    std::vector<std::vector<uint32_t>> atDraw;
    for (const gfx::NullCallRecord& c : null().calls) {
        if (c.call == gfx::NullCall::kSetTextureStageState && c.a < 3 && c.b < gfx::kStageStateCount)
            states[c.a][c.b] = c.c;
        if (c.call == gfx::NullCall::kDrawPrimitive)
            atDraw.push_back({c.b, states[1][gfx::kTssColorOp], states[1][gfx::kTssTexCoordIndex],
                              states[2][gfx::kTssColorOp]});
    }
    ASSERT_EQ(atDraw.size(), 2u);
    EXPECT_EQ(atDraw[0], (std::vector<uint32_t>{50, gfx::kTopAddSigned, 2, gfx::kTopDisable}));
    EXPECT_EQ(atDraw[1], (std::vector<uint32_t>{60, gfx::kTopModulate2x, 1, gfx::kTopAddSigned}));
}

// Patches drawn by the terrain patch program through the texture stages are opaque (the program
// lights every vertex with alpha 1 and the terrain materials keep it), so they draw without
// blending; any other program or a pixel program keeps the material's blend, in either pass.
TEST_F(RendererTest, OpaqueTerrainPatchesDrawWithoutBlending) {
    struct Case {
        int32_t material, vertexShader, pixelShader;
        uint32_t blend;
    };
    const Case cases[] = {
        {38, 19, 0, 0}, {25, 1, 0, 0}, {42, 19, 0, 0}, {38, 4, 0, 1}, {38, 19, 17, 1}, {44, 0, 0, 1},
        // The patches' own pixel kind is none: the stages draw them.
        {38, 19, 16, 0},
    };
    for (bool reflectionPass : {false, true}) {
        for (const Case& c : cases) {
            enRenderItem terrain = Item(c.material, 50);
            terrain.vertexShader = c.vertexShader;
            terrain.pixelShader = c.pixelShader;
            renderer->addToDrawList(&terrain, true, false);
            renderer->flushDrawLists(reflectionPass);
            EXPECT_EQ(null().renderState(gfx::kRsAlphaBlendEnable), c.blend)
                << "material " << c.material << ", vertex program " << c.vertexShader << ", pixel program "
                << c.pixelShader << (reflectionPass ? ", reflection pass" : "");
        }
    }
}

TEST_F(RendererTest, MiniMapTargetsAreMadeOnceInTheirSlots) {
    renderer->initMiniMapTargets();
    for (int slot = 0; slot < enRenderer::kMiniMapSlots; ++slot) {
        enTexture* target = renderer->miniMapTarget(slot);
        if (slot == 3) {
            EXPECT_EQ(target, nullptr);
            continue;
        }
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->desc.width, slot < 3 ? 128u : 256u);
    }
}

}  // namespace
