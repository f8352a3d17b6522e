// The 3D view's camera: steering from the middle button, the screen edges and the keys, the
// per-frame update and draw, the function keys and developer letters, and the camera the in-game
// screen sets, stores and flies.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "core/engine/frame_timer.h"
#include "core/gfx/device.h"
#include "core/sound/sound_device.h"
#include "ingame/view/x3d_viewport.h"
#include "platform/input/scan_codes.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_height_step.h"
#include "scene/camera/camera_slot.h"
#include "scene/camera/scripted_camera.h"
#include "scene/editor/editor.h"
#include "scene/effect_parameters.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/terrain_alignment.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"
#include "script/presentation/script_camera.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/focus.h"

namespace gfx = plat::gfx;

namespace {

// Multiplies the turning and scrolling speeds in SteerCamera while the timer is paused; otherwise
// the factor is 1.
constexpr float kPausedSpeedFactor = 25.0f;
// The developer load test's effect and its children.
constexpr int32_t kLoadTestKind = 81;
constexpr int32_t kLoadTestCount = 1000;
// With kLoadTestCount at 1000, the load test's effects take uids 1000 to 1999.
constexpr int32_t kLoadTestFirstUid = 1000;
constexpr int32_t kSmokeKind = 432;
constexpr int32_t kSmokeStopKind = 15;
// The flight unit of the camera key flights (a speed of 1 lasts this long).
constexpr float kViewportFlightUnit = 600.0f;

// Lets ChangeCameraHeight drive an engine camera, so that the keys and the wheel share one height
// rule. It holds a bare reference, so it is made on the stack for a single call.
class ViewportHeightCamera : public enHeightChangeCamera {
public:
    explicit ViewportHeightCamera(enCamera& camera) : camera_(camera) {}
    void changeHeight(float step, int32_t amount) override { camera_.changeHeight(step, amount); }

private:
    enCamera& camera_;
};

bool SpecialKeysOn() {
    return GetSettingInt("Graphix", "SpecialKeys", 0) != 0;
}

}  // namespace

// The main camera wins over the view's own, and the result may be null, which is why the callers
// here test it before use.
enCamera* X3DViewport::camera() {
    if (enCamera* main = MainCamera()) return main;
    return camera_;
}

// ---- Steering -----------------------------------------------------------------------------------

void X3DViewport::Tick() {
    // A Tick that arrives while one is still running does nothing, so the editor's update and the
    // scrolling are not entered twice.
    if (inTick_) return;
    inTick_ = true;
    ScrollFromInput();
    inTick_ = false;
}

// Cuts the view down to the part of the window that is on the desktop, but only with a single
// monitor and both rectangles known; otherwise the whole rect is returned. A window whose top is
// at -30 gives a visible top of 30. With the work area from 0 to 1040, a window bottom at 1100 and
// a rect bottom of 768, the visible bottom is 768 + 1040 - 0 - 1100 = 708.
XRect X3DViewport::GetVisibleRect() {
    XRect visible = rect;
    XViewInputs& in = Inputs();
    XDesktopRect window, work;
    if (in.MonitorCount() != 1 || !in.WindowRect(&window) || !in.WorkArea(&work)) return visible;
    if (window.top < 0) visible.top = -window.top;
    if (window.left < 0) visible.left = -window.left;
    if (work.bottom < window.bottom) visible.bottom = rect.bottom + work.bottom - work.top - window.bottom;
    if (work.right < window.right) visible.right = rect.right + work.right - work.left - window.right;
    return visible;
}

