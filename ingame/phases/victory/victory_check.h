#pragma once
// The victory check, a part of the phases room: whether the game is decided (the scenario's own
// verdict, the scenario's check, the decisive balance against the persona), the boxes it asks, a
// network game's result settled in its record, and the victory screen's choice carried out
// (starting the scenario again, the next scenario, a saved game, the replay, leaving). It keeps the
// result in the phase flow's record and reaches the screen only through XVictoryScreen.
#include <cstdint>
#include <string>

class XEndOfTurn;
class XGameData;
class XNetPlay;
class XVictoryScreen;
struct XPhaseFlowState;

class XVictoryCheck {
public:
    XVictoryCheck(XVictoryScreen& screen, XPhaseFlowState& flow, const XEndOfTurn& endOfTurn)
        : screen_(screen), flow_(flow), endOfTurn_(endOfTurn) {}
    XVictoryCheck(const XVictoryCheck&) = delete;
    XVictoryCheck& operator=(const XVictoryCheck&) = delete;

    // With onlyCompute, (re)computes the victory result and answers false; otherwise acts on a
    // result: true when the screen was left or restarted (the caller stops).
    bool CheckForVictory(bool onlyCompute);
    // The same scenario again from its start, with the countries as they were dealt (the victory
    // screen's play-again); 0 when it cannot be built (restart_scenario.cpp).
    int RestartScenario();
    // The game's statistics, modally (statistics_dialog.cpp).
    void ShowStatisticsDialog();

private:
    // The local side's state in a network game record (won, lost, surrendered); the results
    // written into the record (the opponent's too unless 0); a network game's result settled in
    // its record, the local side's turn ended and sent first when asked outside the movement
    // display (nothing is settled while the server has not counted the opponent's turn); what
    // follows the victory screen (a network game's last turn and result go to the server, watch
    // mode and the replay end, the choice is carried out: true when the screen was left or
    // restarted); the next scenario of the catalogue started.
    int32_t LocalResultState() const;
    void StoreNetworkResults(int32_t opponentState);
    void SettleNetworkGame(XNetPlay& net, int32_t side, int32_t opponentSide);
    bool ActOnVictoryChoice(int32_t flags, int32_t side, uint32_t dialogFlags, uint32_t result, bool victory,
                            const std::string& loadPath);
    void StartNextScenario();

    // The running game, asked anew each time: a modal wait may leave it.
    XGameData* Game() const;
    int32_t AskTip(int32_t id, const std::wstring& text, const std::wstring& moreText);

    XVictoryScreen& screen_;
    // The phases room's record, where the result is kept.
    XPhaseFlowState& flow_;
    // Names the victory check in the hand-over's log lines.
    const XEndOfTurn& endOfTurn_;
};
