// The 3D view: loading the sample planet, the camera's input on a fake clock, picking and hover.
#include <cmath>
#include <cstring>
#include <string>

#include "core/base/engine_time.h"
#include "core/engine/frame_timer.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "ingame/view/viewport_map_calls.h"
#include "model/grid/hex_grid.h"
#include "platform/input/scan_codes.h"
#include "scene/camera/camera.h"
#include "scene/models/mesh_instance.h"
#include "scene/terrain/map.h"
#include "scene/terrain/water_surface.h"
#include "scene/world/world.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

namespace gfx = plat::gfx;
using viewtest::ViewportTest;

// Yaw of the camera: the heading of its forward row.
float CameraYaw(enCamera& camera) {
    const gfx::Matrix m = camera.getWorldMatrix();
    // Passing x before z makes the yaw 0 when the camera faces +z, and it grows as the camera
    // turns toward +x. The result wraps at plus or minus pi, so subtracting two yaws gives the
    // turn only while it stays clear of that seam.
    return std::atan2(m.m[2][0], m.m[2][2]);
}

// The camera over the sample planet's strait, looking steeply down.
void AimOverStrait(X3DViewport& view) {
    gfx::Vec3 centre;
    view.Terrain()->hexToWorld(&centre, {24, 14});
    // The pitch and the offsets below belong together. 1.2 radians is about 69 degrees, and a
    // camera 400 above and 150 short of the hex needs atan(400 / 150), about 1.21, to look at it.
    // Changing one without the other moves the strait away from the middle of the screen, where
    // several tests expect terrain.
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.0f, 1.2f, 0.0f);
    m.m[3][0] = centre.x;
    m.m[3][1] = centre.y + 400.0f;
    m.m[3][2] = centre.z - 150.0f;
    view.Camera()->setLocalMatrixUnclamped(m);
    view.Camera()->update(0.0f);
}

TEST_F(ViewportTest, LoadMapDressesTheSamplePlanet) {
    view->LoadMap("sample_planet.map", false);
    ASSERT_TRUE(view->IsMapLoaded());
    ASSERT_TRUE(view->Terrain());
    ASSERT_TRUE(view->World());
    EXPECT_EQ(view->MapName(), "sample_planet.map");
    const enMap& map = *view->Terrain();
    EXPECT_EQ(map.patchColumns, 4);
    EXPECT_EQ(map.patchRows, 4);
    // A x B water patches and eight pieces around the map.
    std::vector<enTransform*> water;
    view->World()->collectTransformsOfClass(water, kClassWater);
    EXPECT_EQ(water.size(), 16u + 8u);
    // Counting by kind must give the same 24 as counting by class, so the pieces around the map
    // have to carry the patches' kind too.
    EXPECT_EQ(CountKind(enWaterSurface::kPatchWaterKind), 16u + 8u);
    // The backdrop stands in the loose table under the middle of the map.
    EXPECT_EQ(CountKind(X3DViewport::kBackdropKind), 1u);
    // Placed effects of the map file, except the kinds the editor keeps to itself.
    EXPECT_EQ(map.placements.size(), 8u);
    // The count is the number of scene objects expected for the kind. A 0 marks a kind that may
    // stand in the file but must not appear in the loaded scene.
    struct Placed {
        int32_t kind;
        size_t count;
    };
    for (const Placed& p : {Placed{305, 1}, Placed{306, 1}, Placed{307, 1}, Placed{308, 1}, Placed{310, 1},
                            Placed{311, 1}, Placed{319, 0}, Placed{320, 0}})
        EXPECT_EQ(CountKind(p.kind), p.count) << "kind " << p.kind;
    EXPECT_EQ(log.Count("createEffect"), 0);
    // The view's own overlays laid the surf along the shores.
    EXPECT_GT(CountKind(kSurfStripKind), 0u);
    // The map's light at 0.4 and the device's map parameters.
    EXPECT_FLOAT_EQ(view->MapLight().diffuse[0], map.lightMaterial.diffuse.r * 0.4f);
    EXPECT_FLOAT_EQ(view->MapLight().colour[1], map.diffuseLight[1] * 0.4f);
    EXPECT_FLOAT_EQ(view->MapLight().power, map.lightMaterial.power);
    // This parameter falls as the water rises: a water level of 10 would give 30.
    EXPECT_FLOAT_EQ(view->MapParameters()[1], 40.0f - map.waterLevel);
    EXPECT_FLOAT_EQ(view->MapParameters()[2], 0.025f);
    // The scene's view answers from this map.
    EXPECT_EQ(GetSceneView(), static_cast<enSceneView*>(view));
    EXPECT_FLOAT_EQ(view->surfaceHeight(100.0f, -100.0f), map.getHeight(100.0f, -100.0f));

    // The checks that read the map all stand above this call, because afterwards the view has
    // neither a terrain nor a world to answer with.
    view->UnloadMap();
    EXPECT_FALSE(view->IsMapLoaded());
    EXPECT_EQ(view->Terrain(), nullptr);
    EXPECT_EQ(view->World(), nullptr);
}

