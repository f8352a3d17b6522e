// Clones of a unit model that draw its pose a second time: as a mask (render mode 4) and
// projected onto the terrain patches it stands over (render mode 1), into up to four patches
// near a patch corner.
#include <gtest/gtest.h>

#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"
#include "scene/tests/models/model_test_support.h"
#include "scene/tests/motion/motion_test_support.h"

namespace {

using namespace modeltest;
using scenetest::ExpectMatrixNear;

const std::vector<Part> kCloneTestParts = {{-1, 1, {0, 0, 0}}, {0, 9, {0, 1, 0}}};

class MeshInstanceCloneTest : public ModelTest {
protected:
    MeshInstanceCloneTest() : map(motiontest::FlatMap()) { SetMotionTerrainMap(map.get()); }
    ~MeshInstanceCloneTest() override { SetMotionTerrainMap(nullptr); }

    // A clone of the model in the render mode, hanging from it.
    enMeshInstance* Clone(enMeshInstance& model, int32_t mode) {
        enMeshInstance* clone = MakeModel(kCloneTestParts);
        clone->renderMode = mode;
        if (mode == 1) {
            clone->extraItems = std::make_unique<enRenderItem[]>(3);
            for (int i = 0; i < 3; ++i) clone->extraItems[i].allocatePalette(clone->item.paletteCount);
        }
        clone->setOwnerLink(&model);
        model.addChild(clone);
        clone->Release();
        return clone;
    }

    std::unique_ptr<enMap> map;
};

TEST_F(MeshInstanceCloneTest, AMaskCloneDrawsItsOwnersPose) {
    enMeshInstance* model = MakeModel(kCloneTestParts);
    model->setLocalPosition(10, 0, -10);
    model->getBoneAt(1)->setLocalMatrix(gfx::MatrixTranslation(0, 0, 3));
    model->update(0.0f);
    enMeshInstance* mask = Clone(*model, 4);
    // The clone does not pose itself.
    const gfx::Matrix before = mask->skinMatrices[1];
    mask->getBoneAt(1)->setLocalMatrix(gfx::MatrixTranslation(5, 5, 5));
    mask->update(0.0f);
    ExpectMatrixNear(mask->skinMatrices[1], before);
    mask->render();
    for (int i = 0; i < 2; ++i) {
        ExpectMatrixNear(mask->item.palette[i],
                         gfx::MatrixTranspose(gfx::MatrixMultiply(model->skinMatrices[i], mask->getWorldMatrix())));
    }
    model->Release();
}

TEST_F(MeshInstanceCloneTest, AProjectedCloneNearAPatchCornerIsDrawnIntoFourPatches) {
    enMeshInstance* model = MakeModel(kCloneTestParts);
    model->localBox->setBox({-10, 0, 0}, {10, 0, 0});  // radius 10: d = 20
    model->update(0.0f);
    enMeshInstance* shadow = Clone(*model, 1);
    const struct {
        gfx::Vec3 at;
        std::vector<float> areas;  // (column, row) of each patch, twice per patch: both matrices
        int32_t column;
        int32_t row;
    } cases[] = {
        {{10, 0, -10}, {0, 0, 0, 0, -1, 0, -1, 0, 0, -1, 0, -1, -1, -1, -1, -1}, 0, 0},
        // In the middle of patch (1, 1) (992 x 560): that patch alone.
        {{1400, 0, -800}, {1, 1, 1, 1}, 1, 1},
    };
    for (const auto& c : cases) {
        model->setLocalPosition(c.at.x, c.at.y, c.at.z);
        secondCamera.pointedAt.clear();
        shadow->render();
        EXPECT_EQ(secondCamera.pointedAt, c.areas) << c.at.x;
        EXPECT_EQ(shadow->item.patchColumn, c.column);
        EXPECT_EQ(shadow->item.patchRow, c.row);
    }
    EXPECT_EQ(shadow->extraItems[2].patchColumn, -1);
    EXPECT_EQ(shadow->extraItems[2].patchRow, -1);
    // Without a terrain map there are no patches to draw into.
    SetMotionTerrainMap(nullptr);
    secondCamera.pointedAt.clear();
    shadow->render();
    EXPECT_TRUE(secondCamera.pointedAt.empty());
    model->Release();
}

}  // namespace
