/*
 * Moves a plane to another base and understands two layouts of the same five fields. From
 * kTransferVersion on, the plane is named by its unit id and its base is looked up in the game.
 * Older bodies give a source base, a cargo slot and a side, and the unit id is learnt only while
 * Apply runs. CanBeMade and Apply both branch on the version, so a change to one layout must be
 * made in both.
 */
#include "model/commands/units/transfer_cmd.h"

#include <memory>

#include "core/base/user_data/log.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/links/game_view.h"
#include "model/links/view_event.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "model/units/unit_store.h"

namespace {
constexpr int32_t kTransferCapitalObjectType = 99;
}

int XTransferCmd::Read(XStream& body) {
    const int result = XIntFieldsCmd::Read(body);
    // An old body holds a slot here, not an id, so the plane stays unknown until Apply.
    planeId_ = version_ >= kTransferVersion ? fields_[2] : 0;
    return result;
}

// The constructor leaves the source field at 0 in the new layout, so the base has to come from the
// plane itself.
int32_t XTransferCmd::GetSourceBaseId() const {
    if (version_ < kTransferVersion) return fields_[0];
    const XGameData* game = GetOwner();
    const XUnit* plane = game ? game->GetUnit(PlaneId()) : nullptr;
    return plane ? plane->baseId : 0;
}

int XTransferCmd::CanBeMade() const {
    const XGameData* game = GetOwner();
    if (!game) return 0;
    // The destination is read from frames: it must name a capital or a unit that exists, or the
    // base object made for it would carry an arbitrary id.
    const int32_t destination = Destination();
    if (!game->IsCountryUid(destination) && !game->GetUnit(destination)) return 0;
    if (version_ < kTransferVersion) {
        // God mode skips the transfer rules, yet the source base must still exist.
        if (game->GetGodMode() && game->GetUnit(SourceBase())) return 1;
        return game->CanTransferByStrip(SourceBase(), destination, PlaneField(), Side()) ? 1 : 0;
    }
    const XUnit* plane = game->GetUnit(PlaneField());
    // A plane cannot be its own base.
    if (!plane || plane->id == destination) return 0;
    if (game->GetGodMode()) return 1;
    return game->CanTransferTo(plane, destination) ? 1 : 0;
}

int XTransferCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!CanBeMade()) {
        LogErrorOnScreen("Cannot execute Transfer command.");
        if (game) {
            game->LogUnit(SourceBase());
            game->LogUnit(Destination());
        }
        LogDebug("nPlane: %d, nDestinPlane: %d", PlaneField(), DestinationStrip());
        return 0;
    }
    const int32_t destination = Destination();
    // Capitals exist as unit objects only once a plane is based there.
    if (!game->GetUnit(destination)) {
        // CanBeMade has passed, so a destination without a unit must be a capital. Its object is
        // made first because the base change below needs it.
        auto object = std::make_unique<XUnit>(*GetUnitDesc(kTransferCapitalObjectType), destination, game);
        const XPOS at = game->GetObjectPos(destination);
        object->SetPosition(at.x, at.y);
        game->GetUnitStore().Add(std::move(object));
    }
    if (version_ < kTransferVersion) {
        // A taken strip is swapped for a free one, and the field is updated with it; with none
        // free the stored strip stays.
        if (game->FindCargoBySlot(destination, DestinationStrip()) != 0) {
            const int32_t free = game->FindFreeStrip(destination);
            if (free != -1) fields_[3] = free;
        }
        if (DestinationStrip() != -1) {
            const int32_t moved =
                game->ChangeBaseByStrip(SourceBase(), PlaneField(), destination, DestinationStrip(), show);
            // From here PlaneId can name the plane of an old command, which the event below and
            // the script line need.
            planeId_ = moved > 0 ? moved : 0;
        }
    } else {
        game->ChangeBase(destination, *game->GetUnit(PlaneField()));
    }
    XGameView* view = GetGameView();
    if (show && view) view->ShowEvent(XViewEvent(1, PlaneId(), destination, 0, 0, 0, 0, 0, 1.0f));
    return 1;
}

int XTransferCmd::ToScript(XStream& out) const {
    // Shares its script word with XReloadCmd, which writes three arguments instead of two.
    return WriteScriptLine(out, "ReloadUnit(%d, %d)\r\n", PlaneId(), Destination());
}
