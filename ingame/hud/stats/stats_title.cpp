/*
 * Builds one line of text from a game's state: both names, the scenario text and the turn count
 * are gathered first, then one of three formats is filled. The AI level is tested before the
 * network id, so a game that has both gets the AI title.
 */
#include "ingame/hud/stats/stats_title.h"

#include <algorithm>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "model/game_data.h"
#include "model/game_phases.h"

std::wstring StatsTitle(const XGameData& game) {
    const std::wstring& first = game.GetPlayerBySide(1).GetName();
    const std::wstring& second = game.GetPlayerBySide(2).GetName();
    // A scenario's title may be a key of the text table; an observed game is named by its map.
    std::wstring scenarioText = TextOfKeyOrValue(game.GetScenarioTitle());
    if (game.GetModeFlags() & kModeObserving) {
        const std::string& map = game.GetMapName();
        // Cuts at the first dot, so "a.b.map" gives "a"; a name without a dot is kept whole.
        scenarioText = NarrowToWString(map.substr(0, map.find('.')));
    }
    // The larger count wins: 5 and 4 ends of turn give 5.
    const int32_t turns = std::max(game.CountEndTurns(1, true, false), game.CountEndTurns(2, true, false));
    if (game.GetAILevel() != -1) {
        const std::wstring& difficulty = GetText("diff_0" + std::to_string(game.GetAILevel()));
        return FormatText(GetCountedText("stats_vs_ai", turns), first, second, scenarioText, difficulty, turns);
    }
    if (game.GetGameId() != 0)
        return FormatText(GetCountedText("inet_stats_vs", turns), game.GetGameId(), first, second, scenarioText,
                          turns);
    return FormatText(GetCountedText("stats_vs", turns), first, second, scenarioText, turns);
}
