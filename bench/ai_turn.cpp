// One turn of the computer player on the sample planet's game against the computer, at the start,
// after a few turns, in the middle of a game (ten turns) and at its end (argument -1: the turn with
// which the computer wins against a side that only ends its turns, found by playing the game once;
// the 40th turn when none wins by then): the median wall time of XAI2::PlayTurn with its stages as counters
// (ms per turn: taking the opponent's turn, the first management, the combat stage, the second management,
// the end of the turn). The baseline ...ReachSearches times, on the same positions, the one-turn reach search
// of every unit of both sides, the work any turn's planning starts from. Positions are rebuilt outside the
// timing for every iteration. The management passes' thirteen steps (both passes summed) are counters too,
// and manage_share is the passes' part of the turn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "bench/bench_size.h"
#include "bench/sample_hot_seat.h"
#include "model/commands/end_phase_cmd.h"
#include "model/commands/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/turn_handover.h"
#include "model/local_game.h"
#include "model/local_game_link.h"

namespace {

// The human side's turn on the screen's copy: its phases and the end of the turn, sent on.
void PlayHumanTurn(XGameData& game) {
    const int32_t side = game.GetLocalSide();
    const int32_t phases[][2] = {{7, 1}, {1, 2}, {2, 5}, {5, 4}, {4, 6}};
    XHistory& main = game.GetMainHistory();
    for (const auto& p : phases) main.AddAndApply(std::make_unique<XEndPhaseCmd>(p[0], p[1], side), false);
    main.AddAndApply(std::make_unique<XEndTurnCmd>(side), false);
    SendTurn(game);
}

// The game against the computer after `turns` turns of both sides, the human's turn just sent.
struct Position {
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
    std::unique_ptr<XAI2> ai;
};

// Plays `turns` turns of both sides (the human's turn of the last one sent); a callback given the
// screen's copy after each of the computer's turns may stop the game early (true).
template <class AfterTurn>
bool Play(int64_t turns, Position& out, AfterTurn afterTurn) {
    gLocalTurnStream->Reset();
    XLocalGameOptions options;
    options.modeFlags = kModeSingle;
    options.localFaction = 1;
    if (!StartLocalGame(out.game, out.copy, "versus_ai.scl", options) || !out.game || !out.copy) return false;
    out.ai = std::make_unique<XAI2>(*out.copy);
    for (int64_t t = 0; t <= turns; ++t) {
        PlayHumanTurn(*out.game);
        if (t == turns) break;
        out.ai->PlayTurn();
        PullSharedCommands(*out.game);
        out.game->GetMainHistory().AppendTo(out.game->GetPreviousHistory(), true, false);
        out.game->GetPreviousHistory().RedoToEnd(false);
        if (afterTurn(t, *out.game)) break;
    }
    return true;
}

constexpr int64_t kEndOfGame = -1;
constexpr int64_t kLongestGame = 40;

// The number of turns before the computer's winning turn, found once by playing the game.
int64_t TurnsBeforeTheEnd() {
    static int64_t turns = -1;
    if (turns >= 0) return turns;
    turns = kLongestGame;
    Position p;
    XLocalGameLink* link = GetLocalGameLink();
    // Asked on the screen's copy, whose scenario script follows the game's events.
    Play(kLongestGame, p, [&](int64_t t, XGameData& game) {
        if (!link || link->CheckForVictory(game) == 0) return false;
        turns = t;
        return true;
    });
    p.ai.reset();
    return turns;
}

// The game against the computer after `turns` turns of both sides (kEndOfGame: just before the
// computer's winning turn), the human's turn just sent.
bool Build(qrvbench::SampleHotSeat&, int64_t turns, Position& out) {
    if (turns == kEndOfGame) turns = TurnsBeforeTheEnd();
    return Play(turns, out, [](int64_t, XGameData&) { return false; });
}

// A counter's name for a step's log text: "Scheduling Purchases Is Done" -> "SchedulingPurchases".
std::string StepKey(const std::string& text) {
    std::string key;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, " Is") == 0 || text.compare(i, 4, " Are") == 0) break;
        if (text[i] != ' ') key += text[i];
    }
    return key;
}

