/*
 * Turns the facts gathered for one user into the tooltip text. An unknown player gets the bare
 * alias; otherwise the text grows in a fixed order: wishes and challenges, a break, the player's
 * details, then the game. The parts are appended first and the length is cut once at the end, so
 * an overlong text loses its tail.
 */
#include "chat/window/chat_user_tooltip.h"

#include <cstring>

#include "chat/protocol/chat_records.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "net/records/player_record.h"
#include "net/rules/rank_names.h"

namespace {

constexpr size_t kTooltipRoom = 8191;
constexpr int32_t kNoviceGames = 10;

// Reads a fixed-size record field that need not be terminated, stopping at the first zero or at
// size.
std::wstring Field(const char* text, size_t size) {
    return NarrowToWString(std::string(text, strnlen(text, size)));
}

// The user watches a game: the record's game names two aliases and the user is neither.
bool WatchesGame(const XChatUserRecord& user) {
    const std::string a1(user.game.alias1, strnlen(user.game.alias1, sizeof user.game.alias1));
    const std::string a2(user.game.alias2, strnlen(user.game.alias2, sizeof user.game.alias2));
    return !a1.empty() && !a2.empty() && user.alias != a1 && user.alias != a2;
}

std::wstring GamePart(const XUserTooltipFacts& f) {
    if (!f.user) return {};
    if (f.presence != 3 && f.presence != 4 && !WatchesGame(*f.user)) return {};
    const XNetGameRecord& game = f.user->game;
    const std::wstring first = Field(game.alias1, sizeof game.alias1);
    const std::wstring second = Field(game.alias2, sizeof game.alias2);
    if (f.presence == 4) {
        // The opponent is whichever alias is not the user's: for user "B" in a game of "A" and "B"
        // it is "A". The first alias is also the answer when neither matches.
        const std::wstring opponent = NarrowToWString(f.alias) == first ? second : first;
        return FormatText(GetText("now_playing_tt"), opponent);
    }
    return FormatText(GetText("now_watching_tt"), game.id, first, second);
}

}  // namespace

bool IsNovicePlayer(const XNetPlayerRecord& player) {
    // The three counters are added up: 4 + 3 + 2 is 9 and still a novice, while a sum of 10 is
    // not.
    return player.victories + player.counter2 + player.counter3 < kNoviceGames;
}

std::wstring MakeUserTooltip(const XUserTooltipFacts& f) {
    if (!f.player) return NarrowToWString(f.alias).substr(0, kTooltipRoom);
    std::wstring text;
    if (f.presence == 1) text += GetText("wants_to_play_online_tt");
    if (!f.own) {
        if (f.personalChallenges == 1) text += GetText("has_one_personal_chall_tt");
        else if (f.personalChallenges > 1) text += FormatText(GetText("has_personal_challenges_tt"), f.personalChallenges);
        if (f.publicChallenges == 1) text += GetText("has_one_public_challenges_tt");
        else if (f.publicChallenges > 1) text += FormatText(GetText("has_public_challenges_tt"), f.publicChallenges);
    }
    // The break is added only after a line above it, so a player with no wishes or challenges gets
    // no blank start. The own row can still have one, through presence 1.
    if (!text.empty()) text += L"[br]";
    const XNetPlayerRecord& p = *f.player;
    const bool glicko = f.ratingSystem == 1;
    // Score and place must come from the same rating system, so both follow the one flag.
    const int32_t score = glicko ? p.rating : static_cast<int32_t>(p.classicScore);
    const int32_t figure = glicko ? p.glickoPlace : p.place;
    // The arguments are matched to the translated text's placeholders, so their order and types
    // must change together with that text.
    text += FormatText(GetText("chat_player_tool_tip"), NarrowToWString(f.alias), GetRankName(p.rank),
                       Field(reinterpret_cast<const char*>(p.country.data()), p.country.size()), p.victories, score,
                       figure);
    text += GamePart(f);
    if (text.size() > kTooltipRoom) text.resize(kTooltipRoom);
    return text;
}
