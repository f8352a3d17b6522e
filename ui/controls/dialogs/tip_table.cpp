/*
 * Holds the fixed data of the tips and of their stock buttons, and finds either by id. TipRowOf
 * builds each row, expanding sound ranges into lists closed by an end mark, so that readers can
 * walk a list without a count. The rows are not constant, because each also keeps which of its
 * sounds was played last. Both lookups scan from the top and take the first match.
 */
#include "ui/controls/dialogs/tip_table.h"

#include <initializer_list>

#include "core/base/user_data/log.h"

namespace {

using TipList = std::initializer_list<int32_t>;

// Copies at most ten values and fills the rest with the end mark, so at least one mark is always
// there to stop a loop over the list. Buttons {3, 2} become 3, 2 and nine times 27. Values past
// the tenth are dropped.
void FillTipList(int32_t (&out)[kTipListSize], TipList values, int32_t end) {
    int32_t n = 0;
    for (int32_t v : values) {
        if (n == kTipListSize - 1) break;
        out[n++] = v;
    }
    for (; n < kTipListSize; ++n) out[n] = end;
}

// Every number from first to last.
struct TipRange {
    // Both ends are included; last below first means an empty range, which is how the default {0,
    // -1} gives no sounds.
    int32_t first, last;
};

// The row starts zeroed, so lastOpen, lastAccept and lastOther begin at 0. Leaving out a range
// gives a list made up of end marks alone.
XTipRow TipRowOf(int32_t id, const char* text, const char* more, uint32_t placement, const char* setting,
                 int32_t enter, int32_t escape, TipList buttons, TipRange open = {0, -1},
                 TipRange accept = {0, -1}) {
    XTipRow row{};
    row.id = id;
    row.textKey = text;
    row.moreKey = more;
    row.placement = placement;
    row.settingKey = setting;
    row.enterAnswer = enter;
    row.escapeAnswer = escape;
    FillTipList(row.buttons, buttons, kTipButtonsEnd);
    int32_t n = 0;
    // kQuestion, 714 to 721, writes eight sounds and leaves three end marks; a range longer than
    // ten is cut at ten.
    for (int32_t s = open.first; s <= open.last && n < kTipListSize - 1; ++s) row.openSounds[n++] = s;
    for (; n < kTipListSize; ++n) row.openSounds[n] = kTipSoundsEnd;
    n = 0;
    for (int32_t s = accept.first; s <= accept.last && n < kTipListSize - 1; ++s) row.acceptSounds[n++] = s;
    for (; n < kTipListSize; ++n) row.acceptSounds[n] = kTipSoundsEnd;
    // No row has sounds for answers other than its Enter answer; the list still needs its end
    // marks, since Finish passes it on.
    FillTipList(row.otherSounds, {}, kTipSoundsEnd);
    return row;
}

constexpr uint32_t BL = kTipBottomLeft;
constexpr TipRange kQuestion{714, 721};
constexpr TipRange kAlarm{647, 655};
constexpr TipRange kMoved{656, 663};
constexpr TipRange One(int32_t s) {
    return {s, s};
}

}  // namespace

