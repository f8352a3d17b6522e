// One turn of the computer player, timed on two kinds of position: the opening of the sample
// planet's game against the computer (argument 0: the computer's first turn after a person's
// first), and a contested computer-against-computer deathmatch on the planet (a positive argument:
// the red side's turn after that many turns of both sides, the countries dealt by a fixed seed, as
// an AI-against-AI run deals them); contested positions are where turns run longest. The median
// wall time of XAI2::PlayTurn is timed with its stages as counters (ms per turn: taking the
// opponent's turn, the first management, the combat stage, the second management, the end of
// the turn), and `units` counts the fighting units of both sides on the position. The baseline
// ...ReachSearches times, on the same positions, the one-turn reach search of every unit of both
// sides, the work any turn's planning starts from. Positions are rebuilt outside the timing for
// every iteration. The management passes' thirteen steps (both passes summed) are counters too,
// and manage_share is the passes' part of the turn. Every run carries the same counters, so that
// the CSV output (--benchmark_format=csv) has one column per counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "bench/bench_size.h"
#include "core/base/random.h"
#include "model/games/ai_vs_ai.h"
#include "model/countries/country_list.h"
#include "model/game_phases.h"
#include "model/player.h"
#include "bench/sample_hot_seat.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/turn_handover.h"
#include "model/games/local_game.h"
#include "model/links/local_game_link.h"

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

// A position: the game whose computer player is timed (`ai` plays on `copy`), the other side's
// game and, for a contested position, the other computer player.
struct Position {
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
    std::unique_ptr<XAI2> ai;
    std::unique_ptr<XAI2> other;
    std::unique_ptr<XAiVsAiRunMark> running;
};

// Frees the players before their games: a player's plans hold the units of the game it plays.
void Clear(Position& p) {
    p.ai.reset();
    p.other.reset();
    p = Position{};
}

// The game against the computer with the person's first turn just sent.
bool BuildOpening(Position& out) {
    gLocalTurnStream->Reset();
    XLocalGameOptions options;
    options.modeFlags = kModeSingle;
    options.localFaction = 1;
    if (!StartLocalGame(out.game, out.copy, "versus_ai.scl", options) || !out.game || !out.copy) return false;
    out.ai = std::make_unique<XAI2>(*out.copy);
    PlayHumanTurn(*out.game);
    return true;
}

// The contested game: the sample deathmatch with the countries this seed deals (seed 20261215
// gives a game of landings and sea transports whose middle turns are among the longest).
constexpr const char* kContestScenario = "scenarios/net/deathmatch.scl";
constexpr int32_t kContestMode = kModeRandomCountries;
constexpr uint32_t kContestSeed = 20261215;

std::unique_ptr<XPlayer> ComputerSide(int32_t faction) {
    auto player = std::make_unique<XPlayer>();
    player->SetFaction(faction);
    player->computer = 1;
    return player;
}

// Red's game (timed) after `turns` turns of both computer players, green's turn just sent.
bool BuildContest(int64_t turns, Position& out) {
    XLocalGameLink* link = GetLocalGameLink();
    std::unique_ptr<XLocalScenario> scenario = link ? link->CreateScenario() : nullptr;
    XCountryList countries;
    if (!scenario || !scenario->Load(kContestScenario) || !countries.LoadFromMap(scenario->GetMapName()))
        return false;
    XSrand(kContestSeed);
    scenario->AssignRandomCountries(countries, 1, 2, nullptr, nullptr, 2, 10);
    scenario.reset();
    out.running = std::make_unique<XAiVsAiRunMark>();
    out.copy = std::make_unique<XGameData>(kContestScenario, kContestMode, 0, ComputerSide(1), ComputerSide(0),
                                           &countries, true);
    out.game = std::make_unique<XGameData>(kContestScenario, kContestMode, 0, ComputerSide(0), ComputerSide(1),
                                           &countries, true);
    if (!out.copy->IsReady() || !out.game->IsReady()) return false;
    out.ai = std::make_unique<XAI2>(*out.copy);
    out.other = std::make_unique<XAI2>(*out.game);
    gLocalTurnStream->Reset();
    for (int64_t t = 0; t < turns; ++t) {
        out.ai->PlayTurn();
        NormaliseLocalTurnStream(*out.copy);
        out.other->PlayTurn();
        NormaliseLocalTurnStream(*out.game);
    }
    return true;
}

bool Build(int64_t position, Position& out) {
    return position == 0 ? BuildOpening(out) : BuildContest(position, out);
}

// The fighting units of both sides (markers and capitals aside).
int32_t FightingUnits(const XGameData& game) {
    int32_t n = 0;
    for (const auto& [id, unit] : game.GetUnitStore().Units())
        if (unit->hitPoints > 0 && unit->type.type < 43 && (unit->side == 1 || unit->side == 2)) ++n;
    return n;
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
    int32_t units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Position p;
        if (!Build(state.range(0), p)) {
            state.SkipWithError("the position cannot be built");
            return;
        }
        units = FightingUnits(*p.copy);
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
        Clear(p);
        state.ResumeTiming();
    }
    const double n = turns > 0 ? static_cast<double>(turns) : 1.0;
    state.counters["turns_before"] = static_cast<double>(state.range(0));
    state.counters["units"] = units;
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
    if (!Build(state.range(0), p)) {
        state.SkipWithError("the position cannot be built");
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
    state.counters["turns_before"] = static_cast<double>(state.range(0));
    state.counters["units"] = FightingUnits(game);
    Clear(p);
}

// The opening, then the contested game's turns 5, 10 and 20 (left out of the test suite's
// smoke run: playing up to them takes most of a minute).
void Positions(benchmark::internal::Benchmark* b) {
    b->Arg(0);
    if (BenchSize(1, 0) != 0) b->Arg(5)->Arg(10)->Arg(20);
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
