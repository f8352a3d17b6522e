// The 3D view's mouse: the terrain point under the cursor, picking on clicks, the hover hex; and
// the screen and the inputs it reads, by default the running in-game screen and the engine's devices.
#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/render/profiler.h"
#include "ingame/front_end_link.h"
#include "ingame/view/x3d_viewport.h"
#include "platform/input/scan_codes.h"
#include "scene/camera/camera.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/window_tree.h"

namespace gfx = plat::gfx;

namespace {

// The view while no in-game screen runs (the editor, the menus, between two screens): no game runs,
// nothing takes input, and picked clicks and the hovered hex go nowhere; F12 still asks the front
// end's quick tools for a screenshot and F4 shows the map overview.
class XNoGameViewScreen : public XViewScreen {
public:
    bool GameRunning() override { return false; }
    bool InputAllowed() override { return false; }
    int32_t Phase() override { return 0; }
    bool OwnsFocus(const XWin*) override { return false; }
    void TakeFocus() override {}
    void OnMapClick(int32_t, int32_t, int32_t, bool) override {}
    void OnRightMapClick(int32_t, int32_t, int32_t) override {}
    void OnMapHover(int32_t, int32_t) override {}
    void TakeScreenshot() override {
        if (XFrontEndLink* front = GetFrontEndLink()) front->TakeScreenshot();
    }
    void ShowOverview() override {
        if (gViewport) gViewport->ShowMapOverview();
    }
};

XNoGameViewScreen gNoGameViewScreen;
// The running in-game screen's link, while one runs.
XViewScreen* gRunningViewScreen = nullptr;
XEngineViewInputs gEngineViewInputs;

// The ray met the ground (it ended at or under the surface, not at the bounds or the step limit).
bool ViewportRayHit(const enMap& map, const gfx::Vec3& direction, const gfx::Vec3& origin, gfx::Vec3* hit) {
    gfx::Vec3 end;
    map.intersectRay(&end, direction, origin);
    if (!(end.y <= map.getHeight(end.x, end.z))) return false;
    *hit = end;
    return true;
}

enMouse* EngineMouse() {
    return gEngine && gEngine->input ? &gEngine->input->mouse : nullptr;
}

}  // namespace

// ---- The engine's inputs ------------------------------------------------------------------------

bool XEngineViewInputs::KeyHeld(uint8_t scanCode) {
    return IsKeyDown(scanCode, false);
}

XPoint XEngineViewInputs::Cursor() {
    enMouse* mouse = EngineMouse();
    return mouse ? XPoint{mouse->posX, mouse->posY} : XPoint{0, 0};
}

bool XEngineViewInputs::MiddleDown() {
    enMouse* mouse = EngineMouse();
    return mouse && mouse->isDown(kMouseMiddle);
}

bool XEngineViewInputs::MiddleWasDown() {
    enMouse* mouse = EngineMouse();
    return mouse && mouse->wasDown(kMouseMiddle);
}

int32_t XEngineViewInputs::Wheel() {
    enMouse* mouse = EngineMouse();
    return mouse ? mouse->z : 0;
}

bool XEngineViewInputs::WindowActive() {
    return gEngine && gEngine->isActive();
}

bool XEngineViewInputs::Windowed() {
    return !gEngine || gEngine->isWindowed();
}

float XEngineViewInputs::LastFrameTime() {
    if (gEngine && gEngine->timer) {
        if (!gEngine->timer->history.empty())
            return std::min(gEngine->timer->history.front(), gEngine->timer->frameStepCap);
        return gEngine->timer->frameStepCap;
    }
    return gFrameTime;
}

float XEngineViewInputs::SmoothedFrameTime() {
    return gFrameTime;
}

float XEngineViewInputs::TimeScale() {
    return gTimeScale;
}

bool XEngineViewInputs::TimerPaused() {
    return gEngine && gEngine->isTimerPaused();
}

void XEngineViewInputs::ResetFrameHistory() {
    if (gEngine && gEngine->timer) gEngine->timer->resetRequest = true;
}

int32_t XEngineViewInputs::MonitorCount() {
    return gEngine && gEngine->window ? gEngine->window->monitorCount() : 1;
}

bool XEngineViewInputs::WindowRect(XDesktopRect* out) {
    plat::DesktopRect r;
    if (!gEngine || !gEngine->window || !gEngine->window->windowRect(&r)) return false;
    *out = XDesktopRect{r.left, r.top, r.right, r.bottom};
    return true;
}

bool XEngineViewInputs::WorkArea(XDesktopRect* out) {
    plat::DesktopRect r;
    if (!gEngine || !gEngine->window || !gEngine->window->workArea(&r)) return false;
    *out = XDesktopRect{r.left, r.top, r.right, r.bottom};
    return true;
}

// ---- The view's neighbours ----------------------------------------------------------------------

XViewScreen& X3DViewport::Screen() {
    if (screen_) return *screen_;
    return gRunningViewScreen ? *gRunningViewScreen : gNoGameViewScreen;
}

