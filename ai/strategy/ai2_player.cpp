/*
 * Plays one side's whole turn: it applies the opponent's commands to this copy, plans, buys and
 * fights phase by phase, then tries the finished turn and sends it. Decisions become commands that
 * pass through Issue, which keeps process-wide counts of what the rules took or refused, while
 * EndPhase marks the phase borders in the history. Those borders are read back later to cut out
 * the combat commands and restore their issued order. The order of steps in PlayTurn matters,
 * since later stages work on the state and history that earlier ones left.
 */
#include "ai/strategy/ai2_player.h"

#include <atomic>
#include <chrono>

#include "ai/analysis/path_finder.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "ai/plans/country_plan.h"
#include "ai/strategy/plan_manager.h"
#include "ai/strategy/plan_manager_tactics.h"
#include "ai/strategy/turn_check.h"
#include "ai/tactics/history_optimizer.h"
#include "ai/tactics/tactic.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tactics/transport/transport_steps_impl.h"
#include "core/base/crc32.h"
#include "core/base/user_data/log.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/ai_vs_ai.h"
#include "model/history/persona.h"
#include "model/history/shared_command_streams.h"
#include "model/history/turn_handover.h"
#include "model/serial_io.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"

namespace {

constexpr int32_t kSaveMarker = -200;

// Atomic because several players can run in one process, on different threads, and all add to the
// same totals.
std::atomic<int64_t> gRefusedIssued{0};
std::atomic<int64_t> gRefusedReceived{0};
std::atomic<int64_t> gRefusedChecked{0};
std::atomic<int64_t> gTurnsUnchecked{0};
std::atomic<int64_t> gTurnsParted{0};
std::atomic<int64_t> gShotsIssued{0};
std::atomic<int64_t> gMovesIssued{0};
std::atomic<int64_t> gLoadsIssued{0};
// Indexed directly by side, 1 or 2; entry 0 stays unused.
std::atomic<int64_t> gUnitsBought[3] = {0, 0, 0};
std::atomic<int64_t> gDisclosures[3] = {0, 0, 0};
std::atomic<int64_t> gBoughtByType[3][100] = {};
std::function<void(const XGameData&, ai2TurnMoment)> gTurnObserver;

// The race of the player record's unit set: faction 1 plays the aliens (race 1), faction 0 the
// humans (race 0), whose types are the first row of the kind tables.
int32_t RaceOf(const XGameData& game) {
    return game.GetLocalPlayer().GetFaction() == 1 ? 1 : 0;
}

// Milliseconds since the mark, and the mark moved to now.
double Lap(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}

}  // namespace

void SetAiTurnObserver(std::function<void(const XGameData& game, ai2TurnMoment moment)> observer) {
    gTurnObserver = std::move(observer);
}

// The checksum depends on the order of the words as well as their values, so two copies match only
// if their unit stores also list the units in the same order. Absent countries add nothing, and
// each present one carries its id, so a gap cannot pass for another country.
uint32_t ai2GameStateDigest(const XGameData& game) {
    std::vector<int32_t> words;
    for (const auto& [id, unit] : game.GetUnitStore().Units()) {
        words.insert(words.end(), {id, unit->type.type, unit->side, unit->pos.x, unit->pos.y, unit->hitPoints,
                                   unit->baseId, unit->carried});
    }
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = game.GetCountry(id);
        if (c) words.insert(words.end(), {id, c->capitalOwnerSide, c->invaderSide, c->disclosed});
    }
    return Crc32(words.data(), words.size() * sizeof(int32_t));
}

ai2RefusalCounts GetAiRefusalCounts() {
    return {gRefusedIssued.load(), gRefusedReceived.load(), gRefusedChecked.load(), gTurnsUnchecked.load(),
            gTurnsParted.load()};
}

int64_t GetAiShotCount() {
    return gShotsIssued.load();
}

int64_t GetAiMoveCount() {
    return gMovesIssued.load();
}

int64_t GetAiLoadCount() {
    return gLoadsIssued.load();
}

