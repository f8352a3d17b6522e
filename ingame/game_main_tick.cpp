// The per-frame tick: everything that happens every frame, in a fixed order.
#include "core/base/engine_time.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/frame_timer.h"
#include "core/render/profiler.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/chess_clock_status.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/room/view_room.h"
#include "ingame/waits/scene_dialogs.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/presentation_functions.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/modal_stack.h"

namespace {

void LeaveWithTip(XGameMain& screen, const char* key) {
    CloseAllModals();
    screen.Exit(false, 0, true, 1);
    ShowTipDialog(1, GetText(key).c_str(), nullptr);
}

}  // namespace

void XGameMain::Tick() {
    enProfilerScope profile("XGameMain::Tick");
    // 1. Nothing of the game without one, or while the screen is off the tree.
    if (!game || !parent) {
        XWin::Tick();
        return;
    }
    XWinRef self(this);
    XNetPlay& net = GetNetPlay();

    // 2. The camera comes back from where it was parked for the computer's turn.
    viewRoom.ReturnParkedCamera();

    // 3, 4. Presence of both players.
    const int32_t presence = GetPlayersOnlineState();
    if (hud->IsCombatSpeedShown())
        hud->SetCombatSpeedPauseEnabled(!(presence == 2 && !net.IsPersonaGame()));
    if (presence == 2 && net.HasGameServer() && net.IsServerSessionOn()) net.SetServerSessionOn(false);

    // 5, 6. The opponent, or both players, left.
    if (networkRoom.HasOpponentLeft()) {
        net.ClearOpponentLeftFlag();
        LeaveWithTip(*this, "opponent_left_game_force_exit");
        return;
    }
    if (!screenMode.exiting && (game->GetModeFlags() & kModeObserving) && GetPlayersOnlineState() == 0) {
        LeaveWithTip(*this, "bothpl_left_game_force_exit");
        return;
    }

    // 7. The network status: the turn and watch indicators, the chess clock and the time-out;
    // 8. otherwise a replay's turn indicators.
    if (game->GetModeFlags() == kModeNetwork && phasesRoom.Flow().victoryState == 0 &&
        game->chessClockLimit < kUnlimitedChessClock)
        networkRoom.UpdateStatus();
    else
        networkRoom.UpdateReplayIndicators();
    networkRoom.ServicePersona();
    // A time-out's end of turn may have ended the game.
    if (!parent || !game) {
        XWin::Tick();
        return;
    }

    // 9. The developer text of [Misc] ShowAI.
    if (GetSettingInt("Misc", "ShowAI", 0) != 0) hudRoom.ShowDebugText();

    // 10. Hints, four times a second of engine time.
    const float now = gEngineTime;
    if (now - clicksRoom.LastHintTime() > kHintInterval) {
        OnUpdate();
        clicksRoom.SetLastHintTime(now);
    }

    // 11. A scripted scene a resumed instance asked for.
    PlayScriptedScene();
    // The scene may have ended the game.
    if (screenMode.exiting || !parent) {
        XWin::Tick();
        return;
    }

    // 12 to 15.
    hudRoom.Refresh();
    hudRoom.LayoutHeader();
    pipelineRoom.PlayReceivedTurn();
    XWin::Tick();
}

void XGameMain::PlayScriptedScene() {
    enLuaScriptInstance* instance = ResumeScenarioScripts();
    if (!instance) return;
    SetTimeScale(1.0f, 1.0f);
    XSceneDialogs& dialogs = GetSceneDialogs();
    dialogs.BeginScene(instance);
    gMobInstance = instance;
    SetTransparencyOfCapitals(false);
    LogNotice("XLuaMOBDialog::DoModal");
    dialogs.RunScene();
    LogNotice("XLuaMOBDialog after DoModal");
    SetTransparencyOfCapitals(true);
}
