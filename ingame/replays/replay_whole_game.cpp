// The running local game shown again from its start (behind the victory screen): the game is
// built anew from its scenario and start countries, and every command of both histories waits to
// be played in watch mode. The playback starts it over when it reaches the end.
#include <memory>
#include <string>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "ingame/view/battlefield_view.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/local_game.h"
#include "model/links/computer_player.h"
#include "ui/looks/wait_cursor.h"

void XGameMain::ReplayWholeGame() {
    XWinRef self(this);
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
        if (game->GetScenarioScript()) game->GetScenarioScript()->SetGameData(game.get());
        LogError("ReplayWholeGame: %s cannot be built again; the game stays", scenario.c_str());
        if (cursor) cursor->Destroy();
        return;
    }

    ClearHoverMarks();
    hudRoom.HideNewUnitChooser();
    RemoveHistoryModels();
    ClearAllUnitModels();
    game->GetUnitStore().Load(nullptr);
    game->GetMainHistory().Clear();
    game->GetPreviousHistory().Clear();
    if (XBattlefieldView* view = GetBattlefieldView())
        for (int32_t id = 1; id <= kMaxCountryId; ++id) view->MarkCountry(id, false);
    game->SetPhase(kPhaseShowMovement);
    ClearCountryMarkers();
    computerPlayerRoom.ForgetPlayer();
    aiGame.reset();
    game.reset();

    // The replay flag before the start: no computer player is made and none plays a first turn.
    fresh->SetModeFlags(flags | kModeReplay);
    StartGame(std::move(fresh), std::move(second));
    if (game) {
        commands.Seek(0, 0);
        game->GetMainHistory().Read(commands, false);
        game->GetMainHistory().MoveToStart();
    }
    screenMode.watchMode = 1;
    savesRoom.SetReplayPath(std::string());
    if (cursor) cursor->Destroy();
}
