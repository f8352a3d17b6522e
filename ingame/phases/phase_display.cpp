// The camera flight to a hex that the phase flow and the playback ask for.
#include "ingame/game_main.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/waits/invisible_camera_dialog.h"

void XGameMain::FlyCameraToHex(int32_t col, int32_t row, bool wait) {
    XPlaybackCamera& camera = GetPlaybackCamera();
    XCameraFlight flight;
    flight.kind = XCameraFlight::kLookAt;
    if (!camera.HexToWorld(XPOS(col, row), flight.point)) return;
    camera.StartFlight(flight);
    if (wait) (new XInvisibleCameraDialog())->DoModal(true);
}
