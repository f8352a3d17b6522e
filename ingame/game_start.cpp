// Starting play: the screen takes the prepared games, makes the computer player, rebuilds the
// battlefield's models and colours, renews the panels, starts the music and, when the computer
// moves first, lets it play its first turn before anything is shown.
#include <memory>
#include <vector>

#include "ingame/game_start.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/board/board_room.h"
#include "ingame/board/unit_views.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/first_view.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "ingame/screen_widgets.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/history/turn_handover.h"
#include "model/links/computer_player.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"

namespace {

// The group of sounds that opens a deathmatch against the computer.
constexpr int32_t kDeathmatchOpeningSounds = 594;
// Mode bits of the games whose computer player plays at the level of misc "AILevel".
constexpr int32_t kModesWithAILevel = 0x02 | 0x04 | 0x08 | 0x40 | 0x80;
// Career games (against the computer, random order of sides): the computer may move first.
constexpr int32_t kModesComputerMovesFirst = 0x04 | 0x40;
constexpr int32_t kScenarioDeathmatch = 2;

}  // namespace

int XGameMain::StartGame(std::unique_ptr<XGameData> newGame, std::unique_ptr<XGameData> second) {
    XWinRef self(this);
    // A computer player of an earlier game (and its worker) must not outlive the copy it plays on.
    networkRoom.StopPersonaWorker();
    computerPlayerRoom.ForgetPlayer();
    game = std::move(newGame);
    if (!game) return 1;
    // An outcome the previous game's scenario declared is not this game's.
    phasesRoom.SetScriptedOutcome(0);
    if (!screenMode.watchMode) ApplyQuickMenuLayout();
    aiGame = std::move(second);

    XBattlefieldView* view = GetBattlefieldView();
    if (view) {
        for (int32_t id = 1; id <= kMaxCountryId; ++id) view->MarkCountry(id, false);
        view->SetGameData(&game->GetGrid(), &game->GetCountries(), true);
    }
    SetMinimapMapName(game->GetMapName());

    const int32_t flags = game->GetModeFlags();
    // Each game names its own campaign, whose state file its saves carry: an earlier game's would
    // have them carry, and on loading write back, another campaign's state. A loaded save names
    // the one it carries once the game has started.
    savesRoom.SetCampaignScript(CampaignScriptOfGame(flags, game->GetScenarioFile()));
    game->SetAILevel((flags & kModesWithAILevel) != 0 ? GetSettingInt("misc", "AILevel", 0) : -1);

    // The computer player plays on its own copy. (A network game against a built-in persona, and
    // its worker, come with network play.)
    if (game->GetOpponent().computer == 1 && (flags & kModeReplay) == 0) {
        if (game->IsDeathmatch()) PickSoundVariant(kDeathmatchOpeningSounds);
        XComputerPlayerFactory* factory = GetComputerPlayerFactory();
        if (aiGame && factory) computerPlayerRoom.SetPlayer(factory->Create(*aiGame));
        if (!computerPlayerRoom.Player())
            LogError("StartGame: no computer player for %s", game->GetScenarioFile().c_str());
    } else if ((flags & kModeNetwork) && GetNetPlay().IsPersonaGame() && aiGame) {
        // A built-in AI persona: its computer player plays on its copy on the persona worker.
        if (game->IsDeathmatch()) PickSoundVariant(kDeathmatchOpeningSounds);
        if (!networkRoom.StartPersonaWorker()) {
            computerPlayerRoom.ForgetPlayer();
            aiGame.reset();
        }
    }

    ClearHoverMarks();
    GetNetPlay().ClearPersonaStream();
    boardRoom.ClearAllUnitModels();
    boardRoom.RefreshAllCapitals();
    boardRoom.RefreshAllUnitViews();
    boardRoom.RefreshCountryOwners(true);

    phasesRoom.ForgetUnitWarnings();
    pipelineRoom.ForgetShownClose();
    pipelineRoom.SetCameraState(kCameraIdle);

    // A new game on this machine opens over the player's own capital; the map's loading left the
    // camera over the map's middle. A loaded game (a turn already ended) keeps the view its save
    // brought.
    const bool fresh = game->CountEndTurns(1, true, false) == 0 && game->CountEndTurns(2, true, false) == 0;
    const bool freshLocal = (flags & kModesLocal) != 0 && (flags & kModeReplay) == 0 && !screenMode.watchMode &&
                            fresh && !HasKeptCamera(*game);
    // An online game opens over the side's capital as long as the side has kept no view of it
    // here: no turn of its own ended, no camera file (left on leaving in the middle of a turn).
    // The server deals a game with the other side's opening turn already ended, so the count of
    // both sides' turns would leave the camera over the map's middle, half over open sea, while
    // that turn is shown; later turns start where the side left the camera.
    float keptAngles[3], keptPosition[3];
    const bool freshNetwork = (flags & kModeNetwork) != 0 && !screenMode.watchMode &&
                              game->CountEndTurns(game->GetLocalSide(), true, false) == 0 &&
                              !phasesRoom.LoadGameCamera(keptAngles, keptPosition);
    if (view && (freshLocal || freshNetwork)) ShowFirstView(*view, *game);
    if (flags == kModeHotSeat && view) {
        float camera[16];
        view->GetCameraState(camera);
        std::copy(camera, camera + 16, game->savedCamera.begin());
        // Each side keeps its own view; the other side's first is over its own capital, not over
        // the army it faces.
        float other[16];
        if (aiGame && freshLocal && FirstViewCamera(*view, *aiGame, other)) {
            std::copy(other, other + 16, aiGame->savedCamera.begin());
        } else if (aiGame) {
            std::copy(camera, camera + 16, aiGame->savedCamera.begin());
        }
    }

    RenewChooserAndPanels();
    hudRoom.ClearHeader();
    // A game started in this screen shows none of the last one's turn pictures.
    networkRoom.ReleaseIndicators();
    hudRoom.SetPlayerGenders(-1, -1);
    // The turn banner's pronouns: the local player's and the opponent's, where the online store
    // knows their records.
    {
        XNetPlay& net = GetNetPlay();
        hudRoom.SetPlayerGenders(net.GetPlayerGender(WStringToString(game->GetLocalPlayer().GetName())),
                                 net.GetPlayerGender(WStringToString(game->GetOpponent().GetName())));
    }

    if (flags & kModeNetwork) {
        networkRoom.SetUpChessClockLabel();
        XNetPlay& net = GetNetPlay();
        if (networkRoom.PersonaWorker() && !game->IsLocalTurn()) {
            // The persona's turn: sent already and waiting for upload, or still to be played.
            const int32_t id = game->GetGameId();
            if (net.HasPendingPersonaTurn(id)) {
                net.UpdateTurns(true, id, WStringToString(aiGame->GetLocalPlayer().GetName()));
            } else {
                net.ClearPersonaStream();
                networkRoom.RequestPersonaTurn();
            }
        }
        LogNotice("GAME TYPE: NET GAME #%d", game->GetGameId());
    }
    if (flags & kModeHotSeat) LogNotice("GAME TYPE: HOT-SEAT GAME");
    hudRoom.UpdateTurnsLeft();
    PlayIngameMusic();

    if (game->GetPhase() == kPhaseShowMovement) {
        TakePhaseSnapshot();
        const bool computerFirst = (flags & kModesComputerMovesFirst) != 0 && (flags & kModeReplay) == 0 &&
                                   game->GetLocalSide() == 2 && game->CountEndTurns(1, false, true) == 0;
        if (computerFirst && computerPlayerRoom.Player()) {
            EnsureSharedCommandStreams();
            gLocalTurnStream->Reset();
            computerPlayerRoom.Player()->PlayTurn();
            PullSharedCommands(*game);
        }
    }
    return 1;
}

