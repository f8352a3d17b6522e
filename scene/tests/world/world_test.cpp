// The world partition: tables with holes and flags, compaction, the tree over the patch grid,
// insertion rules, update by layer, removals, lookups, picks and the paused timer.
#include <gtest/gtest.h>

#include "scene/tests/terrain/terrain_test_support.h"
#include "scene/world/object_table.h"

namespace {

using namespace terraintest;
using scenetest::TestEffect;
namespace gfx = plat::gfx;

float gWorldTestStep = 0.05f;
bool gWorldTestPaused = false;
float WorldTestStep() {
    return gWorldTestStep;
}
bool WorldTestPaused() {
    return gWorldTestPaused;
}

class WorldTest : public TerrainTest {
protected:
    WorldTest() {
        gWorldTestPaused = false;
        SetWorldFrameSources(WorldTestStep, WorldTestPaused);
        MakeMap(map, 16, 16, 4, 0.0f, FieldBlob(1, 1, {1.0f}));
    }
    ~WorldTest() override { SetWorldFrameSources(nullptr, nullptr); }

    // A node of the given size at (x, z), added to the world and left to it.
    TestEffect* Add(enWorld& world, float x, float z, float half, int32_t layer = 3, int32_t uid = -1) {
        auto* node = new TestEffect(0, &journal);
        node->worldLayer = layer;
        node->uid = uid;
        node->setLocalPosition(x, 0, z);
        node->localBox->setBox({-half, -half, -half}, {half, half, half});
        node->aggregateBox->fitWorldCorners(*node->localBox);
        world.addTransform(node);
        node->Release();
        return node;
    }