TEST_F(ViewportTest, PlacedKindsOutsideTheBankAreSkippedWithOneLineEach) {
    view->LoadMap("sample_planet.map", false);
    const size_t before = CountKind(305);
    enMap& map = *view->Terrain();
    // The position is copied out before the list is cleared, since the element it comes from is
    // gone after that.
    const gfx::Vec3 at = map.placements.front().position;
    map.placements.clear();
    // Three of the four are refused: one below zero, 1801 just past the upper end and the largest
    // 32-bit value. Kind 305 stands among them to show that a refused kind does not stop the ones
    // after it.
    for (int32_t kind : {-1, 1801, 305, 0x7FFFFFFF}) {
        enMapPlacement p;
        p.kind = kind;
        p.position = at;
        map.placements.push_back(p);
    }
    // Placing again adds to what the load has already put into the scene, so the expected count is
    // the earlier one plus 1 rather than 1.
    view->PlaceMapEffects();
    EXPECT_EQ(CountKind(305), before + 1);
    EXPECT_EQ(log.Count("outside the bank"), 3);
}

TEST_F(ViewportTest, AMapThatCannotBeOpenedLeavesAnEmptyTerrainAndTheLoadGoesOn) {
    view->LoadMap("no_such_planet.map", false);
    // IsMapLoaded therefore says that a load has run, not that the file could be read. Code that
    // needs real ground has to look at the terrain, which is present here but has no patches.
    EXPECT_TRUE(view->IsMapLoaded());
    ASSERT_TRUE(view->Terrain());
    EXPECT_EQ(view->Terrain()->patchColumns, 0);
    EXPECT_EQ(CountKind(enWaterSurface::kPatchWaterKind), 0u);
    EXPECT_EQ(log.Count("no_such_planet.map"), 1);  // the map file's own line
    view->ReloadMapTextures();  // nothing to reload, nothing breaks
}

TEST_F(ViewportTest, TheGameModelsMapLoadPlacesTheStartView) {
    // LoadViewportMap and PlaceViewportCamera take no view as an argument; they reach it through
    // this global, so it has to be set before the first call and cleared at the end.
    gViewport = view;
    XHexGrid grid;
    ASSERT_TRUE(grid.Resize(48, 32));
    LoadViewportMap("sample_planet.map", false, true, grid);
    ASSERT_TRUE(view->IsMapLoaded());
    gfx::Vec3 centre;
    // Hex 24, 16 is the middle of the 48 by 32 grid, which is where the start view is expected.
    // Only x and z are compared below, so the starting height is left open.
    view->Terrain()->hexToWorld(&centre, {24, 16});
    const gfx::Vec3 at = view->Camera()->getWorldPosition();
    EXPECT_NEAR(at.x, centre.x, 0.5f);
    EXPECT_NEAR(at.z, centre.z, 0.5f);
    // The same name again keeps the terrain.
    enMap* terrain = view->Terrain();
    LoadViewportMap("sample_planet.map", false, true, grid);
    // The same pointer shows that the second call did not build a new terrain.
    EXPECT_EQ(view->Terrain(), terrain);
    const float placed[3] = {300.0f, 600.0f, -400.0f};
    PlaceViewportCamera(placed);
    EXPECT_NEAR(view->Camera()->getWorldPosition().x, 300.0f, 0.5f);
    gViewport = nullptr;
}

// ---- Input on a fake clock ------------------------------------------------------------------------

struct EdgeCase {
    const char* what;
    XPoint cursor;
    // 0 stands for no key; the loop below then leaves the set of pressed keys empty.
    uint8_t key;
    // The directions expected after ScrollFromInput: -1 is left and 1 right, while for the
    // vertical 1 belongs to the top edge and -1 to the bottom edge.
    float horizontal, vertical;
};