ai2PurchaseCounts GetAiPurchaseCounts() {
    ai2PurchaseCounts counts;
    for (int side = 1; side <= 2; ++side) {
        counts.units[side] = gUnitsBought[side].load();
        counts.disclosures[side] = gDisclosures[side].load();
        for (size_t type = 0; type < counts.byType[side].size(); ++type)
            counts.byType[side][type] = gBoughtByType[side][type].load();
    }
    return counts;
}

// Members are built in the order the class declares them, not the order written here. The script
// policy needs the tables, and the situation needs the optimizer, tables and policy, so those
// declarations must stay ahead of their users.
XAI2::XAI2(XGameData& game)
    : game_(game),
      historyOptimizer_(std::make_unique<ai2HistoryOptimizer>(game)),
      tables_(std::make_unique<ai2Tables>(RaceOf(game))),
      scriptPolicy_(std::make_unique<ai2ScriptPolicy>(game, *tables_)),
      situation_(std::make_unique<ai2Situation>(game, *historyOptimizer_, *tables_, *scriptPolicy_)),
      pathFinder_(std::make_unique<ai2PathFinder>(game)),
      planManager_(std::make_unique<ai2PlanManager>(game)),
      turnCheck_(std::make_unique<ai2TurnCheck>(game)) {
    planManager_->Attach(*historyOptimizer_, *situation_, *pathFinder_, *scriptPolicy_);
    // The manager reports increments, and ShowProgress stores the new total, so they add up: at
    // 40, steps of 3 and 2 show 43 and then 45.
    planManager_->SetProgressSink([this](int32_t step) { ShowProgress(progress_ + step); });
}

XAI2::~XAI2() = default;

int XAI2::Issue(XBasicCmdPtr command) {
    const int32_t type = command ? command->GetTypeId() : 0;
    // Kept so that an accepted set-up can be asked for its unit after the call; it is not read
    // when the command was refused.
    const XBasicCmd* issued = command.get();
    const int result = AddToHistory(game_, command, false);
    if (result == 0) {
        ++gRefusedIssued;
        LogError("XAI2: the rules refused command %d of side %d", type, game_.GetLocalSide());
    } else if (type == cmdtype::kFire || type == cmdtype::kFire2 || type == cmdtype::kBomb) {
        ++gShotsIssued;
    } else if (type == cmdtype::kMove) {
        ++gMovesIssued;
    } else if (type == cmdtype::kLoad || type == cmdtype::kUnload) {
        // The side is checked before the purchase counters because it indexes arrays of three.
        ++gLoadsIssued;
    } else if (const int32_t side = game_.GetLocalSide(); side == 1 || side == 2) {
        if (type == cmdtype::kSetup) {
            ++gUnitsBought[side];
            // The type is read from the unit the accepted command created, and the bounds test
            // keeps it inside the 100 entries; a type outside them still counts in the side's
            // total.
            const XUnit* unit = game_.GetUnit(issued->GetActiveUnit());
            if (unit && unit->type.type >= 0 && unit->type.type < 100) ++gBoughtByType[side][unit->type.type];
        }
        if (type == cmdtype::kDiscloseCountry) ++gDisclosures[side];
    }
    return result;
}

void XAI2::EndPhase(int32_t phase) {
    const int32_t side = game_.GetLocalSide();
    // The command records the phase being left, so it must be built before SetPhase overwrites it.
    Issue(std::make_unique<XEndPhaseCmd>(game_.GetPhase(), phase, side));
    game_.SetPhase(phase);
    if (phase == kPhaseEndTurn) Issue(std::make_unique<XEndTurnCmd>(side));
}

void XAI2::TakeOpponentTurn() {
    PullSharedCommands(game_);
    XHistory& previous = game_.GetPreviousHistory();
    game_.GetMainHistory().AppendTo(previous, true, false);
    // Redoing the appended commands is what applies them to this copy; the result is the number it
    // could not apply.
    gRefusedReceived += previous.RedoToEnd(false);
}

