// The same scenario again from its start (the victory screen's play-again), with the countries
// as they were dealt at the start of the game.
#include <memory>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/victory/victory_check.h"
#include "ingame/phases/victory/victory_screen.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "ui/win.h"

int XVictoryCheck::RestartScenario() {
    XWinRef self(&screen_.Window());
    XGameData* game = Game();
    if (!game) return 0;
    XMemoryStream countries(kDefaultMemoryBlockSize);
    // The countries are saved to memory first because the game that owns them is dropped before
    // the new one is started.
    game->GetStartCountries().Write(countries);

    screen_.HideNewUnitChooser();
    screen_.RemoveHistoryModels();
    game->GetUnitStore().Load(nullptr);
    game->GetMainHistory().Clear();
    game->GetPreviousHistory().Clear();

    game->SetPhase(kPhaseShowMovement);
    screen_.RefreshCountryOwners(false);
    // A result left standing would count for the new game too: the victory check asks the scenario
    // only while the state is 0.
    flow_.victoryState = 0;
    flow_.scriptedOutcome = 0;

    // Mode, faction and scenario name are copied out here, since the old game must not be touched
    // once the screen drops its games.
    XLocalGameOptions options;
    options.modeFlags = game->GetModeFlags();
    options.localFaction = game->GetLocalPlayer().GetFaction();
    options.runScript = true;
    const std::string scenario = game->GetScenarioFile();
    screen_.DropGames();

    XCountryList table;
    // Back to the start of the stream, so the table reads what was written above.
    countries.Seek(0, 0);
    if (!table.Read(countries)) {
        LogError("RestartScenario: the start countries of %s cannot be read", scenario.c_str());
        return 0;
    }
    // The options only point to the table, which therefore has to stay alive until StartLocalGame
    // returns.
    options.countries = &table;
    std::unique_ptr<XGameData> fresh;
    std::unique_ptr<XGameData> second;
    if (!StartLocalGame(fresh, second, scenario, options) || !fresh || !fresh->IsReady()) {
        LogError("RestartScenario: %s cannot be started again", scenario.c_str());
        return 0;
    }
    // Ownership of both games passes to the screen; the start notice follows once it has them.
    screen_.StartGame(std::move(fresh), std::move(second));
    screen_.OnGameStarted();
    return 1;
}