TEST_F(ViewportTest, ScreenEdgesAndKeysScrollTheCamera) {
    view->LoadMap("sample_planet.map", false);
    view->SetScreenSize(1024, 768);
    // The scrolling border is 7 pixels deep. On a width of 1024, x = 7 and x = 1017 scroll while 8
    // and 1016 do not. The other coordinate stays at the middle of the screen so that each edge is
    // tested alone.
    const EdgeCase cases[] = {
        {"7 pixels from the left", {7, 384}, 0, -1, 0},
        {"8 pixels from the left", {8, 384}, 0, 0, 0},
        {"7 pixels from the right", {1024 - 7, 384}, 0, 1, 0},
        {"8 pixels from the right", {1024 - 8, 384}, 0, 0, 0},
        {"7 pixels from the top", {512, 7}, 0, 0, 1},
        {"8 pixels from the top", {512, 8}, 0, 0, 0},
        {"7 pixels from the bottom", {512, 768 - 7}, 0, 0, -1},
        {"A", {512, 384}, plat::kScanA, -1, 0},
        {"Left", {512, 384}, plat::kScanLeft, -1, 0},
        {"D", {512, 384}, plat::kScanD, 1, 0},
        {"W", {512, 384}, plat::kScanW, 0, 1},
        {"Up", {512, 384}, plat::kScanUp, 0, 1},
        {"S", {512, 384}, plat::kScanS, 0, -1},
        {"Down", {512, 384}, plat::kScanDown, 0, -1},
        {"the right edge wins over A", {1020, 384}, plat::kScanA, 1, 0},
    };
    for (const EdgeCase& c : cases) {
        inputs.cursor = c.cursor;
        // The keys are emptied for each case, otherwise a key of the case before would still count
        // as held.
        inputs.keys.clear();
        if (c.key) inputs.keys.insert(c.key);
        view->ScrollFromInput();
        EXPECT_EQ(view->HorizontalScroll(), c.horizontal) << c.what;
        EXPECT_EQ(view->VerticalScroll(), c.vertical) << c.what;
        view->SteerCamera();  // consumes and resets the directions
        EXPECT_EQ(view->HorizontalScroll(), 0.0f) << c.what;
    }
}

TEST_F(ViewportTest, NothingScrollsWithoutAGameInputOrAnActiveWindow) {
    view->LoadMap("sample_planet.map", false);
    view->SetScreenSize(1024, 768);
    // The corner lies in both the left and the top border, so an open view would scroll on both
    // axes. Each case below closes exactly one of the four conditions, which proves that each of
    // them is enough to stop the scrolling.
    inputs.cursor = {0, 0};
    struct Gate {
        const char* what;
        bool running, allowed, focus, active;
    };
    for (const Gate& g : {Gate{"no game", false, true, true, true}, Gate{"input refused", true, false, true, true},
                          Gate{"focus elsewhere", true, true, false, true},
                          Gate{"window inactive", true, true, true, false}}) {
        screen.running = g.running;
        screen.allowed = g.allowed;
        screen.ownsFocus = g.focus;
        inputs.active = g.active;
        view->ScrollFromInput();
        EXPECT_EQ(view->HorizontalScroll(), 0.0f) << g.what;
        EXPECT_EQ(view->VerticalScroll(), 0.0f) << g.what;
    }
}

TEST_F(ViewportTest, ScrollingMovesTheCameraByTheMeanFrameTime) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    view->SetScreenSize(1024, 768);
    inputs.keys = {plat::kScanD};
    const gfx::Vec3 before = view->Camera()->getWorldPosition();
    view->ScrollFromInput();
    view->SteerCamera();
    const gfx::Vec3 after = view->Camera()->getWorldPosition();
    // Only the ground distance is measured, so the check does not depend on which way the camera's
    // right side points.
    const float moved = std::sqrt((after.x - before.x) * (after.x - before.x) + (after.z - before.z) * (after.z - before.z));
    // One frame counts as 0.02 s here. At 500 units a second that is a step of 10 units.
    EXPECT_NEAR(moved, X3DViewport::kScrollSpeed * 0.02f, 0.05f);
}

// A clock of the test's: the time moves only when a frame is stepped.
class SteppedClock : public enPerformanceCounter {
public:
    bool frequency(int64_t* ticksPerSecond) override {
        *ticksPerSecond = kTicksPerSecond;
        return true;
    }
    int64_t now() override { return ticks; }
    // One tick is a microsecond, so a frame of 0.1 s advances the clock by 100000 ticks.
    static constexpr int64_t kTicksPerSecond = 1000000;
    int64_t ticks = 0;
};

// The fake's keys and cursor with the frame times read as the engine reads them, from a frame
// timer of the test's run on the stepped clock.
class ClockedInputs : public viewtest::FakeInputs {
public:
    // Only the two frame times go to the engine's reading; keys, cursor and window still come from
    // the fake.
    float LastFrameTime() override { return engine.LastFrameTime(); }
    float SmoothedFrameTime() override { return engine.SmoothedFrameTime(); }
    // The timer is kept by pointer. Each case of the test has its own timer and must hand it over
    // before its first frame.
    void UseTimer(const enTimer* timer) { engine.UseTimer(timer); }

private:
    XEngineViewInputs engine;
};

