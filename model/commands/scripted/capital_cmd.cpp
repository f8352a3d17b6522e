/*
 * Changes a country's capital model, position and airport, where -1 leaves a part as it is, then
 * has the view rebuild the capital.
 */
#include "model/commands/scripted/capital_cmd.h"

#include "model/game_data.h"
#include "model/game_view.h"
#include "model/serial_io.h"

int XCmdCapital::Apply(bool show) {
    XCountry* c = GetOwner() ? GetOwner()->GetCountry(CountryId()) : nullptr;
    if (!c) return 0;
    const XPOS hex{fields_[1], fields_[2]};
    if (fields_[3] != -1) c->capitalModel = fields_[3];
    // Only positions a record could hold: far-off values would overflow distances later.
    if (!(hex.x == -1 && hex.y == -1) && serial::IsSanePos(hex)) c->capital = hex;
    // 1 opens the airport; a value other than 1 and -1 closes it.
    if (fields_[4] != -1) c->airportClosed = fields_[4] == 1 ? 0 : 1;
    XGameView* view = GetGameView();
    if (show && view) {
        view->RemoveUnitModel(c->GetUid());
        view->RefreshCapital(c->GetUid());
    }
    return 1;
}