// Notes the scroll directions for SteerCamera to use, but changes height and angles on the camera
// directly. The editor is updated before any of the tests, so it runs even when no game does.
void X3DViewport::ScrollFromInput() {
    if (editor_) editor_->update();
    XViewScreen& screen = Screen();
    XViewInputs& in = Inputs();
    if (!screen.GameRunning()) return;
    // While a window foreign to the screen has the focus, the keys are meant for it; this stops
    // edge scrolling as well.
    if (gFocusWin != this && !screen.OwnsFocus(gFocusWin)) return;
    if (!in.WindowActive() || !screen.InputAllowed()) return;
    // In windowed mode the edge bands follow the visible part, since the cursor could not reach a
    // band lying off the desktop.
    const XRect area = in.Windowed() ? GetVisibleRect() : rect;
    const XPoint cursor = in.Cursor();
    // Left is tested before right and up before down, and later tests overwrite earlier ones: with
    // both A and D held the view goes right, with W and S it goes down.
    if (cursor.x < area.left + kEdgeBand || in.KeyHeld(plat::kScanLeft) || in.KeyHeld(plat::kScanA)) scrollX_ = -1.0f;
    if (cursor.x > area.right - kEdgeBand || in.KeyHeld(plat::kScanRight) || in.KeyHeld(plat::kScanD)) scrollX_ = 1.0f;
    if (cursor.y < area.top + kEdgeBand || in.KeyHeld(plat::kScanUp) || in.KeyHeld(plat::kScanW)) scrollY_ = 1.0f;
    if (cursor.y > area.bottom - kEdgeBand || in.KeyHeld(plat::kScanDown) || in.KeyHeld(plat::kScanS)) scrollY_ = -1.0f;
    enCamera* cam = camera();
    if (!cam) return;
    ViewportHeightCamera height(*cam);
    enCameraHeightClock clock;
    clock.timerPaused = in.TimerPaused();
    clock.frameTime = in.SmoothedFrameTime();
    clock.frameStepCap = in.LastFrameTime();
    for (float amount : CameraHeightKeyAmounts(in.KeyHeld(plat::kScanPageUp), in.KeyHeld(plat::kScanPageDown)))
        ChangeCameraHeight(height, amount, clock);
    const float last = in.LastFrameTime();
    if (in.KeyHeld(plat::kScanInsert)) cam->rotatePitch(last, -1);
    if (in.KeyHeld(plat::kScanDelete)) cam->rotatePitch(last, 1);
    if (in.KeyHeld(plat::kScanHome)) cam->rotateYaw(last, 1);
    if (in.KeyHeld(plat::kScanEnd)) cam->rotateYaw(last, -1);
}