// The arrow keys move the camera 500 map units a second, whatever the window's size and however
// long its frames last (down to five frames a second, the frame-step cap).
TEST_F(ViewportTest, ArrowKeysMoveTheCameraFiveHundredUnitsASecondAtAnyFrameRateAndSize) {
    view->LoadMap("sample_planet.map", false);
    // These two globals are put back at the end, so that the tests that follow do not run with the
    // times of the stepped clock.
    const float savedFrameTime = gFrameTime, savedEngineTime = gEngineTime;
    SteppedClock clock;
    // The clock is installed before the timers are shut down and started again, so that they start
    // on the stepped time and not on a reading of the real clock.
    SetPerformanceCounter(&clock);
    timerShutdown();
    timerInit(true);
    ClockedInputs clocked;
    view->SetInputs(&clocked);
    struct Case {
        int32_t width, height;
        float frameSeconds;
    };
    const Case cases[] = {
        {1024, 768, 1.0f / 120.0f}, {1024, 768, 1.0f / 30.0f}, {1024, 768, 0.1f}, {1024, 768, 0.2f},
        {1280, 1024, 1.0f / 120.0f}, {1280, 1024, 1.0f / 30.0f}, {1280, 1024, 0.1f}, {1280, 1024, 0.2f},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.width) + " wide, frames of " + std::to_string(c.frameSeconds) + " s";
        view->SetScreenSize(c.width, c.height);
        clocked.window = {0, 0, c.width, c.height};
        // With the cursor in the middle of the window no screen edge scrolls, and the arrow key is
        // the only cause of movement.
        clocked.cursor = {c.width / 2, c.height / 2};
        enTimer timer;
        timer.resetRequest = true;
        clocked.UseTimer(&timer);
        // Rounding to whole ticks makes the short frames slightly inexact: 1/120 s becomes 8333
        // ticks and 1/30 s becomes 33333.
        const int64_t step =
            static_cast<int64_t>(std::lround(c.frameSeconds * SteppedClock::kTicksPerSecond));
        // One frame in the order the view needs: the time moves, the timer measures it, the input
        // sets the directions, and SteerCamera uses them up with the new frame time.
        const auto frame = [&] {
            clock.ticks += step;
            timer.update();
            view->ScrollFromInput();
            view->SteerCamera();
        };
        // The frames before the key fill the timer's and the view's histories.
        clocked.keys.clear();
        for (int i = 0; i < 40; ++i) frame();
        // Each case starts from the same place again, not from where the case before left the
        // camera.
        AimOverStrait(*view);
        const gfx::Vec3 before = view->Camera()->getWorldPosition();
        const int64_t startTicks = clock.ticks;
        clocked.keys = {plat::kScanRight};
        while (clock.ticks - startTicks < SteppedClock::kTicksPerSecond) frame();
        // The loop stops at the first frame that reaches a full second, so the run is often a
        // little longer. Frames of 33333 ticks need 31 steps, which is 1.033 s and about 517
        // units; without dividing by the real duration that would miss the tolerance of 5.
        const float seconds = static_cast<float>(clock.ticks - startTicks) / SteppedClock::kTicksPerSecond;
        const gfx::Vec3 after = view->Camera()->getWorldPosition();
        const float moved = std::hypot(after.x - before.x, after.z - before.z);
        EXPECT_NEAR(moved / seconds, X3DViewport::kScrollSpeed, 0.01f * X3DViewport::kScrollSpeed) << what;
        EXPECT_NEAR(after.y, before.y, 1e-3f) << what << ": the keys do not change the height";
    }
    // The view goes back to the fixture's inputs before the clocked ones end with this test. The
    // stepped clock is likewise taken out while it still exists.
    view->SetInputs(&inputs);
    SetPerformanceCounter(nullptr);
    timerShutdown();
    gFrameTime = savedFrameTime;
    gEngineTime = savedEngineTime;
}

// A flight to a kept view ends looking as the view was kept: the camera takes the key's
// orientation at once and its flight glides to the key's position. The camera looked along
// whatever a display of moves had left, and a turn began looking at another place.
TEST_F(ViewportTest, AFlightToAKeyTakesTheKeysOrientationAtOnce) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    float key[16];
    view->GetCameraState(key);
    // The rotation comes first and the translation second, so the translation row keeps the plain
    // position. The target lies 300 units along x from the present place, far enough to tell a
    // flight from a jump.
    const gfx::Matrix turned = gfx::MatrixMultiply(gfx::MatrixRotationYawPitchRoll(1.2f, 0.9f, 0.0f),
                                                   gfx::MatrixTranslation(key[12] + 300.0f, key[13], key[14]));
    float state[16];
    std::memcpy(state, turned.data(), sizeof(state));
    const gfx::Vec3 before = view->Camera()->getWorldPosition();
    view->FlyCamera(state, 600.0f);
    float now[16];
    view->GetCameraState(now);
    // The first twelve values are the three rotation rows and must match at once. Elements 12 to
    // 14 hold the position, which is checked apart because it must not have moved yet.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(now[i], state[i], 1e-4f) << i;
    const gfx::Vec3 after = view->Camera()->getWorldPosition();
    EXPECT_NEAR(after.x, before.x, 1e-3f) << "the position is flown to, not jumped to";
    EXPECT_NEAR(after.z, before.z, 1e-3f);
}

