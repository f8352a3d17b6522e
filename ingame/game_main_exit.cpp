// Leaving the game: everything the game put on the screen goes, the network side is told, the
// screen leaves the tree and the menu or the lobby takes its place.
#include <string>

#include "core/base/user_data/settings.h"
#include "ingame/board/board_room.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/network/net_play.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "model/game_data.h"
#include "model/player.h"
#include "ui/looks/wait_cursor.h"
#include "ui/modal_stack.h"

namespace {

// LAN and observer games give the network side this long to see the player go.
constexpr uint32_t kLeaveDelayMs = 1500;

constexpr int32_t kPlayerSurrendered = 5;
constexpr int32_t kPlayerWon = 2;
constexpr int32_t kPlayerPlaying = 1;

std::string NarrowName(const XPlayer& player) {
    std::string name;
    for (wchar_t c : player.GetName()) name.push_back(static_cast<char>(c & 0xFF));
    return name;
}

}  // namespace

int XGameMain::Exit(bool noMenu, int32_t, bool refreshOnReturn, int32_t) {
    // A second exit changes nothing: the test comes before every step.
    if (screenMode.exiting) return 0;
    // The steps below may take the screen off the tree, which drops the tree's reference.
    XWinRef self(this);
    CloseAllModals();
    if (!game) {
        RemoveFromParent();
        Destroy();  // once only, whether the removal destroyed it already or not
        return 0;
    }
    XNetPlay& net = GetNetPlay();
    const int32_t modeFlags = game->GetModeFlags();
    if (net.HasGameServer()) net.SetServerSessionOn(false);
    if ((modeFlags & kModeNetwork) && game->IsLocalTurn()) SaveGameCamera();

    const bool ownCursor = gWaitCursor == nullptr;
    if (ownCursor) new XWaitCursor();  // becomes gWaitCursor; destroyed below
    screenMode.exiting = 1;

    XBattlefieldView* view = GetBattlefieldView();
    if (view) view->StopCameraFlight();
    pipelineRoom.ClearPendingEvents();
    if (view)
        for (int32_t country = 1; country <= 254; ++country) view->ResetCountryView(country);
    RemoveHistoryModels();
    boardRoom.ClearCountryMarkers();
    ClearMoveRange();

    const int32_t gameId = game->GetGameId();
    const std::string gameIdText = std::to_string(gameId);
    XWin* formerParent = parent;
    XWinRef keepParent(formerParent);
    const bool wasWatching = screenMode.watchMode != 0;
    const bool observer = (modeFlags & kModeObserving) != 0;
    const bool lan = (modeFlags & (kModeHotSeatNoCopy | kModeHotSeatDealt)) != 0;

    if (observer) net.StopObserving(gameIdText);
    if (lan || observer) (new XInvisibleDelayDialog(kLeaveDelayMs))->DoModal(true);

    StopAIThread();

    XFrontEndLink* front = GetFrontEndLink();
    if (!wasWatching && !noMenu && front) {
        const bool menuGame = (modeFlags & 0xFF) != 0 && !observer;
        if (menuGame || lan) {
            const bool firstMenu =
                (modeFlags & kModeReplay) != 0 || GetSettingInt("misc", "menu2", 0) == 1;
            front->OpenMenuAfterGame(formerParent, firstMenu);
        } else if (modeFlags & (kModeNetwork | kModeObserving)) {
            net.LeaveGame(gameIdText);
            for (const XPlayer* player : {&game->GetLocalPlayer(), &game->GetOpponent()}) {
                const std::string name = NarrowName(*player);
                if (IsAIOpponentName(name)) net.OnUserLeftGame(name, gameIdText);
            }
            XNetGameStates states;
            const bool known = net.GetGameStates(gameId, &states);
            front->OpenLobbyAfterGame(formerParent);
            const bool oneSurrendered = (states.side1 == kPlayerSurrendered && states.side2 != kPlayerWon) ||
                                        (states.side2 == kPlayerSurrendered && states.side1 != kPlayerWon);
            const bool bothPlaying = states.side1 == kPlayerPlaying && states.side2 == kPlayerPlaying;
            if (known && oneSurrendered && !bothPlaying)
                front->RequestLobbyRefresh();
            else if (!(refreshOnReturn && net.IsGameIdle(gameId)))
                net.UpdateTurns(true, gameId, std::string());
        }
    }

    if (ownCursor && gWaitCursor) gWaitCursor->Destroy();
    return 1;
}