qrvbench::SampleHotSeat& Sample() {
    static qrvbench::SampleHotSeat sample;
    return sample;
}

void BM_AiTurn(benchmark::State& state) {
    if (!Sample().Ready()) {
        state.SkipWithError("the sample content cannot be set up");
        return;
    }
    ai2TurnTimes sum;
    std::vector<std::pair<std::string, double>> steps;
    int64_t turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Position p;
        if (!Build(Sample(), state.range(0), p)) {
            state.SkipWithError("the game against the computer cannot be built");
            return;
        }
        state.ResumeTiming();
        p.ai->PlayTurn();
        state.PauseTiming();
        const ai2TurnTimes& t = p.ai->GetLastTurnTimes();
        sum.opponentTurn += t.opponentTurn;
        sum.firstManagement += t.firstManagement;
        sum.combat += t.combat;
        sum.secondManagement += t.secondManagement;
        sum.endOfTurn += t.endOfTurn;
        if (steps.size() != t.managementSteps.size()) steps.assign(t.managementSteps.size(), {});
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].first = t.managementSteps[i].first;
            steps[i].second += t.managementSteps[i].second;
        }
        ++turns;
        // The player first: its plans still hold the units of the game it plays, and a move
        // assignment would free the games first.
        p.ai.reset();
        p = Position{};
        state.ResumeTiming();
    }
    const double n = turns > 0 ? static_cast<double>(turns) : 1.0;
    // The turns played before the timed one (the end of the game is found, not given).
    state.counters["turns_before"] =
        static_cast<double>(state.range(0) == kEndOfGame ? TurnsBeforeTheEnd() : state.range(0));
    state.counters["opponent_ms"] = sum.opponentTurn / n;
    state.counters["manage1_ms"] = sum.firstManagement / n;
    state.counters["combat_ms"] = sum.combat / n;
    state.counters["manage2_ms"] = sum.secondManagement / n;
    state.counters["end_ms"] = sum.endOfTurn / n;
    const double total = sum.Total();
    state.counters["manage_share"] = total > 0.0 ? (sum.firstManagement + sum.secondManagement) / total : 0.0;
    for (size_t i = 0; i < steps.size(); ++i) {
        char key[64];
        std::snprintf(key, sizeof key, "step%02zu_%s", i + 1, StepKey(steps[i].first).c_str());
        state.counters[key] = steps[i].second / n;
    }
}

void BM_AiTurnReachSearches(benchmark::State& state) {
    if (!Sample().Ready()) {
        state.SkipWithError("the sample content cannot be set up");
        return;
    }
    Position p;
    if (!Build(Sample(), state.range(0), p)) {
        state.SkipWithError("the game against the computer cannot be built");
        return;
    }
    XGameData& game = *p.copy;
    XUnitPtrList units;
    game.CollectLocalUnits(units);
    game.CollectOpponentUnits(units);
    XByteGrid own;
    XByteGrid other;
    game.MarkForbiddenHexes(own, game.GetLocalSide());
    game.MarkForbiddenHexes(other, game.GetOpponentSide());
    XPosList reach;
    for (auto _ : state) {
        for (XUnit* unit : units) {
            reach.clear();
            game.FindReachableHexes(reach, *unit, unit->side == game.GetLocalSide() ? &own : &other, 0,
                                    false);
            benchmark::DoNotOptimize(reach.data());
        }
    }
    state.counters["units"] = static_cast<double>(units.size());
}

void Positions(benchmark::internal::Benchmark* b) {
    b->Arg(0);
    if (BenchSize(1, 0) != 0) b->Arg(3)->Arg(10)->Arg(kEndOfGame);
}

}  // namespace

BENCHMARK(BM_AiTurn)
    ->Apply(Positions)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(BenchSize(5, 1))
    ->ReportAggregatesOnly(BenchSize(1, 0) != 0)
    ->Iterations(BenchSize(5, 1));
BENCHMARK(BM_AiTurnReachSearches)->Apply(Positions)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