TEST_F(ViewportTest, TheMiddleButtonTurnsBySmoothedDeltasAndNotOnItsFirstFrame) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    inputs.cursor = {500, 400};
    view->SteerCamera();  // the cursor's first reading
    // The press: the history restarts at rest, nothing turns.
    inputs.middle = true;
    // The cursor jumps 60 pixels in the very frame of the press. If that movement counted, the
    // view would jerk whenever the button goes down.
    inputs.cursor = {560, 400};
    float yaw = CameraYaw(*view->Camera());
    view->SteerCamera();
    EXPECT_EQ(inputs.historyResets, 1);
    EXPECT_NEAR(CameraYaw(*view->Camera()), yaw, 1e-5f);
    // Held: 10 pixels right give 0.4 x 10 = 4 (plus the rest of the history, all 0).
    inputs.middleBefore = true;
    inputs.cursor = {570, 400};
    yaw = CameraYaw(*view->Camera());
    view->SteerCamera();
    const float turned = CameraYaw(*view->Camera()) - yaw;
    // The 4.0 is the weighted movement, 10 pixels times 0.4. It is scaled by the turn speed, the
    // 0.02 s frame and a further 0.25.
    const float expected = view->Camera()->yawSpeed * 0.02f * 4.0f * 0.25f;
    EXPECT_NEAR(std::fabs(turned), expected, 1e-3f);
    // A large jump is clamped to 5.
    inputs.cursor = {970, 400};
    yaw = CameraYaw(*view->Camera());
    view->SteerCamera();
    const float clamped = std::fabs(CameraYaw(*view->Camera()) - yaw);
    EXPECT_NEAR(clamped, view->Camera()->yawSpeed * 0.02f * 5.0f * 0.25f, 1e-3f);
    // Without a game the button turns nothing.
    screen.running = false;
    // The button is still held and the cursor moves another 20 pixels, so the missing game is the
    // only reason for the yaw to stay.
    inputs.cursor = {990, 400};
    yaw = CameraYaw(*view->Camera());
    view->SteerCamera();
    EXPECT_NEAR(CameraYaw(*view->Camera()), yaw, 1e-5f);
}

TEST_F(ViewportTest, TheVisibleRectangleIsClippedToTheWorkAreaOnOneMonitor) {
    view->SetScreenSize(1024, 768);
    // The window sticks out of the work area on every side. The left and top are cut by 10 and 20;
    // the right edge becomes 1024 + 1000 - 1034 = 990 and the bottom 768 + 740 - 800 = 708.
    inputs.window = {-10, -20, 1034, 800};
    inputs.work = {0, 0, 1000, 740};
    const XRect clipped = view->GetVisibleRect();
    EXPECT_EQ(clipped.left, 10);
    EXPECT_EQ(clipped.top, 20);
    EXPECT_EQ(clipped.right, 1024 + 1000 - 0 - 1034);
    EXPECT_EQ(clipped.bottom, 768 + 740 - 0 - 800);
    // With more than one monitor the clipping is dropped, and the full 1024 pixels count as
    // visible again.
    inputs.monitors = 2;
    const XRect plain = view->GetVisibleRect();
    EXPECT_EQ(plain.left, 0);
    EXPECT_EQ(plain.right, 1024);
}

TEST_F(ViewportTest, TheWheelRaisesTheCameraByAHundredthOfItsDelta) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    const float before = view->Camera()->getWorldPosition().y;
    inputs.wheel = -200;
    view->OnMouseWheel({512, 384});
    // A delta of -200 makes two steps downward, each the height speed times the 0.02 s frame.
    EXPECT_NEAR(view->Camera()->getWorldPosition().y, before - view->Camera()->heightSpeed * 0.02f * 2.0f, 0.01f);
    screen.allowed = false;
    // The return value 0 tells the caller that the wheel was not used, as the screen refuses
    // input.
    EXPECT_EQ(view->OnMouseWheel({512, 384}), 0);
}

// ---- Picking and hover ----------------------------------------------------------------------------