    enMap map;
    std::vector<std::string> journal;
};

TEST_F(WorldTest, TablesGrowKeepHolesAndCompactFromTheEnd) {
    enObjectTable table;
    std::vector<TestEffect*> nodes;
    for (int i = 0; i < 1100; ++i) {
        nodes.push_back(new TestEffect(i));
        table.add(nodes.back());
        nodes.back()->Release();
    }
    EXPECT_EQ(table.count(), 1100);  // past the old 1024 slots
    EXPECT_EQ(table.flag(1099), 1);
    table.removeAt(1);
    table.removeAt(1);
    table.removeAt(1098);
    table.removeAt(1099);
    EXPECT_EQ(table.holes, 3);
    EXPECT_TRUE(table.isHole(1));
    table.compact();
    EXPECT_EQ(table.count(), 1097);
    EXPECT_EQ(table.holes, 0);
    EXPECT_EQ(table.at(1)->getEffectType(), 1097);
    for (int32_t i = 0; i < table.count(); ++i) EXPECT_FALSE(table.isHole(i));
    table.clearUpdateFlags();
    EXPECT_EQ(table.flag(0), 0);
    EXPECT_EQ(table.flagged, 0);
}

TEST_F(WorldTest, TheTreeCoversThePatchGridWithEdgeMarginsAndRefusesOtherGrids) {
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    enWorldPatch& root = *world.root();
    const float w = map.getWorldWidth(), d = map.getWorldDepth();
    EXPECT_FLOAT_EQ(root.areaBox->minimum.x, -150.0f);
    EXPECT_FLOAT_EQ(root.areaBox->maximum.x, w + 150.0f);
    EXPECT_FLOAT_EQ(root.areaBox->maximum.z, 150.0f);
    EXPECT_FLOAT_EQ(root.areaBox->minimum.z, -d - 150.0f);
    enWorldPatch& inner = *root.children[2]->children[0];  // columns 2, rows 2: no edge
    EXPECT_TRUE(inner.isLeaf());
    EXPECT_FLOAT_EQ(inner.areaBox->minimum.x, w / 2);
    EXPECT_FLOAT_EQ(inner.areaBox->maximum.z, -d / 2);

    enMap odd;
    MakeMap(odd, 8, 8, 3, 0.0f, FieldBlob(1, 1, {0.0f}));
    enWorld other;
    EXPECT_FALSE(other.setMap(&odd));
    EXPECT_EQ(other.root(), nullptr);
    EXPECT_EQ(log.Count("World: patch grid 3 x 3 refused"), 1);
    auto* node = new TestEffect();
    other.addTransform(node);  // without a tree: the loose table
    EXPECT_EQ(other.looseTable().count(), 1);
    node->Release();
}

TEST_F(WorldTest, AOnePatchGridIsALeafRootAndASpanOfOneIsNeverSplit) {
    enMap one;
    MakeMap(one, 8, 8, 1, 0.0f, FieldBlob(1, 1, {0.0f}));
    auto* patch = new TestEffect();
    one.setPatch(0, 0, patch);
    patch->Release();
    enWorld world;
    ASSERT_TRUE(world.setMap(&one));
    EXPECT_TRUE(world.root()->isLeaf());
    EXPECT_EQ(world.root()->terrainPatch, patch);
    TestEffect* node = Add(world, 10, -10, 1, 1);
    EXPECT_EQ(node->worldCell, world.root());
    // A strip one patch wide cannot be halved across: it stays one leaf instead of empty children.
    enWorldPatch strip;
    strip.subdivide(&map, nullptr, 0, 0, 1, 4);
    EXPECT_TRUE(strip.isLeaf());
    EXPECT_EQ(strip.terrainPatch, nullptr);
}

TEST_F(WorldTest, SmallNodesGoDownBigOnesStayAndOutsidersGoLoose) {
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    const float w = map.getWorldWidth(), d = map.getWorldDepth();
    TestEffect* small = Add(world, w * 0.6f, -d * 0.6f, 2.0f);
    ASSERT_TRUE(small->worldCell);
    EXPECT_TRUE(small->worldCell->isLeaf());
    EXPECT_EQ(small->worldCell, world.root()->children[2]->children[0].get());
    // Too big for a quarter of the root: the root, even far outside the map.
    TestEffect* big = Add(world, -9000, 9000, w);
    EXPECT_EQ(big->worldCell, world.root());
    TestEffect* away = Add(world, -9000, 9000, 1.0f);
    EXPECT_EQ(away->worldCell, nullptr);
    EXPECT_EQ(world.looseTable().count(), 1);
    // The leaf's content box grew, and so did its ancestors'.
    EXPECT_GE(world.root()->contentBox->minimum.x, -9000 - w - 1);
}

TEST_F(WorldTest, UpdateByLayerNeverTwiceAndPausedTimerUpdatesNoTreeObject) {
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    TestEffect* always = Add(world, 100, -100, 1, 0);
    TestEffect* busy = Add(world, 120, -100, 1, 1);
    TestEffect* seen = Add(world, 140, -100, 1, 2);
    auto* loose = new TestEffect(77, &journal);
    world.addLooseTransform(loose);
    loose->Release();
    // Nothing visible: side planes every point fails.
    for (auto& plane : camera.planes) plane = {0, 0, 0, 1};
    journal.clear();
    world.updateAndDraw(true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 0"), 1);  // only layer 0
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw 0"), 0);    // culled with their cells
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw 77"), 1);   // loose nodes always draw
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 77"), 1);
    busy->busyCount = 1;
    journal.clear();
    world.updateAndDraw(true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 0"), 2);  // layers 0 and 1
    // Everything visible: each object once.
    for (auto& plane : camera.planes) plane = {0, 0, 0, -1};
    journal.clear();
    world.updateAndDraw(true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 0"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw 0"), 3);
    // Paused: the loose node updates, everything draws, no tree object updates.
    gWorldTestPaused = true;
    journal.clear();
    world.updateAndDraw(true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 0"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 77"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw 0"), 3);
    (void)always;
    (void)seen;
}

TEST_F(WorldTest, RemovalDuringTraversalLeavesAHoleThatTheNextFrameFills) {
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    TestEffect* a = Add(world, 100, -100, 1, 0, 11);
    TestEffect* b = Add(world, 101, -100, 1, 0, 12);
    TestEffect* c = Add(world, 102, -100, 1, 0, 13);
    enWorldPatch* cell = c->worldCell;
    ASSERT_EQ(cell, a->worldCell);
    scenetest::RefProbe probeB(b);
    scenetest::RefProbe probeA(a);
    // c is updated first (the last slot) and takes b out of the world; a dies in its own update.
    a->dieInUpdate = true;
    bool removed = false;
    // The update of c removes b while the table is being walked.
    struct Remover : TestEffect {
        enWorld* world = nullptr;
        enTransform* victim = nullptr;
        uint32_t update(float dt) override {
            if (victim) world->removeTransform(std::exchange(victim, nullptr));
            return TestEffect::update(dt);
        }
    };
    auto* remover = new Remover();
    remover->world = &world;
    remover->victim = b;
    remover->worldLayer = 0;
    remover->setLocalPosition(103, 0, -100);
    world.addTransform(remover);
    remover->Release();
    world.beginFrame();  // the remover is now updated with the others
    world.updateAndDraw(false);
    removed = cell->table(0).isHole(1);
    EXPECT_TRUE(removed);
    EXPECT_EQ(probeB.others(), 0u);
    EXPECT_EQ(world.getTransformByUID(13), c);
    EXPECT_EQ(world.getTransformByUID(12), nullptr);
    EXPECT_EQ(world.getTransformByUID(11), nullptr);  // finished: taken out
    EXPECT_EQ(a->worldCell, nullptr);
    EXPECT_EQ(probeA.others(), 0u);
    world.beginFrame();
    EXPECT_EQ(cell->table(0).count(), 2);
    EXPECT_EQ(cell->table(0).holes, 0);
}

TEST_F(WorldTest, RemovalsLookupsAndTheHarmlessFormOfRemoveAll) {
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    TestEffect* x = Add(world, 100, -100, 1, 3, 5);
    Add(world, 300, -200, 1, 3, 5);
    auto* loose = new TestEffect(9);
    loose->uid = 5;
    world.addLooseTransform(loose);
    loose->Release();
    TestEffect* kind = Add(world, 200, -100, 1, 2, 8);
    kind->effectKind = 9;
    EXPECT_NE(world.getTransformByUID(5), nullptr);
    world.removeAllFromTree(x, 0);  // the form with a node changes nothing
    EXPECT_NE(x->worldCell, nullptr);
    EXPECT_NE(world.getTransformByUID(8), nullptr);
    world.removeEffectsOfKind(9);
    EXPECT_EQ(world.getTransformByUID(8), nullptr);
    world.removeByUID(5);
    EXPECT_EQ(world.getTransformByUID(5), nullptr);
    EXPECT_EQ(world.looseTable().holes, 1);
    world.removeByUID(12345);  // absent: nothing changes
    TestEffect* y = Add(world, 100, -100, 1, 3, 6);
    scenetest::RefProbe probe(y);
    world.removeAllFromTree(nullptr, 0);
    EXPECT_EQ(y->worldCell, nullptr);
    EXPECT_EQ(y->deadFlag, 1);
    EXPECT_EQ(probe.others(), 0u);
}

TEST_F(WorldTest, PicksTakeTheNearestCandidateOfTheFilter) {
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    TestEffect* near = Add(world, 100, -100, 5, 3, 1);
    TestEffect* far = Add(world, 200, -100, 5, 3, 2);
    near->typeCode = kClassMeshInstance;
    far->typeCode = kClassMeshInstance;
    enTransform* out = nullptr;
    world.pickByRay(&out, {0, 0, -100}, {1000, 0, -100}, enWorldPatch::kAnyClass, false);
    EXPECT_EQ(out, near);
    world.pickByRay(&out, {1000, 0, -100}, {0, 0, -100}, kClassMeshInstance, false);
    EXPECT_EQ(out, far);
    world.pickByRay(&out, {0, 0, -100}, {1000, 0, -100}, kClassLight, false);
    EXPECT_EQ(out, nullptr);
    world.pickByRay(&out, {0, 500, 0}, {0, 600, 0}, enWorldPatch::kAnyClass, false);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