void XAI2::SearchDanger() {
    XByteGrid mask;
    // The mask is made for the opponent's side, because the search measures where its units can
    // go, not ours.
    game_.MarkForbiddenHexes(mask, game_.GetOpponentSide());
    pathFinder_->Search(mask, nullptr, false);
}

bool XAI2::IsQuiet() const {
    return IsAiVsAiRunning() || gNetworkAIGame != 0;
}

void XAI2::ShowProgress(int32_t percent) {
    // Stored even when nothing is displayed, because the manager's increments build on it.
    progress_ = percent;
    if (IsQuiet()) return;
    if (XComputerPlayerProgress* progress = GetComputerPlayerProgress()) progress->Set(percent);
}

void XAI2::PlayTurn() {
    auto mark = std::chrono::steady_clock::now();
    times_ = {};
    XMemoryStream& own = game_.GetPersonaBuffer();
    if (own.Size() != 0) own.Reset();
    game_.SetPhase(kPhaseShowMovement);
    XComputerPlayerProgress* progress = IsQuiet() ? nullptr : GetComputerPlayerProgress();
    if (progress) {
        progress->Show(game_.GetLocalSide() == 1 ? 2 : 3);
        progress->Set(0);
    }
    progress_ = 0;
    SearchDanger();
    planManager_->Reset();
    LogDebug("AI playing turn...");
    TakeOpponentTurn();
    // Noted after the opponent's turn is applied and before the first command of our own, so the
    // later check has the state this turn began from.
    turnCheck_->NoteTurnStart();
    if (gTurnObserver) gTurnObserver(game_, ai2TurnMoment::kTaken);
    LogDebug("AI thinking ...");
    // Each lap starts where the last one ended, so the five times leave no gap. This one also
    // takes in the danger search and plan reset above.
    times_.opponentTurn = Lap(mark);

    EndPhase(kPhaseGuerilla);
    aiLog("First Management Starts");
    planManager_->PreparePlans();
    planManager_->RunManagement();
    AddPassSteps();
    aiLog("First Management Is Done");
    DumpPlans();
    MakePurchases();
    ShowProgress(40);
    times_.firstManagement = Lap(mark);

    EndPhase(kPhaseCombat);
    aiLog("Combat Starts");
    historyOptimizer_->NoteCombatStart();
    RunCombat();
    ShowProgress(60);
    aiLog("Combat Is Over");
    // Must come before the optimizer runs, which rewrites these commands, and before the next
    // EndPhase, because the copy takes everything up to the end of the history.
    KeepIssuedCombat();
    historyOptimizer_->Run();
    aiLog("Combat History Optimized");
    times_.combat = Lap(mark);
    // Combat has moved and removed units, so the danger grid and the plans are built anew for the
    // second management pass.
    SearchDanger();
    planManager_->Reset();

    EndPhase(kPhaseDeployment);
    aiLog("Second Management Starts");
    planManager_->RunManagement();
    AddPassSteps();
    aiLog("Second Management Is Done");
    ShowProgress(100);
    MakePurchases();

    EndPhase(kPhaseDisclose);
    // The call is repeated in each buying phase because it takes only the purchases whose slot
    // matches the current phase.
    MakePurchases();
    // Nothing keyed by this turn's resources may outlive them.
    situation_->EndOfTurn();
    times_.secondManagement = Lap(mark);

    // With a zero low byte the turn stays open in the disclose phase, neither ended nor sent,
    // until FinishTurn does both.
    if ((game_.GetModeFlags() & 0xFF) != 0) {
        EndPhase(kPhaseEndTurn);
        LogDebug("AI has made move");
        SendCheckedTurn();
    }
    if (progress) progress->Hide();
    times_.endOfTurn = Lap(mark);
}