TEST_F(ViewportTest, HoverIsReportedOncePerHexChange) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    inputs.cursor = {512, 384};
    view->OnMouseMove({512, 384}, {0, 0});
    ASSERT_EQ(screen.hovers.size(), 1u);
    // One pixel further is still the same hex, so the second move adds no report.
    inputs.cursor = {513, 384};
    view->OnMouseMove({513, 384}, {1, 0});
    EXPECT_EQ(screen.hovers.size(), 1u);
    inputs.cursor = {900, 200};
    view->OnMouseMove({900, 200}, {387, -184});
    ASSERT_EQ(screen.hovers.size(), 2u);
    EXPECT_FALSE(screen.hovers[0].x == screen.hovers[1].x && screen.hovers[0].y == screen.hovers[1].y);
    // UpdateHover reports whether or not the hex changed.
    view->UpdateHover();
    // The cursor has not moved since the last report, so this third entry can only come from the
    // unconditional call.
    EXPECT_EQ(screen.hovers.size(), 3u);
}

TEST_F(ViewportTest, HoverIsNotReportedWhileThePointerRestsOnAPanelOverTheView) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    InstallWindowTree();
    SetScreenSize(1024, 768);
    CreateDesktop();
    view->SetSize(1024, 768);
    // The view and the panel have to be children of the same desktop, because the hover test
    // depends on which window lies under the pointer. The panel is added after the view and covers
    // part of it.
    gDesktop->AddChild(view, true);
    view->MoveTo(0, 0);
    // A panel in the bottom-right corner, as the right panel stands.
    auto* panel = new XWin();
    panel->SetSize(180, 260);
    gDesktop->AddChild(panel, false);
    panel->MoveTo(844, 508);
    // The panel covers x from 844 to 1023 and y from 508 to 767. The count is a running total: it
    // stays at 1 for the second point on the panel and rises to 2 at 843, 507, one pixel outside
    // its corner.
    const struct {
        XPoint cursor;
        size_t hovers;
    } cases[] = {{{900, 650}, 0}, {{400, 300}, 1}, {{1000, 760}, 1}, {{843, 507}, 2}};
    for (const auto& c : cases) {
        inputs.cursor = c.cursor;
        view->UpdateHover();
        EXPECT_EQ(screen.hovers.size(), c.hovers) << c.cursor.x << "," << c.cursor.y;
    }
    // The view comes from the fixture, so it leaves the desktop before the window tree is
    // released.
    view->RemoveFromParent();
    ReleaseWindowTree();
}

TEST_F(ViewportTest, AClickPassesTheModelUnderTheCursorAndTheHexOfTheTerrainPoint) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    gfx::Vec3 at;
    view->Terrain()->hexToWorld(&at, {22, 14});
    auto* tank = new enMeshInstance("unit_tank_h.rmd", at, 77, 0);
    // Without a loaded mesh there would be nothing for the cursor to hit, so the test stops here
    // and does not go on to blame the picking.
    ASSERT_TRUE(tank->mesh);
    tank->setLocalPosition(at.x, at.y, at.z);
    tank->update(0.0f);
    view->World()->addTransform(tank);
    // The world keeps the model from here on; the test gives up its own reference and still uses
    // the pointer below while the model stays in the world.
    tank->Release();

    gfx::Vec3 pixel;
    // The cursor is worked out from the model's centre and not written as fixed numbers, so the
    // test still hits the model if the camera or the mesh changes.
    view->Camera()->projectToScreen(&pixel, tank->getCenterPosition());
    inputs.cursor = {static_cast<int32_t>(pixel.x), static_cast<int32_t>(pixel.y)};
    view->OnMouseMove(inputs.cursor, {0, 0});
    inputs.keys = {plat::kScanRightAlt};
    view->OnLButtonDown(inputs.cursor);
    ASSERT_EQ(screen.clicks.size(), 1u);
    EXPECT_EQ(screen.clicks[0].unit, 77);
    EXPECT_TRUE(screen.clicks[0].alt);
    enHexCoord hex;
    // The expected hex comes from the terrain point and not from 22, 14. The line of sight passes
    // through the model's raised centre and meets the ground further on, possibly in another hex.
    view->Terrain()->worldToHex(&hex, view->TerrainPoint());
    EXPECT_EQ(screen.clicks[0].column, hex.col);
    EXPECT_EQ(screen.clicks[0].row, hex.row);

    // Far from the model: unit 0, the hex under the cursor.
    inputs.keys.clear();
    inputs.cursor = {100, 700};
    view->OnMouseMove(inputs.cursor, {0, 0});
    view->OnRButtonDown(inputs.cursor);
    ASSERT_EQ(screen.clicks.size(), 2u);
    EXPECT_EQ(screen.clicks[1].unit, 0);
    EXPECT_TRUE(screen.clicks[1].right);
    XPOS picked;
    // PickHex is asked directly for the same pixel, which ties the hex of a click to the hex the
    // view reports by itself.
    ASSERT_TRUE(view->PickHex({100, 700}, &picked));
    EXPECT_EQ(screen.clicks[1].column, picked.x);
    EXPECT_EQ(screen.clicks[1].row, picked.y);

    // Without a running game a click goes nowhere.
    screen.running = false;
    view->OnLButtonDown(inputs.cursor);
    EXPECT_EQ(screen.clicks.size(), 2u);
}