// Turns the camera by the middle-button drag, moves it by the directions ScrollFromInput left,
// then advances it. The cursor and frame histories are kept up even when there is no camera or no
// button is held.
void X3DViewport::SteerCamera() {
    XViewInputs& in = Inputs();
    const float speed = in.TimerPaused() ? kPausedSpeedFactor : 1.0f;
    const XPoint cursor = in.Cursor();
    // The first call has no earlier cursor position to compare with; a zero delta keeps the view
    // from jumping.
    const XPoint delta = cursorKnown_ ? XPoint{cursor.x - lastCursor_.x, cursor.y - lastCursor_.y} : XPoint{0, 0};
    lastCursor_ = cursor;
    cursorKnown_ = true;
    // Newest first: the weighting below relies on this order, and the trimming drops the oldest
    // from the back.
    mouseDeltas_.push_front(delta);
    if (in.MiddleDown() && !in.MiddleWasDown()) {
        // A fresh press: the smoothing starts again from rest.
        in.ResetFrameHistory();
        // Deltas are recorded with the button up too, so without this the movement made before the
        // press would turn the camera.
        mouseDeltas_.clear();
        mouseDeltas_.push_front(XPoint{0, 0});
    }
    while (mouseDeltas_.size() > kMouseHistory) mouseDeltas_.pop_back();
    // Taking the smaller of the two times keeps one long frame from producing a large turn or
    // scroll.
    const float step = std::min(in.LastFrameTime(), in.SmoothedFrameTime());
    enCamera* cam = camera();
    if (cam && in.MiddleDown() && Screen().GameRunning() && Screen().InputAllowed()) {
        // The newest movement counts with kMouseWeight, the one before with its square, then its
        // cube, so a turn fades out over the next frames instead of stopping dead.
        float x = 0.0f, y = 0.0f, weight = kMouseWeight;
        for (const XPoint& d : mouseDeltas_) {
            x += weight * static_cast<float>(d.x);
            y += weight * static_cast<float>(d.y);
            weight *= kMouseWeight;
        }
        // The limit applies to the weighted sum, not to single deltas, so a quick flick cannot
        // spin the camera however many entries add up.
        x = std::clamp(x, -kMouseClamp, kMouseClamp);
        y = std::clamp(y, -kMouseClamp, kMouseClamp);
        cam->rotateYaw(step * x * speed, 1);
        // The same mouse distance pitches the camera half as much as it yaws it.
        cam->rotatePitch(step * y * 0.5f * speed, 1);
    }
    frameTimes_.push_front(step);
    while (frameTimes_.size() > kFrameHistory) frameTimes_.pop_back();
    float mean = 0.0f;
    for (float t : frameTimes_) mean += t;
    // The step pushed above keeps the list from being empty here, as long as kFrameHistory is at
    // least 1.
    mean /= static_cast<float>(frameTimes_.size());
    if (cam) {
        cam->moveSideways(kScrollSpeed * mean * speed, static_cast<int32_t>(scrollX_));
        cam->moveForward(kScrollSpeed * mean * speed, static_cast<int32_t>(scrollY_));
    }
    // ScrollFromInput sets a direction but does not clear it, so without this reset the view would
    // keep scrolling after the key is released.
    scrollX_ = 0.0f;
    scrollY_ = 0.0f;
    if (cam) {
        // The last frame time caps the scaled one. With both frame times at 0.016, a time scale of
        // 0.02 gives a step of 0.00032, while a scale of 100 still gives 0.016. The view corners
        // are worked out afterwards, from the updated camera.
        cam->update(std::min(in.LastFrameTime(), in.TimeScale() * in.SmoothedFrameTime()));
        cam->updateViewCorners();
        LogStillCamera(*cam);
    }
}

// Draws the frame; without advance the listener and the lights stay as they are, and the world is
// told not to advance either. The camera and the light constant go ahead of the world's drawing.
void X3DViewport::UpdateCamera(bool advance) {
    enCamera* cam = camera();
    XViewInputs& in = Inputs();
    if (advance) {
        if (cam && gSoundDevice) {
            // The rows of the world matrix are used directly: row 3 is the position, row 2 the way
            // the camera faces, row 1 its up direction.
            const gfx::Matrix m = cam->getWorldMatrix();
            const float position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
            const float front[3] = {m.m[2][0], m.m[2][1], m.m[2][2]};
            const float top[3] = {m.m[1][0], m.m[1][1], m.m[1][2]};
            gSoundDevice->placeListener(position, front, top);
            gSoundDevice->commitDeferredSettings();
        }
        const float step = std::min(in.LastFrameTime(), in.TimeScale() * in.SmoothedFrameTime());
        // The loop walks a copy, so a light whose update changes lights_ does not invalidate the
        // iteration.
        const std::vector<enTransform*> lights = lights_;
        for (enTransform* light : lights) light->update(step);
    }
    if (cam) cam->render();
    if (gRenderer) {
        const float light[4] = {mapLight_.direction.x, mapLight_.direction.y, mapLight_.direction.z, 0.0f};
        SetLightConstant(gRenderer->device(), light);
    }
    if (world_) world_->updateAndDraw(advance);
}

// Takes the same path as Page Up and Page Down, with the amount derived from the wheel. It asks
// whether input is allowed, and when it is not, the base window does not see the wheel either.
int X3DViewport::OnMouseWheel(XPoint point) {
    if (!Screen().InputAllowed()) return 0;
    if (enCamera* cam = camera()) {
        XViewInputs& in = Inputs();
        ViewportHeightCamera height(*cam);
        enCameraHeightClock clock;
        clock.timerPaused = in.TimerPaused();
        clock.frameTime = in.SmoothedFrameTime();
        clock.frameStepCap = in.LastFrameTime();
        ChangeCameraHeight(height, CameraHeightWheelAmount(in.Wheel()), clock);
    }
    return XWin::OnMouseWheel(point);
}

