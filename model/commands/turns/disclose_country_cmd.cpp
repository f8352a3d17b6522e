/*
 * Makes a country's secret alliance public. Apply marks the country, settles who owns its capital,
 * pays a bonus if the side's player has the flag, shows the marker and flash, and finally raises
 * the script event and records who controls the country.
 */
#include "model/commands/turns/disclose_country_cmd.h"

#include "core/base/log.h"
#include "model/commands/command_screen.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/game_view.h"
#include "model/player.h"
#include "model/view_event.h"

namespace {
constexpr int32_t kDisclosureBonusFlag = 0x40;
constexpr int32_t kDisclosureSoundGroup = 592;
}  // namespace

int XDiscloseCountryCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!game || CountryId() == 0) return 0;
    XCountry* c = game->GetCountry(CountryId());
    if (!c) {
        LogErrorOnScreen("Can't disclose country %d", CountryId());
        return 0;
    }
    c->disclosed = 1;
    // Only a capital without an owner goes to the country's alliance side; one already held keeps
    // its owner.
    if (c->capitalOwnerSide == 0) c->capitalOwnerSide = c->allianceSide;
    // The side is checked first because the player lookup takes a side, and only 1 and 2 are let
    // through.
    if ((Side() == 1 || Side() == 2) && (game->GetPlayerBySide(Side()).flags & kDisclosureBonusFlag))
        c->disclosureMoney += 2;
    LogDebug("Disclose %s", c->GetAsciiName().c_str());
    XGameView* view = GetGameView();
    if (show && view) {
        // The country's marker model, then its disclosure flash.
        const int32_t marker = c->GetUid() + 1;
        // The marker is created once, numbered one above the country's uid; the flash that follows
        // is aimed at it.
        if (!view->HasWorldObject(marker)) {
            view->ShowEvent(
                XViewEvent(3, marker, c->GetUid(), 0, 0, c->allianceSide == 1 ? 841 : 842, 0, 0, 1.0f));
        }
        view->ShowEvent(XViewEvent(kViewEventFire, marker, 0));
        // The sound is only for a human local player during the disclosure phase itself.
        if (!game->GetLocalPlayer().IsComputer() && game->GetPhase() == kPhaseDisclose)
            view->PickSoundVariant(kDisclosureSoundGroup);
    }
    PostScriptEventFor(game, kScriptEventCountryDisclosed, CountryId(), 1, show, 0);
    c->recordedControl = c->GetCountryControl(game->GetGrid());
    return 1;
}

int XDiscloseCountryCmd::ToScript(XStream& out) const {
    const XCountry* c = GetOwner() ? GetOwner()->GetCountry(CountryId()) : nullptr;
    // A country that can't be found is written with the FL alliance, as is any side other than 2.
    const char* alliance = c && c->allianceSide == 2 ? "ALLIANCE_FNU_SECRET_ALLY" : "ALLIANCE_FL_SECRET_ALLY";
    return WriteScriptLine(out, "Country(%d, %s)\r\nDisclose(%d)\r\n", CountryId(), alliance, CountryId());
}
