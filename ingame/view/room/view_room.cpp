// The view room: installing the screen into the view, and the camera operations.
#include "ingame/view/room/view_room.h"

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/view/playback_camera.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/event_playback.h"
#include "ingame/view/room/view_room_screen.h"
#include "ingame/view/room/invisible_camera_dialog.h"
#include "model/countries/country.h"
#include "model/grid/xpos.h"
#include "ui/win.h"

namespace {

// The camera speed of the flight that parks the camera.
constexpr float kParkingSpeed = 0.8f;
constexpr int32_t kParkedCameraFloats = 16;

}  // namespace

XViewRoom::XViewRoom(XViewRoomScreen& screen) : screen_(screen) {}

// Withdraws the screen from the view and the hooks, which were given its address in TakeView.
XViewRoom::~XViewRoom() {
    LeaveView();
}

void XViewRoom::TakeView() {
    InstallRunningViewScreen(&screen_);
    InstallRunningHooksScreen(&screen_);
}

void XViewRoom::LeaveView() {
    RemoveRunningViewScreen(screen_);
    RemoveRunningHooksScreen(screen_);
}

// Unlike LeaveView, which names its own screen, this installs null whichever screen is there.
void XViewRoom::ClearView() {
    InstallRunningViewScreen(nullptr);
    InstallRunningHooksScreen(nullptr);
}

void XViewRoom::FocusCamera(int32_t uid, bool wait) {
    XWinRef self(&screen_.Window());
    // Showing the event only starts the flight. It must come before the dialog, which closes on
    // the first tick that finds no flight.
    screen_.ShowEvent(XViewEvent(viewevent::kCameraToObject, uid, 0));
    if (!wait) return;
    auto* dialog = new XInvisibleCameraDialog();
    dialog->DoModal(true);
}

void XViewRoom::FocusCountry(int32_t countryId, bool wait) {
    FocusCamera(CountryUid(countryId), wait);
}

void XViewRoom::FlyCameraToHex(int32_t col, int32_t row, bool wait) {
    XPlaybackCamera& camera = GetPlaybackCamera();
    XCameraFlight flight;
    flight.kind = XCameraFlight::kLookAt;
    // Without a terrain nothing flies and nothing waits, even when wait is set.
    if (!camera.HexToWorld(XPOS(col, row), flight.point)) return;
    camera.StartFlight(flight);
    if (wait) (new XInvisibleCameraDialog())->DoModal(true);
}

void XViewRoom::Reset() {
    parkedCamera_ = kInitialParkedCamera;
    cameraReturnPending_ = false;
}

// Does nothing unless the setting is on; it is off by default.
void XViewRoom::ParkCameraForAI() {
    if (GetSettingInt("misc", "ParkCameraBeforeAITurn", 0) == 0) return;
    XBattlefieldView* view = GetBattlefieldView();
    if (!view) return;
    LogNotice("Before first lua_FlyCamera");
    // The state has to be saved before FlyCamera starts moving the camera, or the return flight
    // would aim at the wrong place.
    view->GetCameraState(parkedCamera_.data());
    const float width = view->WorldWidth();
    const float depth = view->WorldDepth();
    // A 4x4 matrix by rows, with the position in the last one. The third row, (0,-1,0), points the
    // camera straight down. A world 1000 wide and 800 deep puts it at (500, 160, -400), above the
    // middle.
    const float parked[kParkedCameraFloats] = {
        1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, width / 2, 0.2f * depth, -depth / 2, 1};
    view->FlyCamera(parked, kParkingSpeed);
    LogNotice("After first lua_FlyCamera");
}

void XViewRoom::ReturnParkedCamera() {
    // With the setting off this leaves a pending return pending.
    if (!cameraReturnPending_ || GetSettingInt("misc", "ParkCameraBeforeAITurn", 0) == 0) return;
    // Cleared before the view is looked up, so a pending return is used up even when there is no
    // view to fly.
    cameraReturnPending_ = false;
    LogNotice("Before second lua_FlyCamera");
    if (XBattlefieldView* view = GetBattlefieldView()) view->FlyCamera(parkedCamera_.data(), 1.0f);
    LogNotice("After second lua_FlyCamera");
}
