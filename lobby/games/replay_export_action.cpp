// The replay button of the game lists: the selected game's start countries and history, taken
// from its local files, written as a replay under a name the player confirms.
#include "core/base/streams/memory_stream.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "lobby/games/base_game_info.h"
#include "lobby/games/game_actions.h"
#include "lobby/games/replay_name.h"
#include "model/countries/country_list.h"
#include "model/history/replay.h"
#include "net/files/game_files.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "ui/focus.h"

namespace {

constexpr int32_t kCountryBlockSize = 8192;
constexpr int32_t kHistoryBlockSize = 64 * 1024;
// What a network replay is stored as.
constexpr const char* kReplayKind = "deathmatch";
constexpr int32_t kReplayScenarioType = 2;
constexpr int32_t kReplayModeFlags = 256;

}  // namespace

// The two things that can be missing, the country list and a readable scenario, are checked before
// the player is asked for a name, so the question never comes up for a game without them. An id of
// 0 counts as no selection.
int XBaseGameInfo::OnCreateReplayClicked() {
    const XNetGameRecord* selected = SelectedGame();
    if (!selected || selected->id == 0) return 0;
    // Copied so that the steps after the name question do not depend on the list's own record
    // staying in place.
    const XNetGameRecord game = *selected;
    XCountryList countries;
    if (!LoadGameCountryList(game.id, countries)) {
        LogNotice("game list: game %d has no country list for a replay", game.id);
        return 0;
    }
    XLuaScriptParser parser(0);
    char path[600] = {};
    if (!GetScenarioInfo(parser, game.Scenario().c_str(), path, sizeof path)) {
        LogNotice("game list: the scenario of game %d cannot be read for a replay", game.id);
        return 0;
    }
    // No value means there is no name to write under: nothing is written, and the focus still
    // comes back to this window.
    const std::optional<std::string> chosen = AskReplayPath(gUserPaths.replaysDir, ReplayFileName(game));
    if (chosen) {
        XMemoryStream countryStream(kCountryBlockSize);
        countries.Write(countryStream);
        XMemoryStream history(kHistoryBlockSize);
        ReadGameHistory(game.id, history);
        // The countries were loaded before the question, the history is read only now. The
        // player's seat goes in as 1 when the record's first alias is the player's own, otherwise
        // as 0.
        const bool written = WriteReplay(*chosen, kReplayKind, kReplayScenarioType, parser.GetMapName(), -1,
                                         IsOwnAlias(game.Alias1()) ? 1 : 0, 0, 0, countryStream, history,
                                         NarrowToWString(game.Alias1()), NarrowToWString(game.Alias2()),
                                         kReplayModeFlags, game.flags);
        LogDebug("game list: replay of game %d %s", game.id, written ? "written" : "not written");
    }
    SetFocus(this);
    return 0;
}
