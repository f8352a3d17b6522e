/*
 * Lands a spaceship on a hex with a new tank aboard. Apply builds both units outside the game,
 * checks the tank's id, and only then hands them to the unit store and shows the landing. The id
 * given to the tank is kept in the command, so the destructor can take both units out again.
 */
#include "model/commands/scripted/reinforcement_cmd.h"

#include <cstring>
#include <memory>

#include "core/base/log.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/serial_io.h"
#include "model/unit.h"
#include "model/unit_desc.h"
#include "model/unit_store.h"
#include "model/view_event.h"

namespace {

constexpr int32_t kSpaceshipType = 98;
constexpr int32_t kReinforcementType = 1;
constexpr int32_t kSpaceshipHitPoints = 10;
constexpr float kLandingHeight = 400.0f;

// Both landing events share this form: target is 0 for the ship itself and the ship's id for the
// tank it carries.
XViewEvent LandingEvent(const XUnit& unit, int32_t target, XPOS hex) {
    XViewEvent e(3, unit.id, target, hex.x, hex.y, static_cast<int32_t>(unit.type.unit_res_id), 0, 0, 1.0f);
    // The height is a float, so its bytes are copied into the event's raw block.
    std::memcpy(e.block.data(), &kLandingHeight, sizeof kLandingHeight);
    e.values[0] = unit.type.HP;
    return e;
}

}  // namespace

XReinforcementCmd::~XReinforcementCmd() {
    XGameData* game = GetOwner();
    // A command that was refused, never applied or merely copied must not erase a ship that
    // another one landed.
    if (!created_ || !game) return;
    // The tank first: it rides in the ship.
    if (UnitId() != 0) game->GetUnitStore().Erase(UnitId());
    game->GetUnitStore().Erase(kSpaceshipUnitId);
}

int XReinforcementCmd::CanBeMade() const {
    const XGameData* game = GetOwner();
    if (!game || !serial::IsSanePos(Hex())) return 0;
    if (game->GetUnit(kSpaceshipUnitId)) return 0;
    // Id 0 passes because it asks for a fresh id; any other must be positive, free and not the
    // ship's.
    if (UnitId() != 0 && (UnitId() < 0 || UnitId() == kSpaceshipUnitId || game->GetUnit(UnitId()))) return 0;
    return 1;
}

int XReinforcementCmd::Apply(bool show) {
    if (!CanBeMade()) {
        LogErrorOnScreen("Reinforcement command cannot be executed.");
        return 0;
    }
    XGameData& game = *GetOwner();
    const XPOS hex = Hex();
    auto ship = std::make_unique<XUnit>(*GetUnitDesc(kSpaceshipType), kSpaceshipUnitId, &game);
    ship->hitPoints = kSpaceshipHitPoints;
    const UNIT& desc = *GetUnitDesc(kReinforcementType);
    auto unit =
        UnitId() != 0 ? std::make_unique<XUnit>(desc, UnitId(), &game) : std::make_unique<XUnit>(desc, &game);
    // A freshly drawn id is known only now, so it is checked here, while returning still discards
    // both units unadded.
    if (unit->id == kSpaceshipUnitId || game.GetUnit(unit->id)) {
        LogErrorOnScreen("Reinforcement command cannot be executed.");
        return 0;
    }
    fields_[2] = unit->id;
    ship->MoveTo(hex.x, hex.y);
    unit->Board(*ship);
    unit->movesLeft = desc.MP;
    // References are taken before the pointers are handed to the store, as the events below still
    // need both units.
    XUnit& shipRef = *ship;
    XUnit& unitRef = *unit;
    game.GetUnitStore().Add(std::move(ship));
    game.GetUnitStore().Add(std::move(unit));
    created_ = true;
    XGameView* view = GetGameView();
    if (show && view) {
        view->ShowEvent(LandingEvent(shipRef, 0, hex));
        view->ShowEvent(LandingEvent(unitRef, kSpaceshipUnitId, hex));
        view->ShowEvent(XViewEvent(1, kSpaceshipUnitId, XPosList{hex}));
    }
    LogNotice("Spaceship @(%d, %d)", hex.x, hex.y);
    return 1;
}

int XReinforcementCmd::ToScript(XStream& out) const {
    return WriteScriptLine(out, "SpaceShip(%d, %d)\r\n", fields_[0], fields_[1]);
}
