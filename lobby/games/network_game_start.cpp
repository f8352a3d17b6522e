#include "lobby/games/network_game_start.h"

#include <memory>
#include <string>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/root/root_window.h"
#include "ingame/game_screen.h"
#include "ingame/network/net_play.h"
#include "lobby/window/internet_game_win.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/player.h"
#include "net/connection/game_server.h"
#include "net/connection/net_session_hooks.h"
#include "net/files/game_files.h"
#include "net/links/chat_link.h"
#include "net/rules/lobby_helpers.h"
#include "script/scenario/scenario_info.h"
#include "ui/focus.h"
#include "ui/looks/progress_bar.h"

namespace {

// Scenario states that can be played: built in, or an available network scenario.
constexpr int32_t kScenarioBuiltInPlayable = 8;
constexpr int32_t kProgressBuilt = 10;
// The problem report's reason: the game could not be built ("broken_when0").
constexpr int32_t kStartProblemUnbuilt = 0;

std::unique_ptr<XPlayer> NetPlayer(int32_t side) {
    auto player = std::make_unique<XPlayer>();
    player->SetFaction(side == 1 ? 1 : 0);
    player->computer = 0;
    return player;
}

}  // namespace

bool IsPersonaRecord(const XNetGameRecord& record) {
    // Either opponent on either side: the games page offers the first one as the second alias and
    // the second one as the first, so a test of one seat each would never find its games.
    return IsAIOpponentName(record.Alias1()) || IsAIOpponentName(record.Alias2());
}

int32_t StartNetworkGame(const XNetGameRecord& record) {
    XChatLink& chat = GetChatLink();
    if (!gGame || !chat.HasChat() || !gLobbyWin) return 0;
    const int32_t localSide = IsOwnAlias(record.Alias1()) ? 1 : 2;

    // The opponent is away and it is not the player's move: nothing to play now.
    const int32_t presence = chat.GetPlayerPresence(record.Alias1(), 0);
    XGameServer* server = PeekGameServer();
    if (server && server->IsServerSessionOn() && (presence == kPresenceUnknown || presence == kPresenceOtherGame) &&
        !IsSideToMove(localSide, record.ended1, record.ended2)) {
        GetNetSessionHooks().NotifyDataChanged(1);
        server->SetServerSessionOn(false);
        return 0;
    }

    const std::string scenario = record.Scenario();
    const int32_t status = GetScenarioStatus(scenario.c_str(), false);
    if (status != kScenarioPlayable && status != kScenarioBuiltInPlayable) {
        LogNotice("StartNetworkGame: scenario %s of game %d is not playable here", scenario.c_str(), record.id);
        return 0;
    }
    XCountryList countries;
    if (!LoadGameCountryList(record.id, countries)) {
        LogNotice("StartNetworkGame: game %d has no country list", record.id);
        return 0;
    }

    ShowProgressBar(1, nullptr);
    // The new screen makes the running one leave. Its creator's reference goes to the root window,
    // or is released when the game cannot be built.
    XGameScreen* screen = &OpenGameScreen();
    const int32_t otherSide = localSide == 1 ? 2 : 1;
    std::unique_ptr<XPlayer> local = NetPlayer(localSide);
    std::unique_ptr<XPlayer> opponent = NetPlayer(otherSide);
    std::unique_ptr<XPlayer> localClone = local->Clone();
    std::unique_ptr<XPlayer> opponentClone = opponent->Clone();
    SetProgress(kProgressBuilt);
    const std::string path = NetScenarioPath(scenario);
    auto game = std::make_unique<XGameData>(path, kModeNetwork, record.id, std::move(local), std::move(opponent),
                                            &countries, true);
    if (!game->IsReady()) {
        LogError("StartNetworkGame: game %d cannot be built", record.id);
        game.reset();
        HideProgressBar();
        // The game never reached the screen: the report names it by its record.
        screen->ReportBrokenGame(record.id, kStartProblemUnbuilt);
        screen->StopAIThread();
        screen->Window().Release();
        return 0;
    }
    std::unique_ptr<XGameData> second;
    XNetPlay& net = GetNetPlay();
    if (IsPersonaRecord(record)) {
        net.SetPersonaGame(true);
        // The persona's own copy: the same game seen from the other side.
        second = std::make_unique<XGameData>(path, kModeNetwork, record.id, std::move(opponentClone),
                                             std::move(localClone), &countries, true);
        if (!second->IsReady()) {
            LogError("StartNetworkGame: the persona's copy of game %d cannot be built", record.id);
            second.reset();
        }
    }

    gLobbyWin->RemoveFromParent();
    screen->StartGame(std::move(game), std::move(second));
    const std::string gameIdText = std::to_string(record.id);
    chat.JoinGame(gameIdText, record);
    HideProgressBar();
    gGame->AddChild(&screen->Window(), false);
    SetFocus(&screen->Window());
    screen->OnGameStarted();
    chat.SendOpponentJoined(record.GetOpponentAlias(), record);
    LogNotice("StartNetworkGame: game %d opened", record.id);
    return 1;
}
