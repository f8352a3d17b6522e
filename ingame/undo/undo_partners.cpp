// The screen's partners of the undo: what the screen and the running 3D view answer by themselves.
#include "ingame/undo/undo_partners.h"

#include "ingame/clicks/click_panels.h"
#include "ingame/undo/undo_panels.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/room/invisible_camera_dialog.h"
#include "ingame/view/x3d_viewport.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "model/game_data.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"
#include "scene/world/world.h"

namespace {

// Carries out the undo's requests in two ways. Requests about panels, selection, phase and camera
// focus pass straight through to the XUndoPanels handed in with the call, so the class keeps no
// state. Questions about models go to gViewport, which may be null; each then gives a neutral
// answer such as null, 0 or false instead of failing. The waits open modal dialogs that run
// frames, so a caller must fetch the game again after them.
enTransform* UndoModelOf(int32_t uid) {
    enWorld* world = gViewport ? gViewport->World() : nullptr;
    return world ? world->getTransformByUID(uid) : nullptr;
}

}  // namespace

void XScreenUndoPartners::ClearSelection(XUndoPanels& panels) {
    panels.ClearSelection();
}

void XScreenUndoPartners::SelectCountry(XUndoPanels& panels, int32_t countryId, int32_t flag) {
    panels.SelectCountry(countryId, flag);
}

void XScreenUndoPartners::ShowCountryPanel(XUndoPanels& panels, int32_t countryId, bool force) {
    panels.ShowCountryPanel(countryId, force);
}

// The game's own chooser, as a click on a set-up hex shows it.
void XScreenUndoPartners::ShowChooserTab(XUndoPanels& /*panels*/, int32_t group) {
    GetClickPanels().ShowChooserTab(group);
}

int32_t XScreenUndoPartners::GetChooserUnitType(XUndoPanels& panels) {
    return panels.ChooserUnitType();
}

void XScreenUndoPartners::RefreshChooserItemStates(XUndoPanels& panels, int32_t phase, int32_t countryId) {
    panels.SetChooserCountry(phase, countryId);
}

void XScreenUndoPartners::HighlightSetupHexes(XUndoPanels& panels, int32_t countryId, int32_t unitType, bool show) {
    panels.HighlightSetupHexes(countryId, unitType, show);
}

void XScreenUndoPartners::DismissPassengersPanel(XUndoPanels& panels) {
    panels.DismissPassengersPanel();
}

void XScreenUndoPartners::SetPhase(XUndoPanels& panels, int32_t phase) {
    panels.SetPhase(phase);
}

void XScreenUndoPartners::FocusCamera(XUndoPanels& panels, int32_t objectId, bool wait) {
    panels.FocusCamera(objectId, wait);
}

void XScreenUndoPartners::FocusCountry(XUndoPanels& panels, int32_t countryId, bool wait) {
    panels.FocusCountry(countryId, wait);
}

void XScreenUndoPartners::WaitForCamera(XUndoPanels& /*panels*/) {
    XBattlefieldView* view = GetBattlefieldView();
    // The dialog opens only while a flight is under way, so with no view or a resting camera the
    // call returns at once and no frames run.
    if (view && view->IsCameraFlying()) (new XInvisibleCameraDialog())->DoModal(true);
}

// Blocks the caller but not the screen, which is why UndoUnit asks for the game again after this
// call.
void XScreenUndoPartners::Delay(XUndoPanels& /*panels*/, uint32_t ms) {
    (new XInvisibleDelayDialog(ms))->DoModal(true);
}

bool XScreenUndoPartners::IsObjectInView(int32_t uid) {
    return gViewport && gViewport->IsObjectInView(uid);
}

// A UID of 0 covers both a missing model and a model without an owner, so a caller cannot tell the
// two apart by the result.
int32_t XScreenUndoPartners::ModelOwnerUid(int32_t uid) {
    enTransform* model = UndoModelOf(uid);
    enTransform* owner = model ? model->getTransformOwner() : nullptr;
    return owner ? owner->getUID() : 0;
}

// The hex is written only on success; on false it keeps what the caller had in it.
bool XScreenUndoPartners::ModelHex(int32_t uid, XPOS* hex) {
    enTransform* model = UndoModelOf(uid);
    enMap* map = gViewport ? gViewport->Terrain() : nullptr;
    if (!model || !map) return false;
    enHexCoord at;
    map->worldToHex(&at, model->getWorldPosition());
    *hex = XPOS(at.col, at.row);
    return true;
}

// Without a viewport the list is left as it came in, so a caller should pass one whose contents it
// knows.
void XScreenUndoPartners::CollectBusyUnitModels(std::vector<int32_t>& ids) {
    if (gViewport) gViewport->CollectBusyUnitModels(ids);
}

void XScreenUndoPartners::RemoveDynamicGeometry() {
    if (gViewport) gViewport->RemoveDynamicGeometry();
}

bool XScreenUndoPartners::IsFlagExempt(XUndoPanels& /*panels*/, int32_t /*countryId*/) {
    return false;
}
