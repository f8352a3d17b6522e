// The screen's partners of the undo: what the screen and the running 3D view answer by themselves.
#include "ingame/undo/undo_partners.h"

#include "ingame/clicks/click_panels.h"
#include "ingame/undo/undo_screen.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/x3d_viewport.h"
#include "ingame/waits/invisible_camera_dialog.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "model/game_data.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"
#include "scene/world/world.h"

namespace {

enTransform* UndoModelOf(int32_t uid) {
    enWorld* world = gViewport ? gViewport->World() : nullptr;
    return world ? world->getTransformByUID(uid) : nullptr;
}

}  // namespace

void XScreenUndoPartners::ClearSelection(XUndoScreen& screen) {
    screen.ClearSelection();
}

void XScreenUndoPartners::SelectCountry(XUndoScreen& screen, int32_t countryId, int32_t flag) {
    screen.SelectCountry(countryId, flag);
}

void XScreenUndoPartners::ShowCountryPanel(XUndoScreen& screen, int32_t countryId, bool force) {
    screen.ShowCountryPanel(countryId, force);
}

// The game's own chooser, as a click on a set-up hex shows it.
void XScreenUndoPartners::ShowChooserTab(XUndoScreen& /*screen*/, int32_t group) {
    GetClickPanels().ShowChooserTab(group);
}

int32_t XScreenUndoPartners::GetChooserUnitType(XUndoScreen& screen) {
    return screen.ChooserUnitType();
}

void XScreenUndoPartners::RefreshChooserItemStates(XUndoScreen& screen, int32_t phase, int32_t countryId) {
    screen.SetChooserCountry(phase, countryId);
}

void XScreenUndoPartners::HighlightSetupHexes(XUndoScreen& screen, int32_t countryId, int32_t unitType, bool show) {
    screen.HighlightSetupHexes(countryId, unitType, show);
}

void XScreenUndoPartners::DismissPassengersPanel(XUndoScreen& screen) {
    screen.DismissPassengersPanel();
}

void XScreenUndoPartners::SetPhase(XUndoScreen& screen, int32_t phase) {
    screen.SetPhase(phase);
}

void XScreenUndoPartners::FocusCamera(XUndoScreen& screen, int32_t objectId, bool wait) {
    screen.FocusCamera(objectId, wait);
}

void XScreenUndoPartners::FocusCountry(XUndoScreen& screen, int32_t countryId, bool wait) {
    screen.FocusCountry(countryId, wait);
}

void XScreenUndoPartners::WaitForCamera(XUndoScreen& /*screen*/) {
    XBattlefieldView* view = GetBattlefieldView();
    if (view && view->IsCameraFlying()) (new XInvisibleCameraDialog())->DoModal(true);
}

void XScreenUndoPartners::Delay(XUndoScreen& /*screen*/, uint32_t ms) {
    (new XInvisibleDelayDialog(ms))->DoModal(true);
}

bool XScreenUndoPartners::IsObjectInView(int32_t uid) {
    return gViewport && gViewport->IsObjectInView(uid);
}

int32_t XScreenUndoPartners::ModelOwnerUid(int32_t uid) {
    enTransform* model = UndoModelOf(uid);
    enTransform* owner = model ? model->getTransformOwner() : nullptr;
    return owner ? owner->getUID() : 0;
}

bool XScreenUndoPartners::ModelHex(int32_t uid, XPOS* hex) {
    enTransform* model = UndoModelOf(uid);
    enMap* map = gViewport ? gViewport->Terrain() : nullptr;
    if (!model || !map) return false;
    enHexCoord at;
    map->worldToHex(&at, model->getWorldPosition());
    *hex = XPOS(at.col, at.row);
    return true;
}

void XScreenUndoPartners::CollectBusyUnitModels(std::vector<int32_t>& ids) {
    if (gViewport) gViewport->CollectBusyUnitModels(ids);
}

void XScreenUndoPartners::RemoveDynamicGeometry() {
    if (gViewport) gViewport->RemoveDynamicGeometry();
}

bool XScreenUndoPartners::IsFlagExempt(XUndoScreen& /*screen*/, int32_t /*countryId*/) {
    return false;
}
