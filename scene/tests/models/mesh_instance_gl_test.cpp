// A unit model drawn through the renderer on the OpenGL drawing layer (SDL's offscreen driver):
// its parts where the animation and their own matrices put them, and, after it explodes, where
// they fly free, whatever becomes of the model.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/mesh/mesh_file_writer.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/tests/support/png_picture.h"
#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"
#include "scene/tests/scene_test_support.h"

namespace {

namespace gfx = plat::gfx;
using meshtest::SkinVertex;

// A body square (-3..-1) on part 0 and a turret square (0..1) on part 1, tagged 9, without motion.
enSkinFile GlModelBodyAndTurret() {
    enSkinFile file;
    file.secondCount = 2;
    file.nodes.resize(2);
    // Nodes are linked by index, with -1 for no link: the body's first value points to the turret,
    // and the turret's third value points back to the body. The last value is the tag.
    file.nodes[0] = {1, -1, -1, "body", {}, 1};
    file.nodes[1] = {-1, -1, 0, "turret", {}, 9};
    file.keys = {{{{}, {0, 0, 0}}, {{}, {0, 0, 0}}}};
    file.animations[0] = {0, 0, 1};
    std::vector<SkinVertex> v;
    // Corners run from the lower left round by the lower right, with the normal along -z. Texture
    // v is 1 at the bottom edge and 0 at the top.
    auto square = [&](float x0, float y0, float x1, float y1, float node) {
        v.push_back({x0, y0, 0, 0, 0, -1, 0, 1, node});
        v.push_back({x1, y0, 0, 0, 0, -1, 1, 1, node});
        v.push_back({x1, y1, 0, 0, 0, -1, 1, 0, node});
        v.push_back({x0, y1, 0, 0, 0, -1, 0, 0, node});
    };
    square(-3, -1, -1, 1, 0.0f);
    // The vertex's node value is four times the part number, so part 1 is written as 4.
    square(0, -0.5f, 1, 0.5f, 4.0f);
    // Two triangles for each square; the second six indices are the first six plus 4, as the
    // turret's corners follow the body's.
    file.geometry = meshtest::Geometry(v, {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
    return file;
}

class MeshInstanceGlTest : public devtest::GlDeviceTest {
protected:
    // The scene still points to the camera, which was a local of the test and is gone by now, so
    // the pointers are cleared before the base class tears down the rest.
    void TearDown() override {
        SetSceneCameras(nullptr, nullptr);
        devtest::GlDeviceTest::TearDown();
    }

    // Clears, draws the model through the renderer and reads the frame back.
    std::vector<uint32_t> Frame(enMeshInstance& model, enRenderer& renderer, const char* picture) {
        device->setClearColorArgb(0xFF101010u);
        EXPECT_EQ(device->checkDevice(), 0);
        device->clear();
        device->beginScene();
        model.draw();
        // The flush has to come before endScene for the model to be in the frame that is read
        // back.
        renderer.flushDrawLists(false);
        device->endScene();
        std::vector<uint32_t> p = ReadBack();
        // Pictures are written only when the variable names a folder; the checks themselves work
        // on the pixels in memory.
        if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
            EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/" + picture, p, kGlWidth, kGlHeight));
        }
        return p;
    }
    static uint32_t At(const std::vector<uint32_t>& p, float x, float y) {
        // The view spans 8 by 6 units at 16 pixels a unit, and rows count down from the top, so y
        // is flipped. The point (-1, 0) becomes pixel (48, 48). Points outside the view are not
        // caught.
        const int px = static_cast<int>((x + 4) * 16), py = static_cast<int>((3 - y) * 16);
        return p[static_cast<size_t>(py) * kGlWidth + px];
    }
};

TEST_F(MeshInstanceGlTest, PartsAreDrawnWhereTheModelAndTheirOwnMatricesPutThem) {
    WriteData("turret.rmd", WriteRigidSkinnedMeshFile(GlModelBodyAndTurret()));
    WriteText("turret.rmd.ini", "[skin]\r\n[[Nation0]]\r\nNotDamaged = green.dds\r\n");
    WriteData("green.dds", devtest::SolidDds(8, 8, 0xFF20C040u));
    WriteData("not_damaged.dds", devtest::SolidDds(8, 8, 0xFFFFFFFFu));
    MakeGlDevice([](enResourceManager& r) { RegisterMeshResources(r); });
    scenetest::FakeCamera camera;
    // These bounds and the 4, 3 and 16 in At belong together: changing one without the other makes
    // the checks sample wrong places.
    camera.projection = gfx::MatrixOrthoOffCenterLH(-4, 4, -3, 3, -1, 1);
    SetSceneCameras(&camera, nullptr);

    enResource* loaded = nullptr;
    ASSERT_EQ(resources->getResource("turret.rmd", &loaded, 0, true), 0);
    auto* mesh = dynamic_cast<enRigidSkinnedMesh*>(loaded);
    ASSERT_NE(mesh, nullptr);
    {
        // The inner block ends the renderer before the test gives up its reference to the mesh.
        enRenderer renderer(*device);
        auto* model = new enMeshInstance(mesh, {0, 0, 0}, -1, 0);
        model->setMaterial(2);  // texture x diffuse
        model->item.pixelShader = 16;
        // No lights are set up in this test; with full white emission the expected pixel is the
        // texture's own colour.
        model->item.d3dMaterial.emissive = {1, 1, 1, 1};
        model->setLocalPosition(1, 0, 0);
        model->getBoneAt(1)->setLocalMatrix(gfx::MatrixTranslation(1, 0, 0));
        model->update(0.0f);

        // The body now covers x from -2 to 0 and the turret 2 to 3. The point 1.5 would be green
        // if the turret had only the model's shift, and -2.5 if the body had not moved at all.
        std::vector<uint32_t> p = Frame(*model, renderer, "model_parts.png");
        EXPECT_TRUE(Near(At(p, -1, 0), 0xFF20C040u)) << std::hex << At(p, -1, 0);      // the body, moved by 1
        EXPECT_TRUE(Near(At(p, 2.5f, 0), 0xFF20C040u)) << std::hex << At(p, 2.5f, 0);  // the turret, by 2
        EXPECT_TRUE(Near(At(p, 1.5f, 0), 0xFF101010u)) << std::hex << At(p, 1.5f, 0);
        EXPECT_TRUE(Near(At(p, -2.5f, 0), 0xFF101010u)) << std::hex << At(p, -2.5f, 0);

        // Flying free, the parts stay where they were when the model moves away.
        model->explode(1);
        // Parts still attached would go up by 3 and leave y = 0 empty, so green at the old points
        // shows that they no longer follow.
        model->setLocalPosition(0, 3, 0);
        model->update(0.0f);
        p = Frame(*model, renderer, "model_parts_free.png");
        EXPECT_TRUE(Near(At(p, -1, 0), 0xFF20C040u)) << std::hex << At(p, -1, 0);
        EXPECT_TRUE(Near(At(p, 2.5f, 0), 0xFF20C040u)) << std::hex << At(p, 2.5f, 0);
        EXPECT_TRUE(Near(At(p, 1.5f, 0), 0xFF101010u)) << std::hex << At(p, 1.5f, 0);
        model->Release();
    }
    // Gives back the reference that getResource handed out.
    mesh->Release();
}

}  // namespace
