// Capital models and their flags.
#include "ingame/board/unit_views.h"
#include "ingame/board/board_room.h"

#include <algorithm>

#include "ingame/board/board_screen.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/units/unit_desc.h"

namespace {

// The terrain a capital prefers to face.
constexpr int32_t kCapitalFacingTerrain = 4;
// Capital types from 1 to this one are looked up in the unit table for their hit points; the
// effect models such as 148 or 417 lie above it and keep the default maximum.
constexpr int32_t kLastUnitTypeOfCapital = 99;

// The record may hold the placeholder that stands for the size class's model.
int32_t CapitalModelOf(const XCountry& country) {
    // Any value but the placeholder is returned as it stands, 0 included; RefreshCapital handles 0
    // itself.
    if (country.capitalModel != kCapitalModelBySize) return country.capitalModel;
    switch (country.sizeClass) {
        case kSizeSmall:
            return kModelDefaultCapital;
        case kSizeMedium:
            return kModelMediumCapital;
        default:
            return kModelLargeCapital;
    }
}

// These are the same three models CapitalModelOf can choose by size. A capital shown as some other
// model, such as a unit type, gets no flag from RefreshCapital.
bool CarriesFlag(int32_t model) {
    return model == kModelDefaultCapital || model == kModelMediumCapital || model == kModelLargeCapital;
}

int32_t FlagModelOf(const XCountry& country) {
    return country.IsAllyOf(1) ? kModelFlagSide1 : kModelFlagOther;
}

// Serves the capital and its flag alike: both stand on the capital's hex with the same facing and
// differ in uid and model. The closing 1.0f sits where a unit's set-up event has its share of hit
// points left, so a capital is always set up as whole.
XViewEvent CapitalSetupEvent(int32_t uid, const XCountry& country, int32_t model, XPOS facing, int32_t maximum) {
    XViewEvent e(kViewEventSetup, uid, 0, country.capital.x, country.capital.y, model, facing.x, facing.y, 1.0f);
    e.values[0] = maximum;
    return e;
}

}  // namespace

// Directions are tried in ascending order and the first match wins, so the same map always gives
// the same facing.
XPOS GetCapitalFacingHex(const XHexGrid& grid, int32_t column, int32_t row) {
    const XPOS at{column, row};
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const XPOS n = HexNeighbour(at, direction);
        // The position is checked before the terrain is read, because a capital at the map's edge
        // has neighbours outside the grid.
        if (grid.IsValidPos(n) && grid.GetTerrainAt(n) == kCapitalFacingTerrain) return n;
    }
    // This neighbour is not checked against the grid and may lie outside it, so use the result as
    // a direction to face, not as a hex to read from.
    return HexNeighbour(at, 0);
}

XViewEvent CapitalFlagSetupEvent(const XHexGrid& grid, const XCountry& country) {
    const XPOS facing = GetCapitalFacingHex(grid, country.capital.x, country.capital.y);
    // The flag's object id is the country's uid plus one, a rule shared with RefreshCapital and
    // SetCapitalFlag. The default maximum matches what RefreshCapital passes for its flags:
    // flag-bearing models are numbered above 99, so no unit's hit points replace the 1000 there.
    return CapitalSetupEvent(country.GetUid() + 1, country, FlagModelOf(country), facing, kCapitalDefaultMaximum);
}

void XBoardRoom::ClearAllUnitModels() {
    XGameData* const game = screen_.Game();
    if (!game) return;
    // RemoveUnitModel is called directly because RemoveUnitView returns early for country uids,
    // which is what these are.
    game->GetCountries().ForEachCountry([this](XCountry& c) { RemoveUnitModel(c.GetUid()); });
}

