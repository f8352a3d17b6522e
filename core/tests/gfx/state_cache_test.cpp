// The device's state cache, materials and draw calls on the null drawing device: what reaches the
// device, what is counted, and the replay after a reset.
#include <gtest/gtest.h>

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/materials.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/shaders/vertex_shader.h"

namespace {

using namespace devtest;
using gfx::NullCall;

// Checks which states the device passes on to the drawing device and which repeats it holds back,
// and that its counters tell the two apart. A test drives the device, then compares the null
// device's call record and the values it holds with the device's stats and cache. The fixture
// hands over a device with an empty record and zeroed counters, so expected counts are absolute.
// Where only a later step matters, a test clears the record again first.
class StateCacheTest : public DeviceTest {
protected:
    // The record and the counters are cleared after the device is made, not before, so that
    // nothing sent during its creation enters the counts of a test.
    void SetUp() override {
        MakeDevice();
        null().clearCalls();
        device->stats = enDeviceStats{};
    }
};

// The repeat is recognised for the material as a whole. If its states were compared one by one,
// nothing would be sent either, but the avoided counters would rise, so both sums have to stay at
// zero.
TEST_F(StateCacheTest, SameMaterialTwiceSendsAndCountsNothingTheSecondTime) {
    device->setMaterial(0);
    EXPECT_GT(null().calls.size(), 0u);
    null().clearCalls();
    device->stats = enDeviceStats{};
    device->setMaterial(0);
    EXPECT_TRUE(null().calls.empty());
    EXPECT_EQ(device->stats.renderStateChanges + device->stats.renderStateChangesAvoided, 0);
    EXPECT_EQ(device->stats.stageStateChanges + device->stats.stageStateChangesAvoided, 0);
}

TEST_F(StateCacheTest, SwitchingMaterialsSendsOnlyTheDifferencesAndDisablesTheNextStage) {
    device->setMaterial(0);
    null().clearCalls();
    device->stats = enDeviceStats{};
    device->setMaterial(3);
    const enMaterial& a = device->material(0);
    const enMaterial& b = device->material(3);
    // The expected numbers are worked out from the two materials themselves, so the test holds
    // when rows of the material table change, as long as material 0 uses stage 1 and material 3
    // does not.
    size_t expectedRs = 0;
    for (gfx::RenderState s : kCachedRenderStates)
        expectedRs += a.renderStates[s] != b.renderStates[s] ? 1 : 0;
    // Material 3 uses one stage: only stage 0's differences, then stage 1 COLOROP DISABLE (stage 1
    // had MODULATE from material 0).
    size_t expectedTss = 0;
    for (gfx::StageState s : kCachedStageStates) expectedTss += a.stages[0][s] != b.stages[0][s] ? 1 : 0;
    EXPECT_EQ(null().count(NullCall::kSetRenderState), expectedRs);
    // The one added call is the COLOROP disable of stage 1. The other states of stage 1 are not
    // sent, because a disabled stage ends the chain.
    EXPECT_EQ(null().count(NullCall::kSetTextureStageState), expectedTss + 1);
    // The disable has to be the very last call, after the render states and the differences of
    // stage 0.
    const gfx::NullCallRecord& last = null().calls.back();
    EXPECT_EQ(last.call, NullCall::kSetTextureStageState);
    EXPECT_EQ(last.a, 1u);
    EXPECT_EQ(last.b, gfx::kTssColorOp);
    EXPECT_EQ(last.c, gfx::kTopDisable);
    // The device must hold all of material 3's cached states, including those not sent because
    // material 0 had already set the same value.
    for (gfx::RenderState s : kCachedRenderStates) EXPECT_EQ(null().renderState(s), b.renderStates[s]) << s;
    EXPECT_EQ(device->stats.renderStateChanges, static_cast<int32_t>(expectedRs));
    // Every cached state is compared once and lands in one of the two counters, so sent and
    // avoided together make kCachedRenderStateCount. With 6 differences, the avoided counter would
    // be that count less 6.
    EXPECT_EQ(device->stats.renderStateChangesAvoided,
              static_cast<int32_t>(kCachedRenderStateCount - expectedRs));
}

// Both variants of the table are built side by side from the flag alone. Rows 23 and 49 depend on
// it: with the flag off, 49 raises the stencil value and 23 draws where the stencil compares
// equal; with it on, 23 leaves the stencil unused and 49 writes no colour.
TEST_F(StateCacheTest, MaterialTableFollowsTheTreeSetting) {
    enMaterial off[kMaterialCount], on[kMaterialCount];
    BuildMaterials(off, false);
    BuildMaterials(on, true);
    EXPECT_EQ(off[23].renderStates[gfx::kRsStencilEnable], 1u);
    EXPECT_EQ(off[23].renderStates[gfx::kRsStencilFunc], gfx::kCmpEqual);
    EXPECT_EQ(on[23].renderStates[gfx::kRsStencilEnable], 0u);
    EXPECT_EQ(off[49].renderStates[gfx::kRsStencilPass], gfx::kStencilIncrSat);
    EXPECT_EQ(off[49].renderStates[gfx::kRsZEnable], gfx::kZbTrue);
    EXPECT_EQ(on[49].renderStates[gfx::kRsZEnable], gfx::kZbFalse);
    EXPECT_EQ(on[49].renderStates[gfx::kRsColorWriteEnable], 0u);
    // A few rows of the table.
    EXPECT_EQ(off[10].renderStates[gfx::kRsTextureFactor], 0x80000000u);
    EXPECT_EQ(off[10].drawList, 3);
    EXPECT_EQ(off[10].stageCount, 2);
    // States are held as 32-bit integers, so a float setting is stored as its bit pattern and not
    // converted: -2.5f is 0xC0200000.
    EXPECT_EQ(off[36].stages[0][gfx::kTssMipMapLodBias], gfx::FloatBits(-2.5f));
    EXPECT_EQ(off[36].stages[1][gfx::kTssBumpEnvMat00], gfx::FloatBits(0.035f));
    EXPECT_EQ(off[36].stages[1][gfx::kTssAddressU], gfx::kTaddressClamp);
    EXPECT_EQ(off[37].renderStates[gfx::kRsZFunc], gfx::kCmpGreater);
    EXPECT_EQ(off[46].renderStates[gfx::kRsSrcBlend], gfx::kBlendInvSrcAlpha);
    EXPECT_EQ(off[46].renderStates[gfx::kRsStencilFunc], gfx::kCmpLess);
    EXPECT_EQ(off[24].stages[1][gfx::kTssColorOp], gfx::kTopModulateAlphaAddColor);
    EXPECT_EQ(off[6].renderStates[gfx::kRsPointSize], gfx::FloatBits(2.0f));
    EXPECT_EQ(off[4].renderStates[gfx::kRsLighting], 0u);
    EXPECT_EQ(off[60].drawList, 5);
    // These bounds hold for each row: at least one stage and at most four, and a draw list from 0
    // to 14.
    for (const enMaterial& m : off) {
        EXPECT_GE(m.stageCount, 1);
        EXPECT_LE(m.stageCount, 4);
        EXPECT_GE(m.drawList, 0);
        EXPECT_LE(m.drawList, 14);
    }
}

// Each setter is called with a value already held and with a new one. A held value still returns
// success, is not sent, and goes to the avoided counter of its own kind.
TEST_F(StateCacheTest, SettersCompareFirstAndCount) {
    EXPECT_EQ(device->setRenderState(gfx::kRsZEnable, gfx::kZbTrue), 0);  // the default
    EXPECT_EQ(null().count(NullCall::kSetRenderState), 0u);
    EXPECT_EQ(device->stats.renderStateChangesAvoided, 1);
    device->setRenderState(gfx::kRsZEnable, gfx::kZbFalse);
    EXPECT_EQ(null().renderState(gfx::kRsZEnable), gfx::kZbFalse);
    EXPECT_EQ(device->stats.renderStateChanges, 1);
    // Stage 2 does not hold the mirror mode yet, so the first call is sent and the second is
    // counted as avoided.
    device->setTextureStageState(2, gfx::kTssAddressU, gfx::kTaddressMirror);
    device->setTextureStageState(2, gfx::kTssAddressU, gfx::kTaddressMirror);
    EXPECT_EQ(null().count(NullCall::kSetTextureStageState), 1u);
    EXPECT_EQ(device->stats.stageStateChangesAvoided, 1);
    device->setVertexShaderHandle(324);
    device->setVertexShaderHandle(324);
    EXPECT_EQ(null().count(NullCall::kSetVertexShader), 1u);
    EXPECT_EQ(null().vertexShader(), 324u);
    EXPECT_EQ(device->stats.shaderSwitches, 1);
    EXPECT_EQ(device->stats.shaderSwitchesAvoided, 1);
}

TEST_F(StateCacheTest, ClearingAnEmptyStageMakesNoCall) {
    // Unlike the other setters, clearing a stage that is already empty does not even count as an
    // avoided change.
    EXPECT_EQ(device->setTexture(0, nullptr), 0);
    EXPECT_EQ(null().count(NullCall::kSetTexture), 0u);
    EXPECT_EQ(device->stats.textureSwitches + device->stats.textureSwitchesAvoided, 0);
    std::shared_ptr<gfx::Texture> t;
    ASSERT_EQ(null().createTexture(4, 4, 1, 0, gfx::kFmtA8R8G8B8, gfx::kPoolManaged, &t), 0);
    device->setTextureRaw(0, t);
    device->setTextureRaw(0, t);
    EXPECT_EQ(null().count(NullCall::kSetTexture), 1u);
    EXPECT_EQ(device->stats.textureSwitches, 1);
    EXPECT_EQ(device->stats.textureSwitchesAvoided, 1);
    // The stage now holds a texture, so the same call that did nothing above is sent, as the
    // second of the running count.
    device->setTexture(0, nullptr);
    EXPECT_EQ(null().texture(0), nullptr);
    EXPECT_EQ(null().count(NullCall::kSetTexture), 2u);
    device->clearTexture(0);  // always sent
    EXPECT_EQ(null().count(NullCall::kSetTexture), 3u);
}

// A stream is matched by its buffer, and indices by buffer and base vertex together. The stride of
// 24 bytes comes from the vertex buffer, not from the caller.
TEST_F(StateCacheTest, StreamsAndIndicesMatchBufferStrideAndBase) {
    enVertexBuffer vb(device->buffersManager());
    ASSERT_EQ(vb.create(5, 10), 0);
    enIndexBuffer ib(device->buffersManager());
    ASSERT_EQ(ib.create(0, 30), 0);
    device->setStreamSource(0, &vb);
    device->setStreamSource(0, &vb);
    EXPECT_EQ(null().count(NullCall::kSetStreamSource), 1u);
    EXPECT_EQ(null().streamStride(0), 24u);
    EXPECT_EQ(device->stats.streamChanges, 1);
    EXPECT_EQ(device->stats.streamChangesAvoided, 1);
    device->setIndices(&ib, 0);
    device->setIndices(&ib, 0);
    // The same buffer with another base is a real change. Of the three calls the first and third
    // are sent and the second is avoided.
    device->setIndices(&ib, 4);
    EXPECT_EQ(null().count(NullCall::kSetIndices), 2u);
    EXPECT_EQ(null().baseVertexIndex(), 4u);
    EXPECT_EQ(device->stats.indexBufferChangesAvoided, 1);
}

// An empty draw is not an error: it returns 0 and never reaches the drawing device. The three
// empty draws below come by three different paths and leave one log line between them.
TEST_F(StateCacheTest, DrawsWithoutPrimitivesAreSkippedAndLoggedOnceLargeCountsDraw) {
    enVertexBuffer vb(device->buffersManager());
    ASSERT_EQ(vb.create(5, 3), 0);
    enRenderItem item;
    item.vertexBuffer = &vb;
    item.primitiveCount = 0;
    EXPECT_EQ(device->drawItem(item), 0);
    EXPECT_EQ(device->drawPrimitive(gfx::kPtTriangleList, 0, 0), 0);
    EXPECT_EQ(device->drawPrimitiveUP(gfx::kPtTriangleList, 0, "", 4), 0);
    EXPECT_EQ(null().count(NullCall::kDrawPrimitive) + null().count(NullCall::kDrawPrimitiveUp), 0u);
    EXPECT_EQ(log.Count("Invalid primitive count for DP"), 1);
    // 70000 is above 65535, so this fails if the count is ever cut to 16 bits or refused as too
    // large. The item has no index buffer and therefore goes out as a plain DrawPrimitive.
    item.primitiveCount = 70000;
    EXPECT_EQ(device->drawItem(item), 0);
    ASSERT_EQ(null().count(NullCall::kDrawPrimitive), 1u);
    EXPECT_EQ(device->stats.primitives, 70000);
    EXPECT_EQ(log.Count("Invalid primitive count for DP"), 1);
}

// The index buffer in the item selects the indexed draw, and the second vertex buffer goes to
// stream 1. Six indices make the two triangles counted as primitives.
TEST_F(StateCacheTest, IndexedItemSetsIndicesAndCountsADrawCall) {
    enVertexBuffer vb(device->buffersManager()), second(device->buffersManager());
    ASSERT_EQ(vb.create(5, 4), 0);
    ASSERT_EQ(second.create(5, 4), 0);
    enIndexBuffer ib(device->buffersManager());
    ASSERT_EQ(ib.create(0, 6), 0);
    enRenderItem item;
    item.vertexBuffer = &vb;
    item.secondVertexBuffer = &second;
    item.indexBuffer = &ib;
    item.firstVertex = 0;
    item.vertexCount = 4;
    item.firstIndex = 0;
    item.primitiveCount = 2;
    ASSERT_EQ(device->drawItem(item), 0);
    EXPECT_EQ(null().stream(0), vb.buffer.get());
    EXPECT_EQ(null().stream(1), second.buffer.get());
    EXPECT_EQ(null().indices(), ib.buffer.get());
    ASSERT_EQ(null().count(NullCall::kDrawIndexedPrimitive), 1u);
    EXPECT_EQ(device->stats.drawCalls, 1);
    EXPECT_EQ(device->stats.primitives, 2);
}

TEST_F(StateCacheTest, EveryDrawCountsAsADrawAndOnlyIndexedOnesAsDrawCalls) {
    enVertexBuffer vb(device->buffersManager());
    ASSERT_EQ(vb.create(5, 4), 0);
    enIndexBuffer ib(device->buffersManager());
    ASSERT_EQ(ib.create(0, 6), 0);
    enRenderItem item;
    item.vertexBuffer = &vb;
    item.indexBuffer = &ib;
    item.vertexCount = 4;
    item.primitiveCount = 2;
    ASSERT_EQ(device->drawItem(item), 0);
    ASSERT_EQ(device->drawPrimitive(plat::gfx::kPtTriangleList, 0, 1), 0);
    // Three vertices of four floats make one triangle with a stride of 16 bytes.
    const float vertices[3][4] = {};
    ASSERT_EQ(device->drawPrimitiveUP(plat::gfx::kPtTriangleList, 1, vertices, sizeof(vertices[0])), 0);
    // A draw of nothing is skipped and counts nowhere.
    ASSERT_EQ(device->drawPrimitiveUP(plat::gfx::kPtTriangleList, 0, vertices, sizeof(vertices[0])), 0);
    // The item, the plain draw and the draw from memory make 3 draws with 2 + 1 + 1 = 4
    // primitives. Only the item is indexed, so drawCalls stays at 1.
    EXPECT_EQ(device->stats.draws, 3);
    EXPECT_EQ(device->drawsMade(), 3u);
    EXPECT_EQ(device->stats.drawCalls, 1);
    EXPECT_EQ(device->stats.primitives, 4);
}

TEST_F(StateCacheTest, ItemStatesSelectShadersWithTheirConstantsAndTheMaterial) {
    enRenderItem item;
    item.material = 2;
    item.vertexShader = 4;
    item.pixelShader = 16;
    device->setItemStates(item);
    enVertexShader* kind4 = device->shaderSlot(4);
    ASSERT_NE(kind4, nullptr);
    EXPECT_EQ(null().vertexShader(), kind4->handle);
    const float* c90 = null().vertexConstant(90);
    EXPECT_FLOAT_EQ(c90[1], 0.005f);
    EXPECT_FLOAT_EQ(c90[2], 70.0f);
    // Pixel shader kind 16 leaves handle 0 bound, which means no pixel shader.
    EXPECT_EQ(null().pixelShader(), 0u);
    EXPECT_EQ(device->cache().material, 2);
    null().clearCalls();
    device->setItemStates(item);
    // Repeating the same item must send nothing at all, and that includes the shader constants.
    EXPECT_TRUE(null().calls.empty());
    // A pixel shader kind: its handle and its constants.
    item.pixelShader = 18;
    device->setItemStates(item);
    EXPECT_EQ(null().pixelShader(), device->shaderSlot(18)->handle);
    // Without this check the comparison above would also pass if both handles were 0.
    EXPECT_NE(device->shaderSlot(18)->handle, 0u);
    EXPECT_FLOAT_EQ(null().pixelConstant(0)[0], 0.25f);
}

// One state of each kind is set before the mode change: a material, a single render state, a
// shader constant and a world matrix. Afterwards the null device is compared with the cache, which
// has to survive the reset and be sent again.
TEST_F(StateCacheTest, AfterAResetTheDeviceHoldsEveryCachedState) {
    device->setMaterial(17);
    device->setRenderState(gfx::kRsFogColor, 0x00123456);
    const float constant[4] = {1, 2, 3, 4};
    device->setVertexShaderConstant(40, constant, 1);
    gfx::Matrix world = gfx::MatrixTranslation(1, 2, 3);
    device->setTransform(gfx::WorldMatrix(7), world);
    enVideoMode mode;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    for (gfx::RenderState s : kCachedRenderStates)
        EXPECT_EQ(null().renderState(s), device->cache().renderStates[s]) << "render state " << s;
    for (uint32_t stage = 0; stage < 8; ++stage) {
        for (gfx::StageState s : kCachedStageStates)
            EXPECT_EQ(null().stageState(stage, s), device->cache().stageStates[stage][s])
                << stage << " " << s;
    }
    EXPECT_EQ(null().renderState(gfx::kRsFogColor), 0x00123456u);
    EXPECT_FLOAT_EQ(null().vertexConstant(40)[3], 4.0f);
    EXPECT_EQ(null().transform(gfx::WorldMatrix(7)), world);
    // The stage textures, streams and shaders are chosen again by the next item.
    enVertexBuffer vb(device->buffersManager());
    ASSERT_EQ(vb.create(5, 3), 0);
    null().clearCalls();
    enRenderItem item;
    item.vertexBuffer = &vb;
    item.vertexShader = 5;
    item.material = 17;
    item.primitiveCount = 1;
    device->setItemStates(item);
    device->drawItem(item);
    EXPECT_EQ(null().stream(0), vb.buffer.get());
    EXPECT_EQ(null().vertexShader(), device->shaderSlot(5)->handle);
    // The replay has already put back the states of material 17, so choosing it again sends no
    // render state. A call here would mean that the cache and the device had drifted apart.
    EXPECT_EQ(null().count(NullCall::kSetRenderState), 0u);
}

}  // namespace
