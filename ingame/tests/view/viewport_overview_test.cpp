// The map overview of F4 and the screenshot of F12 as the in-game screen's own view answers them:
// the overview looks straight down on the middle of the whole map and brightens the unit models
// and their markers, and everything comes back as it was; F12 goes to the front end's quick tools.
#include <vector>

#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "ingame/front_end_link.h"
#include "ingame/view/viewport_overview.h"
#include "platform/input/scan_codes.h"
#include "scene/camera/camera.h"
#include "scene/models/mesh_instance.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"

namespace viewport_overview_test {

namespace gfx = plat::gfx;
using viewtest::ViewportTest;

TEST(MapOverviewTest, TheBrightenedKinds) {
    const struct {
        int32_t kind;
        float factor;
    } cases[] = {{80, 1.0f},  {81, 2.0f},  {93, 2.0f},  {94, 1.0f},  {134, 1.0f},
                 {135, 3.5f}, {147, 3.5f}, {148, 1.0f}, {157, 3.5f}, {0, 1.0f}};
    for (const auto& c : cases) EXPECT_EQ(OverviewBrightening(c.kind), c.factor) << c.kind;
    EXPECT_EQ(OverviewBrightenedKinds().size(), 13u + 13u + 1u);
}

class MapOverviewViewTest : public ViewportTest {
protected:
    // A model of the kind on the hex, its colours all 0.2.
    enMeshInstance* Model(int32_t kind, XPOS hex, int32_t uid) {
        gfx::Vec3 at;
        view->Terrain()->hexToWorld(&at, {hex.x, hex.y});
        auto* model = new enMeshInstance("unit_tank_h.rmd", at, uid, 0);
        model->effectKind = kind;
        gfx::Material material;
        material.diffuse = material.ambient = material.specular = material.emissive = {0.2f, 0.2f, 0.2f, 1.0f};
        model->setMaterialColors(material);
        model->setLocalPosition(at.x, at.y, at.z);
        model->update(0.0f);
        view->World()->addTransform(model);
        model->Release();
        return model;
    }
};

TEST_F(MapOverviewViewTest, TheOverviewLooksDownOnTheWholeMapAndPutsEverythingBack) {
    view->LoadMap("sample_planet.map", false);
    enMeshInstance* unit = Model(85, {20, 10}, 71);
    enMeshInstance* marker = Model(140, {21, 10}, 72);
    enMeshInstance* other = Model(5, {22, 10}, 73);
    const gfx::Matrix before = view->Camera()->getLocalMatrix();

    XMapOverview overview;
    ASSERT_TRUE(view->BeginMapOverview(&overview));
    EXPECT_EQ(overview.brightened.size(), 2u);
    EXPECT_FLOAT_EQ(unit->item.d3dMaterial.diffuse.r, 0.4f);
    EXPECT_FLOAT_EQ(unit->item.d3dMaterial.emissive.g, 0.4f);
    EXPECT_FLOAT_EQ(unit->item.d3dMaterial.diffuse.a, 1.0f) << "the colours, not their opacity";
    EXPECT_FLOAT_EQ(marker->item.d3dMaterial.ambient.b, 0.7f);
    EXPECT_FLOAT_EQ(other->item.d3dMaterial.diffuse.r, 0.2f);
    const gfx::Matrix top = view->Camera()->getLocalMatrix();
    const float width = view->Terrain()->getWorldWidth();
    const float depth = view->Terrain()->getWorldDepth();
    // Looking straight down (the forward row) from above the map's middle.
    EXPECT_FLOAT_EQ(top.m[2][0], 0.0f);
    EXPECT_FLOAT_EQ(top.m[2][1], -1.0f);
    EXPECT_FLOAT_EQ(top.m[2][2], 0.0f);
    EXPECT_FLOAT_EQ(top.m[3][0], width / 2);
    EXPECT_FLOAT_EQ(top.m[3][1], 1.75f * width / 2);
    EXPECT_FLOAT_EQ(top.m[3][2], -depth / 2);

    view->EndMapOverview(&overview);
    EXPECT_TRUE(overview.brightened.empty());
    EXPECT_FLOAT_EQ(unit->item.d3dMaterial.diffuse.r, 0.2f);
    EXPECT_FLOAT_EQ(marker->item.d3dMaterial.ambient.b, 0.2f);
    EXPECT_TRUE(view->Camera()->getLocalMatrix() == before);
}

TEST_F(MapOverviewViewTest, NoOverviewWithoutAMap) {
    XMapOverview overview;
    EXPECT_FALSE(view->BeginMapOverview(&overview));
    EXPECT_TRUE(overview.brightened.empty());
}

// The in-game screen's view (not a fake of it) hands F12 to the front end's quick tools.
TEST_F(MapOverviewViewTest, F12InTheGameScreensViewAsksTheQuickToolsForAScreenshot) {
    ingametest::FakeFrontEnd front;
    SetFrontEndLink(&front);
    view->SetScreen(nullptr);
    inputs.keys = {plat::kScanF12};
    EXPECT_EQ(view->OnKeyDown(), 1);
    SetFrontEndLink(nullptr);
    EXPECT_EQ(front.calls, std::vector<std::string>{"screenshot"});
}

}  // namespace viewport_overview_test