TEST_F(ViewportTest, OnScreenTestsUseTheViewBox) {
    view->LoadMap("sample_planet.map", false);
    AimOverStrait(*view);
    view->Camera()->setViewport({0, 0, 1024, 768, 0, 1}, enCamera::kFieldOfView, enCamera::kNearPlane,
                                enCamera::kFarPlane);
    view->Camera()->update(0.0f);
    gfx::Vec3 ahead;
    view->Terrain()->hexToWorld(&ahead, {24, 14});
    EXPECT_TRUE(view->IsPointInView(ahead));
    // The camera looks steeply down, so a point 100 units above it lies behind the view.
    EXPECT_FALSE(view->IsPointInView(view->Camera()->getWorldPosition() + gfx::Vec3{0, 100, 0}));
    // No object has this UID; the answer is a plain false and not an error.
    EXPECT_FALSE(view->IsObjectInView(4242));
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST_F(ViewportTest, KeysAndLettersGoWhereTheyBelong) {
    view->LoadMap("sample_planet.map", false);
    struct KeyCase {
        uint8_t key;
        const char* call;
    };
    for (const KeyCase& k : {KeyCase{plat::kScanF12, "screenshot"}, KeyCase{plat::kScanF4, "overview"},
                             KeyCase{plat::kScanF9, "focus"}}) {
        screen.calls.clear();
        inputs.keys = {k.key};
        // A result of 1 means that the view has used the key. The check that follows also asks for
        // exactly one call, so a key may not trigger two actions.
        EXPECT_EQ(view->OnKeyDown(), 1);
        ASSERT_EQ(screen.calls.size(), 1u) << k.call;
        EXPECT_EQ(screen.calls[0], k.call);
    }
    // No overview in the movement display.
    screen.calls.clear();
    // The same F4 key worked in the loop above; only the phase differs now, so the phase is what
    // holds the overview back.
    screen.phase = 7;
    inputs.keys = {plat::kScanF4};
    view->OnKeyDown();
    EXPECT_TRUE(screen.calls.empty());
    // The camera letters are swallowed in either case.
    for (uint32_t c : {'a', 'D', 's', 'W'}) EXPECT_EQ(view->OnChar(c), 1);
}

}  // namespace

namespace {

TEST_F(ViewportTest, AColouredLineJoinsTwoPointsUnderItsUid) {
    view->LoadMap("sample_planet.map", false);
    gfx::Vec3 segment[2];
    view->Terrain()->hexToWorld(&segment[0], {10, 10});
    view->Terrain()->hexToWorld(&segment[1], {14, 10});
    view->AddSceneEffect(segment, 6.0f, 0x00FF8040u, 70003);
    enTransform* line = view->World()->getTransformByUID(70003);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->asEffect());
    const gfx::Material& look = line->item.d3dMaterial;
    // The colour is read as 0x00RRGGBB and each part is divided by 256, not 255. Full red FF
    // therefore gives 255 / 256, slightly under 1, while 80 gives exactly 0.5 and 40 gives 0.25.
    EXPECT_FLOAT_EQ(look.emissive.r, 255.0f / 256.0f);
    EXPECT_FLOAT_EQ(look.emissive.g, 128.0f / 256.0f);
    EXPECT_FLOAT_EQ(look.emissive.b, 64.0f / 256.0f);
    // The colour goes into the emissive part alone, so the line's look does not depend on diffuse
    // light.
    EXPECT_FLOAT_EQ(look.diffuse.r, 0.0f);
    // Scripts delete their lines by UID.
    view->RemoveWorldObject(70003);
    EXPECT_EQ(view->World()->getTransformByUID(70003), nullptr);
}

TEST_F(ViewportTest, MapTexturesAreReloadedFromPlainMapFilesOnly) {
    view->LoadMap("sample_planet.dat", true);
    const int before = log.Count("sample_planet.dat");
    view->ReloadMapTextures();
    // An unchanged count shows that the reload wrote no further line about this file.
    EXPECT_EQ(log.Count("sample_planet.dat"), before);
    view->UnloadMap();
    view->LoadMap("sample_planet.map", false);
    const int errors = log.Count("ERROR");
    view->ReloadMapTextures();
    EXPECT_EQ(log.Count("ERROR"), errors);
    EXPECT_EQ(log.Count("not reloaded"), 0);
}