int XGameMain::OnGameStarted() {
    XWinRef self(this);
    SetFocus(this);
    hud->ReapplyCombatSpeed();
    if (game) {
        if ((game->GetModeFlags() & 0xFF) != 0 && game->GetScenarioType() != kScenarioDeathmatch) {
            if (auto* parser = dynamic_cast<XLuaScriptParser*>(game->GetScenarioScript())) {
                parser->FireEvent(kEventCommonInit, true);
                parser->FireEvent(kEventInitialMOB, true);
            }
        } else if (game->GetPhase() == kPhaseEndTurn) {
            // The turn was sent but not yet shown as sent.
            PullSharedCommands(*game);
            BeginShowMovement();
        }
    }
    OnScreenResize();
    SetFocus(this);
    return 1;
}

XGameMain* OpenLocalGame(XWin* parent, const std::string& scenarioPath, const XLocalGameOptions& options) {
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> second;
    if (!StartLocalGame(game, second, scenarioPath, options)) return nullptr;
    if (!game || !game->IsReady()) {
        LogError("OpenLocalGame: the game of %s is incomplete", scenarioPath.c_str());
        return nullptr;
    }
    auto* screen = new XGameMain();
    if (parent) parent->AddChild(screen, false);
    screen->StartGame(std::move(game), std::move(second));
    screen->OnGameStarted();
    return screen;
}