void XAI2::AddPassSteps() {
    const auto& steps = planManager_->GetLastPassSteps();
    // PlayTurn clears the times, so the first pass is copied whole and the second, having as many
    // steps, is added to it: 12 ms and then 8 ms read 20.
    if (times_.managementSteps.size() != steps.size()) {
        times_.managementSteps = steps;
        return;
    }
    for (size_t i = 0; i < steps.size(); ++i) times_.managementSteps[i].second += steps[i].second;
}

void XAI2::MakePurchases() {
    const int32_t phase = game_.GetPhase();
    const int32_t slot = ai2PhaseToSlot(phase);
    const int32_t side = game_.GetLocalSide();
    ai2PlanList plans;
    planManager_->GetPlans().Collect(plans);
    for (ai2GenericPlan* plan : plans) {
        // Walks a copy of the list, since swapping a purchase for the bought unit changes the
        // plan's own list during the loop.
        for (ai2MyVirtualUnit* planned : std::vector<ai2MyVirtualUnit*>(plan->purchases)) {
            XCountry* country = planned->GetCountry();
            // Purchases meant for a later turn or another slot, or still without a hex or country,
            // stay in the plan untouched.
            if (planned->GetTurn() >= 1 || planned->GetSlot() != slot || planned->position == kNoPos || !country)
                continue;
            // Goes ahead of the set-up so that the country is already disclosed when the unit is
            // placed there.
            if (phase == kPhaseDisclose && game_.IsLocalSecretAlly(country))
                Issue(std::make_unique<XDiscloseCountryCmd>(country->id, side));
            auto setup = std::make_unique<XSetupCmd>(tables_->OwnType(planned->GetKind()), country->id,
                                                     planned->position.x, planned->position.y, phase, -1);
            setup->SetUnitId(planned->scriptTag);
            const XSetupCmd& command = *setup;
            // A refused purchase also stays in its plan, and the reference to the command is not
            // used again.
            if (Issue(std::move(setup)) == 0) continue;
            XUnit* unit = game_.GetUnit(command.GetActiveUnit());
            if (!unit) continue;
            auto bought = std::make_unique<ai2RealUnit>(unit, true, phase > kPhaseCombat);
            // The coefficients are copied from the planned unit after its removal, so
            // RemoveResource must leave the object alive. Handing over ownership comes last
            // because the lines before it still use the pointer.
            plan->AddResource(*bought);
            plan->RemoveResource(*planned);
            plan->CopyUnitCoefficients(*bought, *planned);
            planManager_->AddOwnRealUnit(std::move(bought));
        }
    }
}

void XAI2::RunCombat() {
    std::vector<ai2RealUnit*> own;
    std::vector<ai2RealUnit*> opponents;
    // Planned units that do not exist yet yield no real unit and take no part in combat.
    for (ai2Resource* r : planManager_->GetResources()) {
        if (ai2RealUnit* unit = r->AsRealUnit()) (unit->IsOwn() ? own : opponents).push_back(unit);
    }
    ai2PlanManagerTactics plans(*planManager_, game_, scriptPolicy_.get());
    ai2Tactic tactic;
    tactic.Setup(game_, [this](XBasicCmdPtr command) { return Issue(std::move(command)); });
    tactic.SetProgressSink([this](int32_t percent) { ShowProgress(percent); });
    // The transports' steps: their pickups, special operations, goals and advance.
    ai2TransportStepsImpl transports(
        game_, *pathFinder_, [this](XBasicCmdPtr command) { return Issue(std::move(command)); },
        [](ai2GenericPlan* plan, const ai2GenericUnit& unit) -> const XIntGrid* {
            return plan ? plan->GetResourceGrid(unit) : nullptr;
        });
    // A defending country plan keeps the unit on its capital there.
    transports.SetDefenceHold([](const ai2TacticUnit& u) {
        const ai2Plan* plan = u.plan ? u.plan->AsPlan() : nullptr;
        return plan && plan->defenceMode && u.Hex() == plan->GetCountry().capital;
    });
    // The tactic gets only a pointer, so this local object has to live until Run returns.
    tactic.SetTransportSteps(&transports);
    tactic.Run(own, opponents, plans);
}

