#pragma once
// The computer player: it plays whole turns of one side on its own copy of the game. It reads the
// opponent's finished turn from the copy's shared command stream, walks its phases (guerilla,
// combat, deployment, disclose) and ends its turn, every decision reaching the game only as
// commands appended with AddToHistory; the turn then reaches the other copy.
//
// It owns its members and the scratch grids they keep, so two players (the computer-against-
// computer run) and a player on a worker thread beside the screen never share working state. It
// draws random numbers only from the game's generator and decides nothing by the order of
// addresses.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/commands/basic_cmd.h"
#include "model/history/history.h"
#include "model/links/computer_player.h"

class XGameData;
class ai2Tables;
class ai2HistoryOptimizer;
class ai2PathFinder;
class ai2ScriptPolicy;
class ai2PlanManager;
class ai2Situation;
class ai2TurnCheck;

// Commands the rules refused, summed over every computer player of the process: those the players
// issued themselves, and those of the opponent's turn that a player's copy could not apply. Before
// a turn leaves, it is tried on the other side's copy (turn_check.h): the commands refused there,
// the turns that could not be tried and the turns after which that copy differed are counted too.
struct ai2RefusalCounts {
    int64_t issued = 0;
    int64_t received = 0;
    int64_t checked = 0;
    int64_t unchecked = 0;
    int64_t parted = 0;
};
ai2RefusalCounts GetAiRefusalCounts();
// Shots (fire and bombing commands) the computer players of the process issued and the rules took.
int64_t GetAiShotCount();
// Unit moves the computer players of the process issued and the rules took.
int64_t GetAiMoveCount();
// Loads and unloads the computer players of the process issued and the rules took.
int64_t GetAiLoadCount();
// Set-up commands (units bought) and disclosures the computer players of the process issued and
// the rules took, for side 1 or 2.
struct ai2PurchaseCounts {
    int64_t units[3] = {0, 0, 0};
    int64_t disclosures[3] = {0, 0, 0};
    // The units bought by side (index 1 and 2) and unit type (0..99).
    std::array<int64_t, 100> byType[3] = {};
};
ai2PurchaseCounts GetAiPurchaseCounts();

// A computer player's copy of the game at the two moments both copies must agree on: when it has
// taken the opponent's turn, and when it hands its own turn on.
enum class ai2TurnMoment { kTaken, kSent };
// Told every such moment of every computer player of the process (none: nobody is told). Tests
// compare the two copies of a game with it.
void SetAiTurnObserver(std::function<void(const XGameData& game, ai2TurnMoment moment)> observer);
// A digest of what both copies of a game share: every unit (id, type, side, hex, hit points,
// carrier) and every country's holder, invader and disclosure.
uint32_t ai2GameStateDigest(const XGameData& game);

// Where the last turn's time went, in milliseconds (wall clock; only reported, never decided on).
struct ai2TurnTimes {
    double opponentTurn = 0;      // taking and applying the opponent's turn
    double firstManagement = 0;   // the danger search, the first management pass and its purchases
    double combat = 0;            // the combat stage and the rewriting of its history
    double secondManagement = 0;  // the second search, pass and purchases, the disclosures
    double endOfTurn = 0;         // the end of the turn and its hand-over
    // The thirteen steps of the management passes, both passes summed, in the order they run.
    std::vector<std::pair<std::string, double>> managementSteps;
    double Total() const { return opponentTurn + firstManagement + combat + secondManagement + endOfTurn; }
};

class XAI2 : public XAITemplate {
public:
    explicit XAI2(XGameData& game);
    ~XAI2() override;
    XAI2(const XAI2&) = delete;
    XAI2& operator=(const XAI2&) = delete;

    void PlayTurn() override;
    void DumpPlans() override;
    // The marker -200, then the plan manager's data.
    bool Save(XStream& stream) override;
    // Refuses, with one log line and the player's state unchanged, a state whose marker is not
    // -200 or whose plans do not read (see ai2PlanManager::Load).
    bool Load(XStream& stream) override;
    // Ends the turn that PlayTurn left open in phase 4, and sends it.
    void FinishTurn() override;

    // Appends the phase change from the game's phase to phase (and the end of the turn when it
    // is END TURN) and sets the game's phase.
    void EndPhase(int32_t phase);

    XGameData& GetGame() const { return game_; }
    const ai2TurnTimes& GetLastTurnTimes() const { return times_; }
    ai2PlanManager& GetPlanManager() const { return *planManager_; }
    ai2HistoryOptimizer& GetHistoryOptimizer() const { return *historyOptimizer_; }
    ai2PathFinder& GetPathFinder() const { return *pathFinder_; }
    ai2ScriptPolicy& GetScriptPolicy() const { return *scriptPolicy_; }
    ai2Situation& GetSituation() const { return *situation_; }

private:
    // Appends the command to the game through AddToHistory; a refusal is counted and logged.
    int Issue(XBasicCmdPtr command);
    // The opponent's finished turn, applied to this copy behind the earlier turns.
    void TakeOpponentTurn();
    // Turns the plans' purchases of the current phase and turn, those with a set-up hex, into
    // set-up commands (in the disclose phase a secret ally is disclosed before its first one); the
    // bought units replace the purchases in their plans.
    void MakePurchases();
    // The combat stage over the pass's unit resources: the move search, then the fire.
    void RunCombat();
    // The danger grid from the opponent's units, where they may go.
    void SearchDanger();
    bool IsQuiet() const;
    void ShowProgress(int32_t percent);
    // Adds the last pass's step times to the turn's.
    void AddPassSteps();
    // Tries the turn on the other side's copy, counts what it refused, and hands the turn over.
    // When the copy refuses a command, the combat commands go back to the order in which they
    // were issued (and applied here), and that turn is tried again.
    void SendCheckedTurn();
    // Copies of the combat commands as issued, before the combat history is rewritten.
    void KeepIssuedCombat();
    // Puts the kept combat commands in place of the rewritten ones; false when none were kept.
    bool RestoreIssuedCombat();

    XGameData& game_;
    ai2TurnTimes times_;
    int32_t progress_ = 0;
    std::unique_ptr<ai2HistoryOptimizer> historyOptimizer_;
    std::unique_ptr<ai2Tables> tables_;
    std::unique_ptr<ai2ScriptPolicy> scriptPolicy_;
    std::unique_ptr<ai2Situation> situation_;
    std::unique_ptr<ai2PathFinder> pathFinder_;
    std::unique_ptr<ai2PlanManager> planManager_;
    std::unique_ptr<ai2TurnCheck> turnCheck_;
    XHistory::List issuedCombat_;
};