// Rows are found by id, not by position: 42 and 43 follow 6, and 51 and 52 do not exist. Tip 1
// must stay first, as FindTip falls back on element 0. kTipCount must equal the number of rows: a
// surplus row does not compile, and a missing one would leave a zeroed row with null keys. The
// rows come from function calls, so static initialisers in other files must not read the table.
std::array<XTipRow, kTipCount> gTipTable = {
    TipRowOf(1, "", "", 0, nullptr, 0, 0, {0}),
    TipRowOf(2, "", "", 0, "ShowSpentNothingGuerrilla", 0, 1, {0, 1}, kQuestion),
    TipRowOf(3, "", "", BL, "SureSpentNothingRevenue", 0, 1, {0, 1}, kQuestion),
    TipRowOf(4, "", "", 0, "SureSpentNothingRevenue", 0, 1, {0, 4, 1}, kQuestion),
    TipRowOf(5, "warning_005", "", BL, nullptr, 3, 2, {3, 2}, kAlarm),
    TipRowOf(6, "warning_005", "", BL, nullptr, 3, 2, {3, 2, 4}, kAlarm),
    TipRowOf(42, "warning_117", "", BL, "ForgottenUnit", 3, 1, {3, 1}),
    TipRowOf(43, "warning_117", "", BL, "ForgottenUnit", 3, 1, {3, 1, 4}),
    TipRowOf(7, "warning_014", "", 0, nullptr, 0, 0, {0}, One(746)),
    TipRowOf(8, "warning_114", "", 0, nullptr, 0, 0, {0}, One(746)),
    TipRowOf(9, "tip_042", "", 0, "SureCancelDisclose", 8, 9, {8, 9}, kQuestion),
    TipRowOf(10, "warning_012", "", BL, "SureUndoFire", 5, 6, {5, 6}, kQuestion, kMoved),
    TipRowOf(11, "warning_012a", "", BL, "SureUndoFire", 5, 6, {5, 6}, kQuestion, kMoved),
    TipRowOf(12, "warning_016", "", BL, "SureFireRedirection", 11, 1, {11, 1}, kQuestion, kMoved),
    TipRowOf(13, "", "", 0, "ShowLastRevenue", 0, 0, {0}),
    TipRowOf(14, "", "", 0, "ShowLastRevenue", 10, 0, {10, 0}),
    TipRowOf(15, "warning_051", "", 0, nullptr, 7, 0, {7, 0}),
    TipRowOf(16, "tip_036", "", 0, "AutofinishGuerilla", 3, 1, {3, 1}),
    TipRowOf(17, "tip_037", "", 0, "AutofinishDisclose", 3, 1, {3, 1}),
    TipRowOf(18, "tip_039", "", 0, "AutofinishRevenue", 3, 1, {3, 1}),
    TipRowOf(19, "tip_044", "", 0, "AutofinishCombat", 3, 1, {3, 1}),
    TipRowOf(20, "", "", 0, "ShowEnemyDisclose", 0, 0, {0}),
    TipRowOf(21, "tip_001", "tip_022", 0, "ShowPhaseDisclose", 13, 14, {13, 14}, One(758)),
    TipRowOf(22, "tip_002", "", 0, "ShowPhaseDisclose", 0, 0, {0}, One(758)),
    TipRowOf(23, "tip_007", "", 0, "SureDisclose", 17, 1, {17, 1}, kQuestion),
    TipRowOf(24, "tip_009", "tip_033", 0, "ShowPhaseCombat", 0, 0, {0}, One(754)),
    TipRowOf(25, "tip_010", "tip_034", 0, "ShowPhaseRevenue", 22, 0, {22, 0}, One(774)),
    TipRowOf(26, "", "tip_034", 0, "ShowPhaseRevenue", 10, 0, {10, 0}, One(774)),
    TipRowOf(27, "", "", 0, "ShowPhaseGuerrilla", 0, 0, {0}),
    TipRowOf(28, "", "", 0, "ShowEnemyInvade", 0, 0, {0}, One(693)),
    TipRowOf(29, "", "", 0, "ShowEnemyCapturedCapital", 0, 0, {0}),
    TipRowOf(30, "", "", 0, "ShowYouCapturedCapital", 0, 0, {0}, One(751)),
    TipRowOf(31, "", "", 0, "ShowEnemyGotIndemnity", 0, 0, {0}, One(737)),
    TipRowOf(32, "", "", 0, "ShowYouGotIndemnity", 0, 0, {0}, One(722)),
    TipRowOf(33, "", "", 0, "ShowYouCapturedCountry", 0, 0, {0}, One(730)),
    TipRowOf(34, "", "", 0, "ShowEnemyCapturedCountry", 0, 0, {0}, One(745)),
    TipRowOf(40, "", "", 0, "ShowYouClearedTerritory", 0, 0, {0}),
    TipRowOf(41, "", "", 0, "ShowEnemyClearedTerritory", 0, 0, {0}),
    TipRowOf(35, "", "", 0, "ShowYouMissedCountryCtrl", 0, 0, {0}),
    TipRowOf(36, "tip_018", "tip_035", 0, "PurchasePlane", 16, 1, {16, 1}),
    TipRowOf(37, "tip_002", "", 0, "SureInvade", 15, 1, {15, 1}, kQuestion, One(701)),
    TipRowOf(38, "", "", 0, nullptr, 0, 0, {0}),
    TipRowOf(39, "", "", 0, nullptr, 18, 1, {18, 1}),
    TipRowOf(44, "tip_045", "tip_045a", 0, "ShowPhaseDrop", 0, 0, {0}),
    TipRowOf(45, "tip_046", "", 0, "AutofinishDrop", 3, 1, {3, 1}),
    TipRowOf(46, "tip_047", "", 0, nullptr, 0, 0, {0}),
    TipRowOf(47, "tip_048", "", 0, nullptr, 12, 19, {12, 19}),
    TipRowOf(48, "warning_115", "", 0, nullptr, 0, 0, {0}, One(746)),
    TipRowOf(49, "warning_085", "", 0, nullptr, 21, 20, {21, 20}),
    TipRowOf(50, "warning_087", "warning_087a", 0, "IncomingChatMessage", 24, 23, {24, 23}),
    TipRowOf(53, "", "", 0, "InformImplicitUndo", 0, 1, {0, 1}),
    TipRowOf(54, "", "", 0, "WarningImplicitUndo", 0, 1, {0, 1}),
    TipRowOf(55, "accept_random_warning", "", 0, "AcceptRandomWarning", 0, 1, {0, 1}),
};

// Each id listed in a row's buttons needs an entry here, since AddStockButton skips one it cannot
// find. 27 must stay free, being the end mark of those lists.
const XTipButton gTipButtonTable[kTipButtonCount] = {
    {0, "stddb_ok"},
    {1, "stddb_cancel"},
    {2, "stddb_fire"},
    {3, "stddb_end_phase"},
    {4, "stddb_show_next"},
    {5, "stddb_move"},
    {6, "stddb_dontmove"},
    {7, "stddb_restart"},
    {8, "stddb_cancel_disc"},
    {9, "stddb_continue"},
    {10, "stddb_showcountries"},
    {11, "stddb_redirfire"},
    {12, "stddb_finishem"},
    {13, "stddb_showallies"},
    {14, "stddb_Skip"},
    {15, "stddb_invade"},
    {16, "stddb_purchase"},
    {17, "stddb_disclose"},
    {18, "stddb_go"},
    {19, "stddb_victory"},
    {20, "menu_exittomenu"},
    {21, "menu_savegame"},
    {22, "stddb_showcountry"},
    {23, "stddb_ignore"},
    {24, "stddb_autoopenchat"},
};

// The fallback means row.id can differ from the id asked for, so callers go on with row.id: id 51
// gives the row of tip 1.
XTipRow& FindTip(int32_t id) {
    for (XTipRow& row : gTipTable)
        if (row.id == id) return row;
    LogError("tip %d is not in the tip table; tip 1 is shown in its place", id);
    return gTipTable[0];
}

const XTipButton* FindTipButton(int32_t id) {
    for (const XTipButton& button : gTipButtonTable)
        if (button.id == id) return &button;
    return nullptr;
}
