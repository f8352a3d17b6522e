/*
 * Composes the markup for a game's or a challenge's description. Both kinds first fill an XTerms
 * with ready-made texts; the state of the record then selects a template from the text table, and
 * the terms are formatted into it. An optional header goes in front, and the unit-set line closes
 * the text. The templates take different arguments, so a key and its argument list have to be
 * changed together.
 */
#include "lobby/games/game_info_text.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "lobby/games/game_list_rules.h"
#include "model/game_data.h"
#include "model/player.h"
#include "net/files/game_files.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_texts.h"
#include "net/store/net_data_store.h"
#include "net/store/server_time.h"

namespace {

constexpr int32_t kIngameSecondsPerMinute = 60;
// The literal the pane shows for a game that ended without a winner.
constexpr const wchar_t* kDrawWord = L"DRAW";

// The time passed since a date, as words; SecondsSince supplies the seconds.
std::wstring Duration(const XDateTime& since) {
    return DurationText(SecondsSince(since), "ni_001", 0);
}

// Here the date's day field holds a length in days, not a calendar day. 14 gives 2 with the plural
// word, 7 gives 1 with the singular, and 10 also gives 1 because the division drops the rest.
std::wstring WeeksText(const XDateTime& settings) {
    const int32_t weeks = settings.day / 7;
    return FormatText(GetText("ni_001c"), weeks, GetText(weeks == 1 ? "week_txt" : "weeks_txt"));
}

// Level 2 looks up "density_02". A level without a record in the table shows "?" instead of
// failing.
std::wstring DensityText(int32_t level) {
    const std::wstring* text = FindTextRecord(gTextTable, FormatTextNarrow("density_0%d", level));
    return text ? *text : std::wstring(L"?");
}

// The terms every description ends with: the limit, the in-game limit, density and revenue.
struct XTerms {
    std::wstring limitKey;  // the text of K
    std::wstring limit;     // T
    std::wstring value;     // V
    std::wstring unit;      // U
    std::wstring density;   // N
    int32_t revenue = 0;    // Rv
};

XTerms GameTerms(const XNetGameRecord& game, const XDateTime& since, int32_t mode) {
    XTerms terms;
    TurnTimeLimitText(since, game.turnLimit, terms.limit, mode != kDetailFinished);
    IngameLimitTexts(game.ingameLimit, terms.value, terms.unit);
    terms.limitKey = GetText("ni_turn_limit");
    // With the chess clock on, the turn limit is a total in weeks, so both the label and the limit
    // filled in above are replaced.
    if ((game.flags & kGameChessClock) != 0) {
        terms.limitKey = GetText("game_chess_clock_txt");
        terms.limit = WeeksText(game.turnLimit);
    }
    terms.density = DensityText(game.alliesDensity);
    terms.revenue = game.revenueRounds;
    return terms;
}

std::wstring ResultText(int32_t own, int32_t other) {
    // The other side's state is tested first and outranks whatever the own state says.
    if (other == kGameStateLostToo) return GetText("ni_012");
    switch (own) {
        case kGameStateWon: return GetText("ni_009");
        case kGameStateLost: return GetText("ni_010");
        case kGameStateLostToo: return GetText("ni_011");
        case kGameStateTimedOut: return GetText("timeout_status");
        // States without a case of their own end here, including a game still being played, so the
        // word alone does not prove that the game is over.
        default: return kDrawWord;
    }
}

// The mode decides first, then the game's state. An ended game with a result uses a template
// without the turn limit, and a drawn one does so only while ReadGamePacketIn finds no packet for
// it. What remains shares one argument list and differs only in the key.
std::wstring GameMainLine(const XNetGameRecord& game, int32_t mode, const XTerms& t) {
    const bool own1 = IsOwnSide1(game);
    const int32_t ownState = own1 ? game.state1 : game.state2;
    const int32_t otherState = own1 ? game.state2 : game.state1;
    const bool over = ownState != kGameStatePlaying;
    const std::wstring result = ResultText(ownState, otherState);
    const int32_t ended = OwnEndTurns(game);
    const std::wstring started = Duration(game.gameDate);
    // An active game shows the other side's last move, the other modes the player's own.
    // GameInfoText picks the date for the limit by the same rule, so the two must stay in step.
    const std::wstring lastMove = Duration(mode == kDetailActive ? (own1 ? game.lastMove2 : game.lastMove1)
                                                                  : (own1 ? game.lastMove1 : game.lastMove2));
    if (mode == kDetailFinished)
        return FormatText(GetTextVariant("ni_019"), result, ended, started, lastMove, t.limitKey, t.limit, t.value,
                          t.unit, t.density, t.revenue);
    if (mode == kDetailActionable)
        return FormatText(GetTextVariant("ni_018"), ended, started, lastMove, t.limitKey, t.limit, t.value, t.unit,
                          t.density, t.revenue);
    if (over && result != kDrawWord)
        return FormatText(GetTextVariant("ni_015"), result, ended, started, lastMove, t.value, t.unit, t.density,
                          t.revenue);
    if (over && !ReadGamePacketIn(game.id, nullptr))
        return FormatText(GetTextVariant("ni_014"), ended, started, lastMove, t.value, t.unit, t.density, t.revenue);
    // An ended game that gets this far is a draw whose packet was found; it counts as idle without
    // asking the store.
    const bool idle = over || GetNetDataStore()->IsGameIdle(game.id);
    return FormatText(GetTextVariant(idle ? "ni_013" : "ni_016"), ended, started, lastMove, t.limitKey, t.limit,
                      t.value, t.unit, t.density, t.revenue);
}

std::wstring ChallengeTerms(const char* key, const XTerms& t) {
    return FormatText(GetText(key), t.limitKey, t.limit, t.value, t.unit, t.density, t.revenue);
}

}  // namespace