void InstallRunningViewScreen(XViewScreen* screen) {
    gRunningViewScreen = screen;
}

void RemoveRunningViewScreen(const XViewScreen& screen) {
    if (gRunningViewScreen == &screen) gRunningViewScreen = nullptr;
}

XViewInputs& X3DViewport::Inputs() {
    return inputs_ ? *inputs_ : gEngineViewInputs;
}

void X3DViewport::SetScreen(XViewScreen* screen) {
    screen_ = screen;
}

void X3DViewport::SetInputs(XViewInputs* inputs) {
    inputs_ = inputs;
}

// ---- Picking and hover --------------------------------------------------------------------------

void X3DViewport::UpdateTerrainPoint() {
    enCamera* cam = camera();
    if (!cam || !map_) return;
    const XPoint cursor = Inputs().Cursor();
    gfx::Vec3 direction;
    cam->getScreenRay(&direction, cursor.x, cursor.y);
    const gfx::Vec3 origin = cam->getWorldPosition();
    gfx::Vec3 hit;
    if (!ViewportRayHit(*map_, direction, origin, &hit)) return;
    terrainPoint_ = hit;
}

void X3DViewport::Pick(int32_t* column, int32_t* row, int32_t* unitId) {
    *unitId = 0;
    enCamera* cam = camera();
    if (world_ && cam) {
        enTransform* model = nullptr;
        world_->pickByRay(&model, cam->getWorldPosition(), terrainPoint_, kClassMeshInstance, false);
        if (model) *unitId = model->getUID();
    }
    enHexCoord hex;
    if (map_) map_->worldToHex(&hex, terrainPoint_);
    *column = hex.col;
    *row = hex.row;
}

int X3DViewport::OnLButtonDown(XPoint point) {
    XViewScreen& screen = Screen();
    if (!screen.GameRunning()) return 1;
    int32_t column = 0, row = 0, unit = 0;
    Pick(&column, &row, &unit);
    XViewInputs& in = Inputs();
    const bool alt = in.KeyHeld(plat::kScanLeftAlt) || in.KeyHeld(plat::kScanRightAlt);
    if (gProfiler) gProfiler->begin("select");
    screen.OnMapClick(column, row, unit, alt);
    if (gProfiler) gProfiler->end("select");
    return 1;
}

int X3DViewport::OnRButtonDown(XPoint point) {
    XViewScreen& screen = Screen();
    if (!screen.GameRunning()) return 1;
    int32_t column = 0, row = 0, unit = 0;
    Pick(&column, &row, &unit);
    screen.OnRightMapClick(column, row, unit);
    return 1;
}

int X3DViewport::OnMouseMove(XPoint point, XPoint delta) {
    UpdateTerrainPoint();
    XViewScreen& screen = Screen();
    if (!screen.GameRunning()) return 1;
    if (map_) {
        enHexCoord hex;
        map_->worldToHex(&hex, terrainPoint_);
        if (hex.col != hoverHex_.x || hex.row != hoverHex_.y) {
            hoverHex_ = XPOS(hex.col, hex.row);
            LogDebug("hovered hex %d %d", hex.col, hex.row);
            screen.OnMapHover(hex.col, hex.row);
        }
    }
    return XWin::OnMouseMove(point, delta);
}

bool X3DViewport::IsCoveredAt(XPoint point) const {
    const XWin* top = this;
    while (top->parent) top = top->parent;
    // A view outside the window tree (being built, or alone in a test) has nothing over it.
    if (!gDesktop || top != gDesktop) return false;
    const XWin* hit = WindowUnderPoint(point);
    while (hit && hit != this) hit = hit->parent;
    return hit == nullptr;
}

void X3DViewport::UpdateHover() {
    // A pointer resting on a panel or a dialog hovers nothing of the battlefield: the hex hidden
    // under the right panel's end-phase button, or under a tip's button, is not the one the
    // player looks at, and the country panel would show it at every turn's start.
    if (IsCoveredAt(Inputs().Cursor())) return;
    UpdateTerrainPoint();
    enHexCoord hex;
    if (map_) map_->worldToHex(&hex, terrainPoint_);
    Screen().OnMapHover(hex.col, hex.row);
}

bool X3DViewport::PickHex(XPoint point, XPOS* hex) {
    enCamera* cam = camera();
    if (!cam || !map_) return false;
    gfx::Vec3 direction;
    cam->getScreenRay(&direction, point.x, point.y);
    gfx::Vec3 hit;
    if (!ViewportRayHit(*map_, direction, cam->getWorldPosition(), &hit)) return false;
    enHexCoord h;
    map_->worldToHex(&h, hit);
    *hex = XPOS(h.col, h.row);
    return true;
}

bool X3DViewport::HexCentre(XPOS hex, float point[3]) {
    if (!map_) return false;
    gfx::Vec3 centre;
    map_->hexToWorld(&centre, enHexCoord{hex.x, hex.y});
    point[0] = centre.x;
    point[1] = centre.y;
    point[2] = centre.z;
    return true;
}