// ---- Keys ---------------------------------------------------------------------------------------

int X3DViewport::OnKeyDown() {
    // Tests which keys are held rather than which one was pressed, so the order of the tests is
    // their priority: F12 comes before everything and works without a game.
    XViewInputs& in = Inputs();
    XViewScreen& screen = Screen();
    if (in.KeyHeld(plat::kScanF12)) {
        screen.TakeScreenshot();
        return 1;
    }
    if (in.KeyHeld(plat::kScanF4) && world_ && screen.GameRunning() && screen.Phase() != 7) {
        screen.ShowOverview();
        return 1;
    }
    // There is no return here: the key goes on through the tests below. The same K arriving in
    // OnChar also toggles drawAll.
    if (in.KeyHeld(plat::kScanK) && SpecialKeysOn() && world_) StartPanorama();
    if (in.KeyHeld(plat::kScanGrave)) {
        // In a text field the grave key is ordinary typing, so the console stays shut there. The
        // field is recognised by a part of its window name.
        if (!gFocusWin || gFocusWin->GetName().find("TextInputCtrl") == std::string::npos) {
            if (console_) console_->DoModal(false);
            SetFocus(nullptr);
            return 1;
        }
    }
    if (!screen.GameRunning()) return 0;
    if (in.KeyHeld(plat::kScanF9)) {
        screen.TakeFocus();
        return 1;
    }
    return XWin::OnKeyDown();
}

void X3DViewport::StartPanorama() {
    if (gEngine) gEngine->beginPanorama();
}

// Swallows W, A, S and D in either case, because ScrollFromInput reads those keys by scan code.
// With special keys on, the developer letters are consumed too, except M, which acts and is then
// still passed to the base window.
int X3DViewport::OnChar(uint32_t character) {
    const uint32_t upper = character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
    if (upper == 'A' || upper == 'D' || upper == 'S' || upper == 'W') return 1;
    if (SpecialKeysOn()) {
        switch (upper) {
            case 'F': case 'I': case 'U': case 'Y': case 'K': case 'O': case 'P': case 'R': case 'T': case 'V':
                DeveloperLetter(upper);
                return 1;
            case 'M':
                DeveloperLetter(upper);
                break;
            default:
                break;
        }
    }
    return XWin::OnChar(character);
}

void X3DViewport::DeveloperLetter(uint32_t letter) {
    switch (letter) {
        case 'F':
            if (gEngine) gEngine->boxes = !gEngine->boxes;
            break;
        case 'I':
            SetTimeScale(1.0f, 0.0f);
            break;
        case 'U':
            SetTimeScale(0.02f, 0.0f);
            break;
        case 'Y':
            SetTimeScale(100.0f, 0.0f);
            break;
        case 'K':
            if (gEngine) gEngine->drawAll = !gEngine->drawAll;
            break;
        case 'O':
            if (gEngine) gEngine->renderToggleRequest = true;
            break;
        case 'P':
            if (gEngine) gEngine->showFps = !gEngine->showFps;
            break;
        case 'R':
            if (gEngine) gEngine->pauseTimer(false);
            break;
        case 'T':
            if (gEngine) gEngine->pauseTimer(true);
            break;
        case 'V':
            LoadTest();
            break;
        case 'M': {
            enCamera* cam = camera();
            enSceneEffectsFactory* factory = GetSceneEffectsFactory();
            if (!cam || !factory) break;
            // M works as a switch: with no smoke on the camera it starts some, otherwise it stops
            // the smoke from emitting. As long as the old smoke can still be found, another press
            // stops it again rather than starting anew.
            if (enTransform* smoke = cam->findEffect(kSmokeKind, 0)) {
                if (auto* particles = dynamic_cast<enSimpleParticleSystemEffect*>(smoke))
                    particles->stopFlags |= enSimpleParticleSystemEffect::kStopEmitting;
                // Release gives up the reference createEffect returned; the effect stays attached
                // to the parent it was created with.
                if (enTransform* made = factory->createEffect(kSmokeStopKind, smoke, nullptr)) made->Release();
            } else {
                enEffectParameters block{};
                if (enTransform* made = factory->createEffect(kSmokeKind, cam, &block)) made->Release();
            }
            break;
        }
        default:
            break;
    }
}