void XAI2::FinishTurn() {
    EndPhase(kPhaseEndTurn);
    LogDebug("AI has made move");
    SendCheckedTurn();
}

void XAI2::KeepIssuedCombat() {
    issuedCombat_.clear();
    const XHistory::List& commands = game_.GetMainHistory().Commands();
    // The scan does not stop at the first match, so the last entry into combat wins. After a
    // set-up, the change to combat, a move and a shot, only the move and the shot are kept.
    // Without such a phase change the copy would start at the beginning of the history.
    auto from = commands.begin();
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        if ((*it)->GetTypeId() == cmdtype::kEndPhase &&
            static_cast<const XEndPhaseCmd&>(**it).PhaseEntered() == kPhaseCombat)
            from = std::next(it);
    }
    // Clones are needed because the history keeps its own commands, which the optimizer then
    // rearranges.
    for (auto it = from; it != commands.end(); ++it) issuedCombat_.push_back((*it)->Clone());
}

bool XAI2::RestoreIssuedCombat() {
    // Also the case when combat issued no commands; the history is then left as it is.
    if (issuedCombat_.empty()) return false;
    XHistory& main = game_.GetMainHistory();
    XHistory::List after;
    main.DetachCombatCommands(after);
    // The rewritten combat ends where the next phase starts.
    auto rest = after.begin();
    while (rest != after.end() && (*rest)->GetTypeId() != cmdtype::kEndPhase) ++rest;
    // Drops the rewritten combat and keeps the rest. If the detached list is shot, move, phase
    // change, set-up and the kept list is move, shot, the history ends as move, shot, phase
    // change, set-up.
    after.erase(after.begin(), rest);
    for (XBasicCmdPtr& c : issuedCombat_) main.Append(std::move(c));
    for (XBasicCmdPtr& c : after) main.Append(std::move(c));
    // The pointers have been moved out, so the list is emptied and a second restore in the same
    // turn returns false.
    issuedCombat_.clear();
    main.MoveToEnd();
    return true;
}

void XAI2::SendCheckedTurn() {
    ai2TurnCheckResult check = turnCheck_->Check();
    // The order the commands were issued in is the one this copy applied: sent so, the other copy
    // walks the same hexes in the same order, whatever the rewrite got wrong.
    if ((check.refused != 0 || check.differs) && RestoreIssuedCombat()) {
        gRefusedChecked += check.refused;
        if (check.differs) ++gTurnsParted;
        LogError("XAI2: side %d sends its combat commands in the order they were issued instead",
                 game_.GetLocalSide());
        // The first result was counted above and the second is counted below, so 2 refusals and
        // then none add 2, while a turn that differs both times adds 2 to the parted count. The
        // turn is sent whatever this second check says.
        check = turnCheck_->Check();
    }
    if (!check.checked) ++gTurnsUnchecked;
    gRefusedChecked += check.refused;
    if (check.differs) ++gTurnsParted;
    issuedCombat_.clear();
    SendTurn(game_);
    if (gTurnObserver) gTurnObserver(game_, ai2TurnMoment::kSent);
}

void XAI2::DumpPlans() {
    if (IsAiVsAiRunning()) return;
    planManager_->Dump();
}

bool XAI2::Save(XStream& stream) {
    // The marker goes first because Load tests it before reading any plan data; if writing it
    // fails, the plans are not written.
    return serial::WriteI32(stream, kSaveMarker) && planManager_->Save(stream);
}

bool XAI2::Load(XStream& stream) {
    int32_t marker = 0;
    // A failed read leaves the marker at whatever ReadI32 stored, or 0, and that value is what the
    // log shows. The manager is not touched until the marker has matched.
    if (!serial::ReadI32(stream, marker) || marker != kSaveMarker) {
        LogError("XAI2::Load: no computer player state (marker %d)", marker);
        return false;
    }
    if (!planManager_->Load(stream)) return false;
    aiLog("Loaded");
    return true;
}