TEST_F(ViewportTest, AnimatingWhileThePausedTimerOrABusyNodeHoldsTheScene) {
    view->LoadMap("sample_planet.map", false);
    // No unit with UID 7 has been added, so without a pause nothing is animating. The pause alone
    // then turns the same question to true, whichever unit is asked about.
    EXPECT_FALSE(view->IsAnimating(7));
    inputs.paused = true;
    EXPECT_TRUE(view->IsAnimating(7));
    EXPECT_TRUE(view->isAnimating());
    inputs.paused = false;
    std::vector<int32_t> busy;
    view->CollectBusyUnitModels(busy);
    EXPECT_TRUE(busy.empty());
    // A camera flight holds the camera until it is stopped.
    gViewport = view;
    EXPECT_TRUE(IsCameraIdle());
    // (Without the command scripts a flight ends at once; a running one is set up by hand.)
    enSceneCommand flight;
    // Any code that waits for the camera sees this record as a running flight, so both
    // IsCameraIdle and IsCameraFlying must change with it and change back after the stop.
    flight.command = 2;
    view->Camera()->setCommandRecord(flight);
    EXPECT_FALSE(IsCameraIdle());
    EXPECT_TRUE(view->IsCameraFlying());
    view->StopCameraFlight();
    EXPECT_TRUE(IsCameraIdle());
    gViewport = nullptr;
}

}  // namespace

namespace {

// Records what the view hands its playback and overlay pieces.
class RecordingPieces : public XViewPieces {
public:
    void PlayEvent(const XViewScene& scene, const XViewEvent& event) override {
        calls.push_back("event " + std::to_string(event.kind));
        // The scene is copied, so it can be read after the call. The pointers in it still refer to
        // the view's own map, world and camera and are of use only while those exist.
        last = scene;
    }
    void RebuildCountryOverlays(const XViewScene& scene) override {
        calls.push_back("overlays");
        last = scene;
    }
    // The marker call records its text but leaves the last scene alone, so a later check of that
    // scene sees the one from the call before.
    void ShowMarker(const XViewScene&, bool show, int32_t country) override {
        calls.push_back("marker " + std::to_string(country) + (show ? " on" : " off"));
    }
    void BuildShoreSurf(const XViewScene& scene) override {
        calls.push_back("surf");
        last = scene;
        // The shore lines are counted during the call, which proves that the terrain already had
        // them when the surf was asked for. A scene without a map counts as 0.
        shoreLines = scene.map ? scene.map->shoreLines.size() : 0;
    }
    // Not part of what this test follows.
    void SetBorderSides(const XViewScene&, int32_t, int32_t, int32_t) override {}
    void SetTerritoryMarkerSides(const XViewScene&, int32_t, int32_t, int32_t) override {}
    enTransform* ShowTerritoryMarker(const XViewScene&, int32_t, bool) override { return nullptr; }
    void ShowMovementHighlight(const XViewScene&, const std::vector<XHighlightMark>&) override {}
    std::vector<std::string> calls;
    XViewScene last;
    size_t shoreLines = 0;
};

TEST_F(ViewportTest, PlaybackAndOverlaysGoToThePiecesWithTheViewsScene) {
    RecordingPieces pieces;
    // The pieces have to be installed before the map is loaded, because the load itself asks for
    // the surf.
    SetViewportPieces(&pieces);
    view->LoadMap("sample_planet.map", false);
    ASSERT_EQ(pieces.calls, std::vector<std::string>{"surf"});
    EXPECT_EQ(pieces.last.map, view->Terrain());
    EXPECT_EQ(pieces.last.world, view->World());
    EXPECT_GT(pieces.shoreLines, 0u);
    XHexGrid grid;
    ASSERT_TRUE(grid.Resize(48, 32));
    // Handing over the game data also rebuilds the country overlays, and the scene passed with
    // that call already carries the new grid.
    view->SetGameData(&grid, nullptr, true);
    EXPECT_EQ(pieces.last.grid, &grid);
    XViewEvent event;
    event.kind = 3;
    view->PlayEvent(event);
    view->ShowMarker(true, 5);
    EXPECT_EQ(pieces.calls, (std::vector<std::string>{"surf", "overlays", "event 3", "marker 5 on"}));
    // This scene was stored by the event, the last call that keeps one.
    EXPECT_EQ(pieces.last.camera, view->Camera());
    EXPECT_EQ(pieces.last.lastCommand, &view->LastSceneCommand());
    // A view given pieces of its own uses them.
    RecordingPieces own;
    view->SetPieces(&own);
    view->PlayEvent(event);
    EXPECT_EQ(own.calls.size(), 1u);
    // The shared pieces stay at four calls, so the view's own pieces replace them and do not run
    // beside them.
    EXPECT_EQ(pieces.calls.size(), 4u);
    // Both sets of pieces are local to this test, so the view and the global setting let go of
    // them before they are destroyed.
    view->SetPieces(nullptr);
    SetViewportPieces(nullptr);
}

}  // namespace