void XBoardRoom::RefreshCapital(int32_t countryUid, bool withMoney) {
    XGameData* const game = screen_.Game();
    if (!game) return;
    XCountry* country = game->GetCountries().FindByUid(countryUid);
    XBattlefieldView* view = GetBattlefieldView();
    if (!country || !view) return;
    // The built-in country table serves larger maps too: a country whose capital lies beyond
    // this map has no place on it.
    if (!game->GetGrid().IsValidPos(country->capital)) return;
    const XPOS facing = GetCapitalFacingHex(game->GetGrid(), country->capital.x, country->capital.y);

    const int32_t capitalType = CapitalModelOf(*country);
    // A record without a model (0) is shown as the default capital. The type itself is kept apart,
    // since the tests below still need to know that it was 0.
    const int32_t model = capitalType != 0 ? capitalType : kModelDefaultCapital;
    int32_t maximum = kCapitalDefaultMaximum;
    if (capitalType > 0 && capitalType <= kLastUnitTypeOfCapital) {
        // The maximum is taken only if the description found really is of this type; otherwise the
        // 1000 stays.
        if (const UNIT* desc = GetUnitDesc(capitalType); desc && desc->type == capitalType) maximum = desc->HP;
    }
    view->PlayEvent(CapitalSetupEvent(countryUid, *country, model, facing, maximum));

    // Leaving here skips the money marker as well as the flag, even when withMoney is set.
    if (screen_.BothSidesMode()) return;
    if (capitalType == 0) view->ClearObjectFlags(countryUid);
    // A flag needs a model that can carry one and a country that is enabled, not neutral and not
    // conquered. When this fails, a flag already in place is not removed here.
    if (CarriesFlag(model) && !country->HasConqueror() && !country->IsNeutral() && country->disabled == 0) {
        const XViewEvent flag = CapitalSetupEvent(countryUid + 1, *country, FlagModelOf(*country), facing, maximum);
        if (country->IsDisclosed()) {
            view->PlayEvent(flag);
            // The raising is addressed to the flag's uid, so the flag must have been set up by the
            // event before.
            view->PlayEvent(XViewEvent(kViewEventFlagRaise, countryUid + 1, 0));
        } else {
            const bool replay = (game->GetModeFlags() & kModeReplay) != 0;
            // An undisclosed country's flag is placed without the raising animation, and only for
            // the local player's ally outside a replay or where the disclosure rule allows it.
            // Loosening this would show a secret alliance on the board.
            if ((game->IsLocalAlly(country) && !replay) || game->CheckDisclosureRule(country)) view->PlayEvent(flag);
        }
    }
    if (withMoney) {
        const int32_t phase = game->GetPhase();
        if (phase == kPhaseGuerilla || phase == kPhaseDisclose || phase == kPhaseDeployment) ShowCountryMoney(country);
    }
}

void XBoardRoom::RefreshAllCapitals() {
    XGameData* const game = screen_.Game();
    if (!game) return;
    game->GetCountries().ForEachCountry([this](XCountry& c) { RefreshCapital(c.GetUid(), false); });
}

void XBoardRoom::RebuildCapitalViews() {
    XGameData* const game = screen_.Game();
    if (!game) return;
    game->GetCountries().ForEachCountry([this, game](XCountry& country) {
        // The capital comes first, then the units in it. Everything is played at once and nothing
        // passes through the queue, so no flush is needed afterwards.
        RefreshCapital(country.GetUid(), false);
        XUnit* capital = game->GetUnit(country.GetUid());
        // The count is capped at the number of cargo slots, so the loop cannot read past them
        // however many units the game counts there.
        const int32_t held = std::min(game->CountUnitsInCapital(country.id), static_cast<int32_t>(kCargoSlots));
        for (int slot = 0; capital && slot < held; ++slot) RefreshUnitView(game->GetUnit(capital->GetCargo(slot)), true);
    });
}

// Brings the flag object in line with newFlags. The new flags are returned on every path, even
// without a view or game, so the result does not tell whether anything was drawn.
int32_t XBoardRoom::SetCapitalFlag(int32_t countryUid, int32_t oldFlags, int32_t newFlags) {
    XGameData* const game = screen_.Game();
    XBattlefieldView* view = GetBattlefieldView();
    if (!view || !game) return newFlags;
    const int32_t flagUid = countryUid + 1;
    const bool present = view->HasWorldObject(flagUid);
    // Equal flags are not enough to stop: the scene must agree too. With 0 before and after but a
    // flag object still present, the code goes on and removes it.
    if (oldFlags == newFlags && present == (newFlags != 0)) return newFlags;
    if (newFlags == 0) {
        view->PlayEvent(XViewEvent(kViewEventUnitRemoved, flagUid, 0));
        return newFlags;
    }
    // The flag object is rebuilt when it appears, changes its look or went missing; otherwise the
    // one in place only plays its animation (removing it first would leave the capital bare).
    if (oldFlags == 0 || ((oldFlags ^ newFlags) & 0x30) != 0 || !present) {
        // Bits 0x30 decide the look. From 0x12 to 0x22 the difference is 0x30 and the flag is
        // rebuilt; from 0x12 to 0x14 it is 0x06, so a flag in place stays and only the animation
        // below is played.
        view->PlayEvent(XViewEvent(kViewEventUnitRemoved, flagUid, 0));
        if (const XCountry* country = game->GetCountries().FindByUid(countryUid))
            view->PlayEvent(CapitalFlagSetupEvent(game->GetGrid(), *country));
    }
    // Bit 4 wins over bit 2 when both are set; with neither, no animation is played. This comes
    // after the rebuilding so that the event finds the new flag.
    if (newFlags & 4) view->PlayEvent(XViewEvent(kViewEventFlagRaise, flagUid, 0));
    else if (newFlags & 2) view->PlayEvent(XViewEvent(kViewEventFlagOther, flagUid, 0));
    return newFlags;
}
