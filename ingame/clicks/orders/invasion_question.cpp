// The question before a unit enters a country whose entry would be an invasion: who would side
// with whom, what the country brings in and what disclosing it would cost.
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/clicks/click_commands.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/pointer/context_hints.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "ui/win.h"

// Builds the two texts of the invasion question and returns the answer to tip 37, or 0 when there
// is no game, no country, no parent window or the screen is in watch mode. The first text lists
// the collected secret allies only if the opponent has none counted in this size class and the
// invasion rule holds. The second starts with the revenue and gains at most one sentence on
// disclosure. Unload lands the unit only on an answer of 15, so 0 refuses the landing.
int32_t XMapOrders::ConfirmInvasion(XCountry* country) {
    XGameData* g = screen_.stage.Game();
    if (!g || !country) return 0;
    const int32_t local = g->GetLocalSide();
    int32_t opponentsAllies = 0, others = 0, open = 0;
    g->GetCountries().CountSecretAllies(g->GetOpponentSide(), country->sizeClass, opponentsAllies, others, open);
    std::wstring first;
    if (opponentsAllies == 0 && g->CheckInvasionRule(country, local)) {
        XCountryPtrList allies;
        g->CollectSecretAllies(allies);
        std::wstring names;
        JoinCountryNames(allies, names);
        first = FormatText(GetText(allies.size() == 1 ? "tip_008a" : "tip_008b"), country->GetName(), names);
    } else {
        first = FormatText(GetText("tip_008"), country->GetName());
    }
    std::wstring second = FormatText(GetText("tip_030"), country->revenueDose);
    // The cases are tried in this order and exclude one another; a disclosed enemy that already
    // has a conqueror falls through to the disclosure rule.
    if (country->IsDisclosedEnemyOf(local) && !country->HasConqueror()) {
        second += FormatText(GetText("tip_031"), country->contribution, country->guerillaMoney);
    } else if (g->CheckDisclosureRule(country)) {
        second += FormatText(GetText("tip_032a"), country->disclosureMoney);
    } else {
        bool opponentAllyOfClass = false;
        // An id without a country is skipped. The country itself takes part in the scan, since its
        // size class matches its own.
        for (int32_t id = 1; id <= kMaxCountryId; ++id) {
            const XCountry* other = g->GetCountry(id);
            if (other && other->sizeClass == country->sizeClass && other->IsSecretAllyOf(g->GetOpponentSide()))
                opponentAllyOfClass = true;
        }
        if (opponentAllyOfClass) second += FormatText(GetText("tip_032"), country->disclosureMoney);
    }
    second += L"[/chapter]";
    if (!screen_.stage.Window().parent || screen_.stage.InWatchMode()) return 0;
    return screen_.commands.ShowTip(37, first, second);
}