void IngameLimitTexts(int32_t seconds, std::wstring& value, std::wstring& unit) {
    // Whole minutes only: 90 seconds show as 1. With the bound of 120 minutes, 7259 seconds still
    // show as 120, while 7260 make 121 and count as unlimited, with an empty unit.
    const int32_t minutes = seconds / kIngameSecondsPerMinute;
    if (minutes > kUnlimitedIngameMinutes) {
        value = GetText("ingame_limit_infinite");
        unit.clear();
        return;
    }
    value = FormatText(L"%d", minutes);
    unit = GetText("minutes_txt");
}

std::wstring UnitSetLine(int32_t flags) {
    // The order is the priority, since the first match returns: flags of 0x48 hold both 0x40 and
    // 0x8 and give the text of 0x40.
    static constexpr struct {
        int32_t flag;
        const char* key;
    } kSets[] = {{0x40, "units_set_64"}, {0x8, "units_set_08"}, {0x10, "units_set_16"}, {0x20, "units_set_32"},
                 {0x2, "units_set_02"}};
    for (const auto& set : kSets)
        if ((flags & set.flag) != 0) return FormatText(GetText("ni_unit_set"), GetText(set.key));
    return {};
}

std::wstring GameInfoText(const XNetGameRecord& game, int32_t mode) {
    const bool own1 = IsOwnSide1(game);
    const XDateTime& since = mode == kDetailActive ? (own1 ? game.lastMove2 : game.lastMove1)
                                                   : (own1 ? game.lastMove1 : game.lastMove2);
    const XTerms terms = GameTerms(game, since, mode);
    std::wstring text;
    // Mentoring outranks the rating header; a game against the AI or one flagged unrated gets no
    // header at all.
    if ((game.flags & kGameMentoring) != 0) text = GetText("ni_mentor_game");
    else if (!game.IsAgainstAI() && (game.flags & kGameUnrated) == 0) text = GetText("ni_rating_game");
    text += GameMainLine(game, mode, terms);
    // The two clock texts belong to side 1 and side 2 and are swapped for a player on side 2, so
    // the own clock comes first. A finished pane does not ask for the clock, which leaves both
    // texts empty in their lines.
    if ((game.flags & kGameChessClock) != 0 && game.IsBothPlaying()) {
        std::wstring first;
        std::wstring second;
        if (mode != kDetailFinished)
            ClockStatusText(game.id, game.turnLimit, IsSideToMove(1, game.ended1, game.ended2), &first, &second);
        text += FormatText(GetText("ni_chess_clock"), own1 ? first : second);
        text += FormatText(GetText("ni_chess_clock_opp"), own1 ? second : first);
    }
    return text + UnitSetLine(game.flags);
}

