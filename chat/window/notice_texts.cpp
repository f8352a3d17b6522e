/*
 * Puts a game record into words for two messages, the new-game notice and the offer to join.
 * MakeGameTermsTexts turns each term into a text from the table, and both message functions pass
 * that result on to a format that is itself a table entry. The arguments are matched to that
 * entry's placeholders, so their order here and the translated texts have to change together.
 */
#include "chat/window/notice_texts.h"

#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "net/actions/start_text.h"

namespace {

constexpr int32_t kDaysPerWeek = 7;
constexpr int32_t kSecondsPerMinute = 60;

// The value selects a whole table entry instead of being inserted into a sentence: 7 with
// "turn_limit_%02d" looks up "turn_limit_07".
std::wstring Keyed(const char* format, int32_t value) {
    return GetText(FormatTextNarrow(format, value));
}

}  // namespace

XGameTermsTexts MakeGameTermsTexts(const XNetGameRecord& game, const std::string& ownAlias) {
    XGameTermsTexts t;
    // strnlen bounds the read, since a name that fills its array has no terminator.
    t.title = NetScenarioTitle(std::string(game.scenario, strnlen(game.scenario, sizeof game.scenario)));
    const std::string side1(game.alias1, strnlen(game.alias1, sizeof game.alias1));
    // The comparison is exact, and an alias that differs from alias1 gets the FNU text without a
    // look at the other seat.
    t.side = GetText(ownAlias == side1 ? "PL_short_side" : "FNU_short_side");
    // The turn limit's day count is the value the options store; weeks per player with the clock.
    const int32_t turnLimit = game.turnLimit.day;
    // Whole weeks by integer division: a stored 14 gives "limit_per_player_2", and 10 gives 1.
    if (game.flags & kGameChessClock)
        t.clock = FormatText(GetText("chess_on_txt"), Keyed("limit_per_player_%d", turnLimit / kDaysPerWeek));
    else
        t.clock = FormatText(GetText("chess_off_txt"), Keyed("turn_limit_%02d", turnLimit));
    // The limit is divided down to whole minutes, so 90 shows as 1.
    t.ingameLimit = game.IsIngameLimitUnlimited()
                        ? GetText("ingame_limit_infinite")
                        : FormatText(std::wstring_view(L"%d %s"), game.ingameLimit / kSecondsPerMinute, GetText("minutes_txt"));
    t.density = Keyed("density_0%d", game.alliesDensity);
    t.revenue = Keyed("revenue_%02d", game.revenueRounds);
    // The same flags word carries the chess clock bit, so the mask must strip everything but the
    // unit set.
    t.units = Keyed("units_set_%02d", game.flags & kGameUnitSetMask);
    return t;
}

std::wstring NewGameNoticeText(const XNetGameRecord& game, const std::string& ownName, const std::string& ownAlias,
                               const std::string& opponent) {
    const XGameTermsTexts t = MakeGameTermsTexts(game, ownAlias);
    const std::wstring other = NarrowToWString(opponent);
    return FormatText(GetText("notify_new_game"), NarrowToWString(ownName), other, other, t.title, t.side, t.clock,
                      t.ingameLimit, t.density, t.revenue, t.units);
}

std::wstring JoinOfferText(const XNetGameRecord& game, const std::string& ownName, const std::string& ownAlias,
                           const std::string& opponent) {
    const XGameTermsTexts t = MakeGameTermsTexts(game, ownAlias);
    const std::wstring other = NarrowToWString(opponent);
    return FormatText(GetText("opp_joined_g_dlgtxt"), NarrowToWString(ownName), other, game.id, other, t.title, t.side,
                      t.clock, t.ingameLimit, t.density, t.revenue, t.units);
}
