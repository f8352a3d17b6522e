// A rigid skinned model loaded through the resource manager, posed by its animation and drawn on
// the OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) through shader kind 0, with
// the side texture of its skin; the pixels are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/gfx/device.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/texture_skin.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

namespace {

using namespace meshtest;

constexpr int32_t kMeshWidth = devtest::GlDeviceTest::kGlWidth;
constexpr int32_t kMeshHeight = devtest::GlDeviceTest::kGlHeight;

// A body square that follows node 0 and a turret square that follows node 1; the turret slides
// two units to the right from key 0 to key 1.
enSkinFile SlidingTurret() {
    enSkinFile file;
    file.nodes.resize(2);
    file.nodes[0] = {1, -1, -1, "body", {}, 0};
    file.nodes[1] = {-1, -1, 0, "turret", {}, 1};
    file.keys = {{{{}, {0, 0, 0}}, {{}, {0, 0, 0}}}, {{{}, {0, 0, 0}}, {{}, {2, 0, 0}}}};
    file.animations[0] = {0, 1, 1};
    std::vector<SkinVertex> v;
    auto square = [&](float x0, float y0, float x1, float y1, float node) {
        v.push_back({x0, y0, 0, 0, 0, -1, 0, 1, node});
        v.push_back({x1, y0, 0, 0, 0, -1, 1, 1, node});
        v.push_back({x1, y1, 0, 0, 0, -1, 1, 0, node});
        v.push_back({x0, y1, 0, 0, 0, -1, 0, 0, node});
    };
    square(-3, -1, -1, 1, 0.0f);
    square(0, -0.5f, 1, 0.5f, 4.0f);
    file.geometry = Geometry(v, {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
    return file;
}

class MeshGlTest : public devtest::GlDeviceTest {};

TEST_F(MeshGlTest, AnAnimatedRigidSkinnedModelDrawsThroughShaderKindZero) {
    WriteData("turret.rmd", WriteRigidSkinnedMeshFile(SlidingTurret()));
    WriteText("turret.rmd.ini", "[skin]\r\n[[Nation0]]\r\nNotDamaged = green.dds\r\n");
    WriteData("green.dds", devtest::SolidDds(8, 8, 0xFF20C040u));
    WriteData("not_damaged.dds", devtest::SolidDds(8, 8, 0xFFFFFFFFu));
    MakeGlDevice([](enResourceManager& r) { RegisterMeshResources(r); });

    enResource* loaded = nullptr;
    ASSERT_EQ(resources->getResource("turret.rmd", &loaded, 0, true), 0);
    auto* mesh = dynamic_cast<enRigidSkinnedMesh*>(loaded);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->skin, nullptr);
    enTexture *side = nullptr, *damage = nullptr;
    ASSERT_EQ(mesh->skin->getTexture(&side, &damage, 1, 0), 0);

    // One loop, past its end: the pose holds the last key, the turret two units to the right.
    enAnimationState state;
    state.loops = 1;
    state.time = 3 * kAnimationKeySeconds;
    std::vector<gfx::Matrix> pose(2), bones(2);
    mesh->updatePose(state, pose.data());
    EXPECT_EQ(state.key, 1.0f);
    mesh->getBoneMatrices(pose.data(), bones.data());

    enRenderItem item;
    item.textures[0] = side;
    item.vertexBuffer = mesh->vertexBuffer;
    item.indexBuffer = mesh->indexBuffer;
    item.material = 2;  // texture x diffuse
    item.vertexShader = 0;
    item.pixelShader = 16;
    item.vertexCount = mesh->vertexBuffer->vertexCount();
    item.primitiveCount = mesh->indexBuffer->getIndexCount() / 3;
    item.d3dMaterial.emissive = {1, 1, 1, 1};  // lit white without any scene light
    item.boneCount = 2;
    item.bones = bones.data();
    // View and projection in constant rows: x -4..4 and y -3..3 fill the 128 x 96 target.
    item.transforms[1] = gfx::MatrixTranspose(gfx::MatrixOrthoOffCenterLH(-4, 4, -3, 3, -1, 1));

    device->setClearColorArgb(0xFF101010u);
    ASSERT_EQ(device->checkDevice(), 0);
    device->clear();
    device->beginScene();
    device->setItemStates(item);
    EXPECT_EQ(device->drawItem(item), 0);
    device->endScene();

    const std::vector<uint32_t> p = ReadBack();
    auto at = [&](float x, float y) {
        const int px = static_cast<int>((x + 4) * 16), py = static_cast<int>((3 - y) * 16);
        return p[static_cast<size_t>(py) * kMeshWidth + px];
    };
    EXPECT_TRUE(Near(at(-2, 0), 0xFF20C040u)) << std::hex << at(-2, 0);      // the body
    EXPECT_TRUE(Near(at(2.5f, 0), 0xFF20C040u)) << std::hex << at(2.5f, 0);  // the turret where it slid
    EXPECT_TRUE(Near(at(0.5f, 0), 0xFF101010u)) << std::hex << at(0.5f, 0);  // where it started
    EXPECT_TRUE(Near(at(2.5f, 1.5f), 0xFF101010u)) << std::hex << at(2.5f, 1.5f);
    mesh->Release();
}

}  // namespace