// Fills the map with kLoadTestCount effects, each with three children, and writes the time this
// took to the console. The figure covers creation and placement, not drawing.
void X3DViewport::LoadTest() {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory || !map_ || !world_) return;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kLoadTestCount; ++i) {
        enTransform* effect = factory->createEffect(kLoadTestKind, nullptr, nullptr);
        if (!effect) continue;
        effect->uid = kLoadTestFirstUid + i;
        gfx::Vec3 at;
        // Twenty effects to a row: number 45 lands on column 5, row 2, and the last one, 999, on
        // column 19, row 49.
        map_->hexToWorld(&at, {i % 20, i / 20});
        effect->setLocalPosition(at.x, at.y, at.z);
        // A point one unit along x from the effect, so that all of them face the same way whatever
        // the slope under them.
        const gfx::Vec3 facing{at.x + 1.0f, at.y, at.z};
        AlignToTerrain(*effect, &facing);
        world_->addTransform(effect);
        enEffectParameters block{};
        for (int32_t kind : {398, 78, 338}) {
            if (enTransform* child = factory->createEffect(kind, effect, kind == 78 ? &block : nullptr))
                child->Release();
        }
        effect->setLifeParams(4.0f, 1.0f);
        // The loop's own reference goes once the world has been given the effect; releasing it
        // earlier could leave the calls above with a dead object.
        effect->Release();
    }
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    char line[64];
    std::snprintf(line, sizeof(line), "time taken : %f", taken.count());
    consoleWrite(line);
}

// ---- The camera the screen drives ---------------------------------------------------------------

// Whoever drives the window from outside learns where the camera stands once it has come to rest
// at a new place (the start, the end of a flight, a scroll): the matrix, as the camera state.
void X3DViewport::LogStillCamera(enCamera& cam) {
    // Needs two calls in a row with exactly the same matrix, no command running and a place not
    // logged last. Matrices A, A, A log once, on the second call; B, B after that logs again.
    // Passing through B without resting and returning to A logs nothing.
    const gfx::Matrix m = cam.getWorldMatrix();
    const bool still = m == lastCameraSeen_;
    lastCameraSeen_ = m;
    if (!still || cam.getCurrentCommand() != 0 || m == lastCameraLogged_) return;
    lastCameraLogged_ = m;
    const float* f = m.data();
    LogDebug("camera still: %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g", f[0], f[1], f[2], f[3], f[4], f[5],
             f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]);
}

// Command 0 means that no command is running; without a camera the answer is false.
bool X3DViewport::IsCameraFlying() {
    enCamera* cam = camera();
    return cam && cam->getCurrentCommand() != 0;
}

void X3DViewport::StopCameraFlight() {
    if (enCamera* cam = camera()) cam->detachAndStop();
}

// Fills all 16 floats even without a camera. They are the matrix rows in order, so elements 12 to
// 14 hold the position, as FlyCamera expects.
void X3DViewport::GetCameraState(float out[16]) {
    enCamera* cam = camera();
    const gfx::Matrix m = cam ? cam->getWorldMatrix() : gfx::Matrix{};
    std::memcpy(out, m.data(), sizeof(float) * 16);
}

void X3DViewport::SetCameraState(const float state[16]) {
    enCamera* cam = camera();
    if (!cam) return;
    gfx::Matrix m;
    std::memcpy(m.data(), state, sizeof(float) * 16);
    cam->setLocalMatrix(m);
    // A step of zero lets the camera take in the new matrix without any time passing.
    cam->update(0.0f);
}

