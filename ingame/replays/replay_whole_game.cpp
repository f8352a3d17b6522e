// The running local game shown again from its start (behind the victory screen): the game is
// built anew from its scenario and start countries, and every command of both histories waits to
// be played in watch mode. The playback starts it over when it reaches the end.
#include <memory>
#include <string>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/saves/saves_games.h"
#include "ingame/saves/saves_leftovers.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_stage.h"
#include "ingame/view/battlefield_view.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/local_game.h"
#include "ui/looks/wait_cursor.h"
#include "ui/win.h"

void XSavesRoom::ReplayWholeGame() {
    XWinRef self(&screen_.stage.Window());
    XGameData* game = screen_.stage.Game();
    if (!game) return;
    XWaitCursor* cursor = gWaitCursor ? nullptr : new XWaitCursor();

    XMemoryStream countries(kDefaultMemoryBlockSize);
    game->GetStartCountries().Write(countries);
    XMemoryStream commands(kDefaultMemoryBlockSize);
    game->GetPreviousHistory().MoveToStart();
    game->GetPreviousHistory().Write(commands);
    game->GetMainHistory().Write(commands);

    const int32_t flags = game->GetModeFlags();
    const std::string scenario = game->GetScenarioFile();
    XLocalGameOptions options;
    options.modeFlags = flags;
    options.localFaction = game->GetLocalPlayer().GetFaction();
    options.runScript = false;
    XCountryList table;
    countries.Seek(0, 0);
    std::unique_ptr<XGameData> fresh;
    std::unique_ptr<XGameData> second;
    options.countries = &table;
    const bool built = table.Read(countries) && StartLocalGame(fresh, second, scenario, options) && fresh &&
                       fresh->IsReady();
    if (!built) {
        if (game->GetScenarioScript()) game->GetScenarioScript()->SetGameData(game);
        LogError("ReplayWholeGame: %s cannot be built again; the game stays", scenario.c_str());
        if (cursor) cursor->Destroy();
        return;
    }

    screen_.leftovers.ClearHoverMarks();
    screen_.leftovers.HideNewUnitChooser();
    screen_.leftovers.RemoveHistoryModels();
    screen_.leftovers.ClearAllUnitModels();
    game->GetUnitStore().Load(nullptr);
    game->GetMainHistory().Clear();
    game->GetPreviousHistory().Clear();
    if (XBattlefieldView* view = GetBattlefieldView())
        for (int32_t id = 1; id <= kMaxCountryId; ++id) view->MarkCountry(id, false);
    game->SetPhase(kPhaseShowMovement);
    screen_.leftovers.ClearCountryMarkers();
    screen_.games.DropGames();

    // The replay flag before the start: no computer player is made and none plays a first turn.
    fresh->SetModeFlags(flags | kModeReplay);
    screen_.games.StartGame(std::move(fresh), std::move(second));
    if (XGameData* started = screen_.stage.Game()) {
        commands.Seek(0, 0);
        started->GetMainHistory().Read(commands, false);
        started->GetMainHistory().MoveToStart();
    }
    screen_.games.SetWatchMode(true);
    SetReplayPath(std::string());
    if (cursor) cursor->Destroy();
}
