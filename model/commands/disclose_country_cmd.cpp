/*
 * Reveals a country's alliance, settles its capital's owner and its bonus money, then shows the
 * change and posts the scenario event.
 */
#include "model/commands/disclose_country_cmd.h"

#include "core/log.h"
#include "model/command_screen.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/player.h"
#include "model/view_event.h"

namespace {
constexpr int32_t kDisclosureBonusFlag = 0x40;
}

int XDiscloseCountryCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!game || CountryId() == 0) return 0;
    XCountry* c = game->GetCountry(CountryId());
    if (!c) {
        LogErrorOnScreen("Can't disclose country %d", CountryId());
        return 0;
    }
    c->disclosed = 1;
    // An owner that is already set stays; only 0 is replaced by the country's own side.
    if (c->capitalOwnerSide == 0) c->capitalOwnerSide = c->allianceSide;
    // The side test comes first, so a player is looked up only for side 1 or 2.
    if ((Side() == 1 || Side() == 2) && (game->GetPlayerBySide(Side()).flags & kDisclosureBonusFlag))
        c->disclosureMoney += 2;
    LogDebug("Disclose %s", c->GetAsciiName().c_str());
    XGameView* view = GetGameView();
    if (show && view) {
        // The country's marker model, then its disclosure flash.
        const int32_t marker = c->GetUid() + 1;
        view->ShowEvent(
            XViewEvent(3, marker, c->GetUid(), 0, 0, c->allianceSide == 1 ? 841 : 842, 0, 0, 1.0f));
        view->ShowEvent(XViewEvent(kViewEventFire, marker, 0));
    }
    // Posted with show false too; the flag just travels inside the event.
    PostScriptEventFor(game, kScriptEventCountryDisclosed, CountryId(), 1, show, 0);
    // Recorded last, after the capital's owner may have changed above.
    c->recordedControl = c->GetCountryControl(game->GetGrid());
    return 1;
}