void X3DViewport::FlyCamera(const float state[16], float speed) {
    enCamera* cam = camera();
    if (!cam) return;
    // The flight's script glides to the key's position and keeps the way the camera looks: the
    // key's orientation is taken at once, so that the view ends as it was kept, not looking
    // along whatever a display of moves left.
    gfx::Matrix turned = cam->getWorldMatrix();
    // Copies the three orientation rows and leaves row 3, so the camera turns on the spot and the
    // flight starts from where it stands.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) turned.m[row][column] = state[row * 4 + column];
    cam->setLocalMatrix(turned);
    cam->update(0.0f);
    enFlightParams flight;
    flight.command = enFlightParams::kFlyToKey;
    flight.target[0] = state[12];
    flight.target[1] = state[13];
    flight.target[2] = state[14];
    // Pitch, then yaw, read back from the rotation rows, which holds for a camera without roll.
    // For a key looking straight down, state[9] is -1 and state[5] is 0, giving atan2(1, 0), a
    // quarter turn; with state[0] at 1 and state[2] at 0 the yaw is 0.
    flight.angles[0] = std::atan2(-state[9], state[5]);
    flight.angles[1] = std::atan2(-state[2], state[0]);
    // A larger speed means a longer flight: 0.5 gives a duration of 300, 2 gives 1200.
    flight.duration = speed * kViewportFlightUnit;
    enSceneCommand record = FlightCommand(flight);
    cam->startCommand(record, false, false);
}

// Builds the camera's axes from a viewing direction. The direction must be neither zero nor
// vertical, because its cross product with the up axis is then zero and yields no side. Direction
// (0, 0, 1) gives side (1, 0, 0) and up (0, 1, 0), the identity rotation.
void X3DViewport::MoveCameraTo(const float point[3], const float direction[3]) {
    enCamera* cam = camera();
    if (!cam) return;
    gfx::Vec3 forward = gfx::Vec3Normalize({direction[0], direction[1], direction[2]});
    gfx::Vec3 up{0.0f, 1.0f, 0.0f};
    gfx::Vec3 side = gfx::Vec3Normalize(gfx::Vec3Cross(up, forward));
    // Up is derived again so that it stands square to a tilted forward; both factors are
    // perpendicular unit vectors, so it needs no normalising.
    up = gfx::Vec3Cross(forward, side);
    gfx::Matrix m = gfx::MatrixIdentity();
    m.m[0][0] = side.x, m.m[0][1] = side.y, m.m[0][2] = side.z;
    m.m[1][0] = up.x, m.m[1][1] = up.y, m.m[1][2] = up.z;
    m.m[2][0] = forward.x, m.m[2][1] = forward.y, m.m[2][2] = forward.z;
    m.m[3][0] = point[0], m.m[3][1] = point[1], m.m[3][2] = point[2];
    cam->setLocalMatrix(m);
    cam->update(0.0f);
}

void X3DViewport::SetFreeCameraLimits(bool free) {
    enCamera* cam = camera();
    // Asking twice for free limits must not save again, or the free limits would overwrite the
    // ones to be restored. Without a camera the flag stays unchanged, so a later call can still
    // switch.
    if (!cam || free == freeLimits_) return;
    if (free) {
        savedLimits_[0] = cam->minPitch;
        savedLimits_[1] = cam->maxPitch;
        savedLimits_[2] = cam->minHeightAboveGround;
        savedLimits_[3] = cam->maxHeight;
        // Pitch may go from straight up to straight down, a quarter turn each way, and the height
        // from the ground to 10000.
        cam->setLimits(-1.5707964f, 1.5707964f, 0.0f, 10000.0f);
    } else {
        cam->setLimits(savedLimits_[0], savedLimits_[1], savedLimits_[2], savedLimits_[3]);
    }
    freeLimits_ = free;
}

bool IsCameraIdle() {
    enCamera* cam = gViewport ? gViewport->Camera() : MainCamera();
    // A missing camera counts as idle, so a caller waiting for a flight to end does not wait for
    // one that cannot happen.
    return !cam || cam->getCurrentCommand() == 0;
}
