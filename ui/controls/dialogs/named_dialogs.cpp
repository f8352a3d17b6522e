/*
 * Reads and writes the settings that show or hide named confirmations, using a table that ties the
 * names into groups.
 */
#include "ui/controls/dialogs/named_dialogs.h"

#include <cstring>

#include "core/base/user_data/settings.h"

// A name must fit in 31 characters plus its ending zero, and must equal the settings key exactly.
const XNamedDialog gNamedDialogTable[kNamedDialogCount] = {
    {"SpentNotAllMoneyGuerilla", 1},
    {"SpentNothingRecruit", 1},
    {"ShowUnfiredUnits", 2},
    {"ShowUnmovedUnits", 3},
    {"PhaseCombat", 4},
    {"PhaseDisclose", 4},
    {"SureDisclose", 5},
    {"SureInvade", 5},
    {"YouGotIndemnity", 6},
    {"YouCapturedCapital", 6},
    {"YouCapturedCountry", 6},
    {"YouMustSetGuerilla", 6},
    {"YouLooseControl", 7},
    {"LastRevenue", 8},
    {"ShowRevenueCountries", 4},
    {"ShowSecretAllies", 4},
    {"ExplainWrongDsclClicks", 4},
    {"EnemyDisclose", 11},
    {"EnemyCapturedCapital", 11},
    {"EnemyGotIndemnity", 11},
    {"EnemyInvasion", 11},
    {"FireRedirection", 12},
    {"ShowTextTips", 13},
    {"PurchasePlane", 14},
};

// The name is not checked against the table: an unknown one without a setting counts as enabled.
int32_t IsDialogEnabled(const char* name) {
    if (!name) return 0;
    return GetSettingInt(kDialogsSection, name, 1);
}

void SwitchDialogGroup(const char* name, bool on) {
    if (!name) return;
    // No row uses group 0, so an unknown name matches nothing in the second loop.
    int32_t group = 0;
    for (const XNamedDialog& row : gNamedDialogTable) {
        if (std::strcmp(row.name, name) == 0) {
            group = row.group;
            break;
        }
    }
    // "SureInvade" finds group 5, so "SureDisclose" is written as well.
    for (const XNamedDialog& row : gNamedDialogTable)
        if (row.group == group) SetSettingInt(kDialogsSection, row.name, on ? 1 : 0);
}
