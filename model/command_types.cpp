/*
 * Turns a command's numeric type id into a new command object. An id with a case gets its concrete
 * class, an id that is only listed in cmdtype::kAll gets an XOpaqueCmd, and any other id gives
 * null. A new command class therefore needs its own case here, or its id will at best come out as
 * an opaque command.
 */
#include "model/command_types.h"

#include "model/commands/add_hex_to_country_cmd.h"
#include "model/commands/alliance_cmd.h"
#include "model/commands/capital_cmd.h"
#include "model/commands/change_cap_color_cmd.h"
#include "model/commands/disclose_country_cmd.h"
#include "model/commands/end_phase_cmd.h"
#include "model/commands/end_turn_cmd.h"
#include "model/commands/fire_cmd.h"
#include "model/commands/message_cmd.h"
#include "model/commands/money_cmd.h"
#include "model/commands/move_cmd.h"
#include "model/commands/opaque_cmd.h"
#include "model/commands/power_cmd.h"
#include "model/commands/region_cmds.h"
#include "model/commands/restrict_purchase_cmd.h"
#include "model/commands/set_unit_name_cmd.h"
#include "model/commands/setup_cmd.h"
#include "model/commands/strip_countries_cmd.h"
#include "model/commands/super_weapon_cmd.h"
#include "model/commands/surrender_cmd.h"
#include "model/commands/transport_cmds.h"
#include "model/commands/undo_cmd.h"

// The caller owns the result and must test it for null before use, since the id may be unknown.
XBasicCmdPtr CreateCommand(int32_t typeId) {
    switch (typeId) {
        case cmdtype::kEndPhase:
            // The concrete pointer converts to XBasicCmdPtr; deleting through that base type
            // relies on XBasicCmd's virtual destructor.
            return std::make_unique<XEndPhaseCmd>();
        case cmdtype::kEndTurn:
            return std::make_unique<XEndTurnCmd>();
        case cmdtype::kSurrender:
            return std::make_unique<XSurrenderCmd>();
        case cmdtype::kMoney:
            return std::make_unique<XMoneyCmd>();
        case cmdtype::kAlliance:
            return std::make_unique<XAllianceCmd>();
        case cmdtype::kStripCountries:
            return std::make_unique<XCmdStripCountries>();
        case cmdtype::kDiscloseCountry:
            return std::make_unique<XDiscloseCountryCmd>();
        case cmdtype::kPower:
            return std::make_unique<XPowerCmd>();
        case cmdtype::kMove:
            return std::make_unique<XMoveCmd>();
        // Move and fire have variants with ids and classes of their own; each id must keep
        // returning its own class.
        case cmdtype::kDumbMove:
            return std::make_unique<XDumbMoveCmd>();
        case cmdtype::kFire:
            return std::make_unique<XFireCmd>();
        case cmdtype::kFire2:
            return std::make_unique<XFire2Cmd>();
        case cmdtype::kDumbFire:
            return std::make_unique<XDumbFireCmd>();
        case cmdtype::kSetup:
            return std::make_unique<XSetupCmd>();
        case cmdtype::kLoad:
            return std::make_unique<XLoadCmd>();
        case cmdtype::kUnload:
            return std::make_unique<XUnloadCmd>();
        case cmdtype::kReload:
            return std::make_unique<XReloadCmd>();
        case cmdtype::kSuperWeapon:
            return std::make_unique<XSuperWeaponCmd>();
        case cmdtype::kChangeCapColor:
            return std::make_unique<XChangeCapColorCmd>();
        case cmdtype::kAddHexToCountry:
            return std::make_unique<XCmdAddHexToCountry>();
        case cmdtype::kCapital:
            return std::make_unique<XCmdCapital>();
        case cmdtype::kRestrictPurchase:
            return std::make_unique<XCmdRestrictPurchase>();
        case cmdtype::kSetUnitName:
            return std::make_unique<XCmdSetUnitName>();
        case cmdtype::kUndo:
            return std::make_unique<XCmdUndo>();
        case cmdtype::kMessage:
            return std::make_unique<XMessageCmd>();
        // Two ids share this class, so the object alone does not tell which of them was asked for.
        case cmdtype::kMessage2:
        case cmdtype::kMessage2Old:
            return std::make_unique<XMessageCmd2>();
        case cmdtype::kAddRegion:
            return std::make_unique<XAddRegionCmd>();
        case cmdtype::kDeleteRegion:
            return std::make_unique<XDeleteRegionCmd>();
        // No concrete class matches; the list of known ids below decides between an opaque command
        // and null.
        default:
            break;
    }
    // A linear search is enough to tell a known id from a foreign one, because ids with a case
    // above have already returned.
    for (int32_t id : cmdtype::kAll) {
        if (id != typeId) continue;
        // Both message ids read as the one class, which writes itself back as 162.
        const int32_t kept = typeId == cmdtype::kMessage2Old ? cmdtype::kMessage2 : typeId;
        // These two ids carry version 4, the others kCommandVersion, which is 6.
        const int32_t version =
            (typeId == cmdtype::kBomb || typeId == cmdtype::kTransfer) ? 4 : kCommandVersion;
        // One class stands for many ids here, so id and version are passed in, unlike the concrete
        // classes above, which are built without arguments.
        return std::make_unique<XOpaqueCmd>(kept, version);
    }
    // The id is neither handled above nor listed, so no object is made for it.
    return nullptr;
}