// A side option that is set gives 2 whatever else holds. Otherwise a challenger who has agreed
// gets 1, and so does a player who has not agreed and whose opponent is the second alias; a second
// player who has agreed gets 0. The opponent's name is compared only when GetOpponentAlias
// reported one.
int32_t ChallengeBadgeSide(const XChallengeRecord& challenge) {
    if (challenge.sideOption != 0) return 2;
    std::string opponent;
    const bool hasOpponent = challenge.GetOpponentAlias(opponent);
    const bool challenger = IsOwnAlias(challenge.Alias1());
    const bool agreed = challenge.IsAgreedByOwnSide();
    if ((agreed && challenger) || (!agreed && hasOpponent && opponent == challenge.Alias2())) return 1;
    return 0;
}

std::wstring ChallengeInfoText(const XChallengeRecord& c) {
    XTerms t;
    TurnTimeLimitText(c.date, c.turnLimit, t.limit, false);
    IngameLimitTexts(c.ingameLimit, t.value, t.unit);
    t.density = DensityText(c.alliesDensity);
    t.revenue = c.revenueRounds;
    t.limitKey = GetText("ni_turn_limit");
    // As in GameTerms, the clock replaces the label and the limit, but the label comes from a
    // different text.
    if ((c.kindFlags & kChallengeChessClock) != 0) {
        t.limitKey = GetText("ni_limit_pp");
        t.limit = WeeksText(c.turnLimit);
    }
    const std::wstring age = Duration(c.date);
    std::string opponent;
    // The opponent must be both named and present in the store's player list; without that the
    // challenge gets no rating header, whatever its flags say.
    const bool known = c.GetOpponentAlias(opponent) && GetNetDataStore()->FindPlayer(opponent).has_value();
    const bool rated = (c.kindFlags & kChallengeUnrated) == 0 && known && c.IsRated();
    const bool challenger = IsOwnAlias(c.Alias1());
    const bool other = IsOwnAlias(c.Alias2());
    const bool agreed = c.IsAgreedByOwnSide();
    const bool changed = c.status == 1 || c.status == 2;
    const std::string message = FieldText(c.text);
    // An empty message adds no line, not even the label.
    const std::wstring messageLine = message.empty() ? std::wstring() : FormatText(GetText("ni_007"), message);
    std::wstring text;
    // An open seat on either side leads here. A player who is one of the two aliases sees a single
    // terms text, without the age once the status is 1 or 2; anyone else sees the age, preceded by
    // the ni_005 text if the own side has agreed.
    if (c.openSeat1 == 1 || c.openSeat2 == 1) {
        if (c.IsMentoring()) text = GetText("ni_mentor_game");
        else if (rated) text = GetText("ni_rating_game");
        if (challenger || other) {
            text += changed ? ChallengeTerms("ni_006n", t)
                            : FormatText(GetText("ni_006"), age, t.limitKey, t.limit, t.value, t.unit, t.density,
                                         t.revenue);
        } else {
            if (agreed) text += FormatText(GetText("ni_005"), t.value, t.unit, t.density, t.revenue);
            text += FormatText(GetText("ni_006"), age, t.limitKey, t.limit, t.value, t.unit, t.density, t.revenue);
        }
        text += messageLine;
        // The number of games offered appears only for challenges with an open seat, and not for
        // mentoring.
        if (!c.IsMentoring())
            text += FormatText(GetText("nix_00"), c.gamesOffered, GamesWord(c.gamesOffered, false));
    } else {
        if (rated) text = GetText("ni_rating_game");
        // True when the own side has agreed but the field is not exactly the two side flags. With
        // both flags and nothing else it is false, and the last branch below puts ni_005 in front
        // of ni_006.
        const bool ownAgreement = c.agreement != (kAgreedSide1 | kAgreedSide2) && agreed;
        // Tested before the own agreement, so this flag settles the text even when the status is 1
        // or 2.
        if ((c.agreement & kAgreedNotOpen) != 0) {
            text += ChallengeTerms("ni_003", t);
        } else if (ownAgreement && changed) {
            text += ChallengeTerms("ni_006n", t);
        } else {
            if (!ownAgreement && agreed) text += FormatText(GetText("ni_005"), t.value, t.unit, t.density, t.revenue);
            text += FormatText(GetText("ni_006"), age, t.limitKey, t.limit, t.value, t.unit, t.density, t.revenue);
        }
        text += messageLine;
    }
    return text + UnitSetLine(static_cast<int32_t>(c.kindFlags));
}
