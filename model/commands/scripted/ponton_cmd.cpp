/*
 * Lays a pontoon over three hexes: the centre, the end and the one Mirrored() gives. Apply refuses
 * bad fields, sends the view its events, links the hexes and stores the unit. The command owns
 * that unit, and its destructor takes it off the map again.
 */
#include "model/commands/scripted/ponton_cmd.h"

#include <memory>

#include "core/base/log.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/grid/hex_grid.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"
#include "model/serial_io.h"
#include "model/unit.h"
#include "model/unit_desc.h"
#include "model/unit_roles.h"
#include "model/unit_store.h"
#include "model/grid/value_grid.h"
#include "model/view_event.h"

namespace {
constexpr int32_t kSeaMoveClass = 3;
// The display path is not limited by move points.
constexpr int32_t kDisplayBudget = 10000;
}  // namespace

XPontonCmd::~XPontonCmd() {
    // The unit's own destructor clears the three hexes it was linked on (they become sea again).
    if (created_ && GetOwner()) GetOwner()->GetUnitStore().Erase(UnitId());
}

int XPontonCmd::CanBeMade() const {
    const XGameData* game = GetOwner();
    // The id must be given, as 0 is not replaced by a fresh one. Since a taken id is refused,
    // applying the command again fails while its pontoon exists.
    if (!game || UnitId() <= 0 || game->GetUnit(UnitId())) return 0;
    return serial::IsSanePos(Start()) && serial::IsSanePos(Centre()) && serial::IsSanePos(End()) ? 1 : 0;
}

int XPontonCmd::Apply(bool show) {
    if (!CanBeMade()) {
        LogErrorOnScreen("Ponton command cannot be executed.");
        return 0;
    }
    XGameData& game = *GetOwner();
    auto pontoon = std::make_unique<XUnit>(*GetUnitDesc(kPontoonUnitType), UnitId(), &game);
    const XPOS start = Start();
    const XPOS centre = Centre();
    const XPOS end = End();
    XGameView* view = GetGameView();
    if (show && view) {
        XViewEvent place(3, pontoon->id, 0, start.x, start.y, static_cast<int32_t>(pontoon->type.unit_res_id),
                         start.x, start.y, 1.0f);
        place.values[0] = pontoon->hitPoints;
        view->ShowEvent(place);
        XByteGrid mask;
        game.BuildMoveMask(mask, 1);
        XPathStepList steps;
        XPosList points;
        // Both hexes are checked before the search. If one is off the grid or no path is found,
        // points stays empty and the move event goes out without any.
        if (game.GetGrid().IsValidPos(start) && game.GetGrid().IsValidPos(centre) &&
            game.GetGrid().FindPathSteps(steps, kSeaMoveClass, start, centre, kDisplayBudget, kImpassable,
                                         &mask) != kImpassable) {
            for (const XPathStep& s : steps) points.push_back(s.pos);
        }
        view->ShowEvent(XViewEvent(1, pontoon->id, points));
        view->ShowEvent(XViewEvent(17, pontoon->id, pontoon->id, end.x, end.y, pontoon->id, 0, 0, 1.0f));
    }
    pontoon->LinkAt(centre.x, centre.y);
    pontoon->LinkAt(end.x, end.y);
    const XPOS mirrored = Mirrored();
    pontoon->LinkAt(mirrored.x, mirrored.y);
    pontoon->SetPosition(centre.x, centre.y);
    // facing holds a hex, not an angle: the pontoon stands on the centre and points to the end.
    pontoon->facing = end;
    // The pointer is empty after this move, so all work on the unit has to come before it.
    game.GetUnitStore().Add(std::move(pontoon));
    // Set only now, so a refused command erases nothing when destroyed.
    created_ = true;
    LogDebug("PONTON: (%d, %d)", centre.x, centre.y);
    return 1;
}

int XPontonCmd::ToScript(XStream& out) const {
    // All seven fields, in the order they are serialized.
    return WriteScriptLine(out, "MovePonton(%d, %d, %d, %d, %d, %d, %d)\r\n", fields_[0], fields_[1],
                           fields_[2], fields_[3], fields_[4], fields_[5], fields_[6]);
}
