/*
 * Closes the dialog once no flight runs or no view exists.
 */
#include "ingame/view/room/invisible_camera_dialog.h"

#include "ingame/view/battlefield_view.h"

void XInvisibleCameraDialog::Tick() {
    XBattlefieldView* view = GetBattlefieldView();
    if (!view || !view->IsCameraFlying()) Close(1);
}
