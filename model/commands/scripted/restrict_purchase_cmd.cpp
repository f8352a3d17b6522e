/*
 * Passes a script's permission or ban on buying a unit type in a country to the game data. Apply
 * checks the ranges first, then turns a relative side into a real one and stores it in the
 * command.
 */
#include "model/commands/scripted/restrict_purchase_cmd.h"

#include "core/base/log.h"
#include "model/country.h"
#include "model/game_data.h"
#include "model/player.h"
#include "model/serial_io.h"
#include "model/unit_desc.h"

int XCmdRestrictPurchase::Read(XStream& body) {
    // The chain stops at the first failed read, leaving the later fields as they were. The order
    // must match WriteBody.
    serial::ReadI32(body, side_) && serial::ReadI32(body, countryId_) && serial::ReadI32(body, unitType_) &&
        serial::ReadU8(body, allowed_);
    return 1;
}

bool XCmdRestrictPurchase::WriteBody(XStream& body) const {
    return serial::WriteI32(body, side_) && serial::WriteI32(body, countryId_) &&
           serial::WriteI32(body, unitType_) && serial::WriteU8(body, allowed_);
}

int XCmdRestrictPurchase::CanBeMade() const {
    return IsValidUnitType(unitType_) && countryId_ >= 0 && countryId_ <= kMaxCountryId;
}

int XCmdRestrictPurchase::Apply(bool) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    if (!CanBeMade()) {
        LogErrorOnScreen("XCmdRestrictPurchase::Apply: unit type %d or country %d out of range", unitType_,
                         countryId_);
        return 0;
    }
    const bool localIsComputer = game->GetLocalPlayer().IsComputer();
    // The human's side is the opponent's when the local player is the computer, otherwise the
    // local one; -1 picks the reverse. Other values pass unchanged.
    if (side_ == 0)
        side_ = localIsComputer ? game->GetOpponentSide() : game->GetLocalSide();
    else if (side_ == -1)
        side_ = localIsComputer ? game->GetLocalSide() : game->GetOpponentSide();
    LogNotice("CMDRestrict Purchase!");
    game->SetPurchaseRestriction(side_, allowed_, unitType_, countryId_);
    return 1;
}
