#pragma once
// The phases room: the phase flow. Each begin handler decides whether its phase has anything to
// do, skips it (requesting the next) when not, else records the change and introduces the phase
// with its tips and camera flights; each end handler shows and confirms what was left undone, then
// requests the next phase. Its parts, each with its own narrow interface to the screen: the end of
// turn hands the turn over (XEndOfTurnScreen); the victory check decides the game and carries out
// the victory screen's choice (XVictoryScreen); the movement display's skip and the assault
// landing (XMovementDisplayScreen). The flow itself asks the screen through XPhaseFlowScreen. It
// keeps the flow's record and the program-wide flags of the end of turn.
#include <cstdint>
#include <string>

#include "ingame/phases/end_of_turn/end_of_turn.h"
#include "ingame/phases/movement_display.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/victory/victory_check.h"
#include "model/grid/xpos.h"

class XCountry;
class XGameData;
class XPhaseFlowScreen;
class XPhaseScreen;

class XPhasesRoom {
public:
    explicit XPhasesRoom(XPhaseScreen& screen);
    XPhasesRoom(const XPhasesRoom&) = delete;
    XPhasesRoom& operator=(const XPhasesRoom&) = delete;

    // ---- Shared steps (phase_flow.cpp) ------------------------------------------------------------
    // Appends a phase request (from-phase 0) of the local side.
    void RequestPhase(int32_t phase);
    // The change recorded and applied, the phase set, the right panel refreshed.
    void EnterPhase(int32_t phase);
    // The scenario's OnBeginPhase event with the phase; the phase-begun byte; a debug line.
    void AnnouncePhase(int32_t phase);
    // Clears the selection; with record (and not into the movement display) records the change
    // and applies it; sets the phase and refreshes the right panel.
    void SetPhase(int32_t phase, bool record);
    void RefreshRightPanel();
    // The camera event (kind 184) on a country's object.
    void VisitCountry(const XCountry& country);
    // The first turn's disclose introduction; empty for the table's own text.
    std::wstring FirstDiscloseTipText() const;

    // ---- What the flow shows of its own (phase_flow_notices.cpp) ----------------------------------
    // The hand-over notice naming the player to move, in hot-seat games when dialogs are shown.
    void ShowHotSeatTurn();
    // The hex a guerilla tip looks at: the existing hex nearest the average of the opponent's units
    // in the country, else its capital; (0,0) without a game or a country.
    XPOS GetGuerillaFocusHex(const XCountry* country) const;

    // ---- Begin handlers (phase_flow.cpp): 0 ---------------------------------------------------------
    int BeginGuerillaPhase();
    int OnBeginDeployment();
    int BeginDisclosePhase();
    void BeginShowMovement();
    // The combat phase (combat_phase_begin.cpp): skipped for the deployment when the opponent has
    // no units left, unless one player plays both sides.
    int BeginCombatPhase();

    // ---- End handlers (phase_flow_end.cpp): 1 when the request for the next phase was issued ------
    int EndGuerillaPhase();
    int OnEndCombat();
    int EndDeploymentPhase();
    int EndDisclosePhase();

    // ---- The room's parts -----------------------------------------------------------------------
    // The end of the local side's turn and its hand-over (end_of_turn/end_of_turn.h).
    XEndOfTurn& EndOfTurn() { return endOfTurn_; }
    const XEndOfTurn& EndOfTurn() const { return endOfTurn_; }
    // The victory check, starting the scenario again and the statistics (victory/victory_check.h).
    XVictoryCheck& Victory() { return victory_; }
    // The movement display's skip and the assault landing (movement_display.h).
    XMovementDisplay& Display() { return display_; }

    // ---- The per-game camera file of network games (end_of_turn_camera.cpp) -----------------------
    // Where the camera stands when the local side ends its turn, kept for its next turn; without a
    // game or a file name nothing is written.
    void SaveGameCamera();
    // The angles and position kept; the camera's own when there is no file or it is broken (then
    // false: the side has not ended a turn of this game here).
    bool LoadGameCamera(float angles[3], float position[3]) const;

    // ---- The flow's record: read by the other rooms, changed through these -------------------------
    const XPhaseFlowState& Flow() const { return flow_; }
    // A phase began, or a command entered the history (the playback looks for the automatic end of
    // combat); the playback clears it once it looked.
    void SetPhaseBegun(bool begun) { flow_.phaseBegun = begun ? 1 : 0; }
    void SetWaitingForOpponent(bool waiting) { flow_.waitingForOpponent = waiting ? 1 : 0; }
    void SetVictoryState(int32_t state) { flow_.victoryState = state; }
    // The scenario's own verdict by its Victory() or Defeat().
    void SetScriptedOutcome(int32_t outcome) { flow_.scriptedOutcome = outcome; }
    // The result and the scenario's verdict forgotten (a game loaded or started again).
    void ForgetResult() {
        flow_.victoryState = 0;
        flow_.scriptedOutcome = 0;
    }
    // Units the end of the combat phase warned about, and the warnings forgotten (a new turn).
    void NoteIdleAttacker(int32_t unitId) { flow_.idleAttackerWarned.insert(unitId); }
    void NoteForgottenUnit(int32_t unitId) { flow_.forgottenUnitWarned.insert(unitId); }
    void ForgetUnitWarnings() {
        flow_.idleAttackerWarned.clear();
        flow_.forgottenUnitWarned.clear();
    }

    // ---- The end of turn's program-wide flags: kept from one screen to the next -------------------
    static const XTurnEndFlags& TurnEnd() { return turnEnd_; }
    static void SetEndingTurn(bool ending) { turnEnd_.endingTurn = ending ? 1 : 0; }
    static void SetLagBoxOpen(bool open) { turnEnd_.lagBoxOpen = open ? 1 : 0; }
    // The player chose to play on after a victory.
    static void SetContinueAfterVictory(bool playOn) { turnEnd_.continueAfterVictory = playOn ? 1 : 0; }
    // A new run of the program (tests start each case as one).
    static void ResetTurnEnd() { turnEnd_ = XTurnEndFlags{}; }

private:
    // The running game, asked anew each time: a modal wait may leave it.
    XGameData* Game() const;
    int32_t AskTip(int32_t id) { return AskTip(id, std::wstring(), std::wstring()); }
    int32_t AskTip(int32_t id, const std::wstring& text, const std::wstring& moreText);

    XPhaseFlowScreen& screen_;
    XPhaseFlowState flow_;
    XEndOfTurn endOfTurn_;
    XVictoryCheck victory_;
    XMovementDisplay display_;
    static XTurnEndFlags turnEnd_;
};
