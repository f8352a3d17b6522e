// The 3D view over the sample planet with the in-game screen behind it: a left click picks the hex
// under the cursor and selects the screen's unit there, a hover sets the screen's cursor kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "core/base/streams/memory_stream.h"
#include "model/game_data.h"
#include "model/maps/map_description.h"
#include "platform/sys/files.h"
#include "model/grid/hex_grid.h"
#include "model/tests/game_test_support.h"
#include "scene/camera/camera.h"
#include "scene/terrain/map.h"

namespace {

namespace gfx = plat::gfx;
using viewtest::ViewportTest;

class ViewportRoutingTest : public ViewportTest {};

TEST_F(ViewportRoutingTest, ClicksAndHoverReachTheInGameScreen) {
    view->SetScreenSize(1024, 768);
    view->LoadMap("sample_planet.map", false);
    gfx::Vec3 centre;
    view->Terrain()->hexToWorld(&centre, {24, 14});
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.0f, 1.2f, 0.0f);
    m.m[3][0] = centre.x;
    m.m[3][1] = centre.y + 400.0f;
    m.m[3][2] = centre.z - 150.0f;
    view->Camera()->setLocalMatrixUnclamped(m);
    view->Camera()->update(0.0f);

    gametest::InstallUnitTypes();
    auto game = std::make_unique<XGameData>();
    const auto text = plat::ReadWholeFile(qrvtest::SourcePath("content/maps/sample_planet.txt").string());
    ASSERT_TRUE(text);
    XMapDescription map;
    std::string error;
    XMemoryStream stream;
    ASSERT_TRUE(ParseMapDescription(std::string(text->begin(), text->end()), map, error)) << error;
    ASSERT_TRUE(WriteMapStream(map, stream));
    stream.Seek(0, 0);
    ASSERT_TRUE(game->LoadMap("sample_planet.map", nullptr, true, &stream));
    game->SetPhase(2);
    // The hex the view picks under the cursor, as the recording screen hears it.
    inputs.cursor = {100, 700};
    view->OnMouseMove(inputs.cursor, {0, 0});
    view->OnLButtonDown(inputs.cursor);
    ASSERT_EQ(screen.clicks.size(), 1u);
    const XPOS hex(screen.clicks[0].column, screen.clicks[0].row);
    ASSERT_TRUE(game->IsOnMap(hex.x, hex.y)) << hex.x << "," << hex.y;
    XUnit* unit = gametest::AddUnit(*game, 0, 1, hex);
    unit->hitPoints = unit->type.HP;
    unit->movesLeft = unit->type.MP;

    auto* screen = new XGameMain();
    screen->SetGame(std::move(game));
    screen->Hud().AttachPanels(nullptr, true);
    screen->Hud().SetEndPhaseEnabled(true);
    view->SetScreen(nullptr);  // the in-game screen's handlers

    view->UpdateHover();
    EXPECT_EQ(screen->Clicks().HoverCursor(), 12) << "an own unit that is not selected";
    view->OnLButtonDown(inputs.cursor);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), 1);

    view->SetScreen(&this->screen);
    XGameMain::CloseCurrent();
    screen->Destroy();
    ResetUnitDescs();
}

}  // namespace
