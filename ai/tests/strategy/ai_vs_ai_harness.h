#pragma once
// Computer-against-computer games on the sample content, as every computer-player change is judged:
// both sides are XAI2, the game is played to a victory or the turn limit, every command a player
// issues must be accepted by the rules and every command of the other side's turn must apply on
// the receiving copy. A game is decided by the scenario's own victory check, asked after every
// hand-over as the in-game screen asks it after a turn (the screen's end of turn first counts the
// turn in the script); a run the balance stopped is undecided, whatever its result line says.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "ai/tactics/command_sink.h"
#include "ai/tests/strategy/test_opponents.h"
#include "core/base/crc32.h"
#include "core/base/random.h"
#include "core/base/user_data/settings.h"
#include "model/games/ai_vs_ai.h"
#include "model/links/local_game_link.h"
#include "model/units/unit_desc.h"
#include "platform/sys/files.h"

namespace aitest {

// A positive number from the environment (run sizes of the long tests), else the fallback.
inline int64_t EnvNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}

struct AiVsAiResult {
    bool played = false;
    std::vector<uint8_t> replay;
    std::string resultLine;
    int64_t refusedIssued = 0;
    int64_t refusedReceived = 0;
    // The turn check before a turn leaves: commands the other side's copy refused there, turns
    // that could not be tried, turns after which that copy differed from the sender's.
    int64_t refusedChecked = 0;
    int64_t uncheckedTurns = 0;
    int64_t partedTurns = 0;
    // Commands the combat stage meant to make and the rules refused first, by error code.
    ai2IssueErrorCounts issueErrors{};
    int64_t shots = 0;  // fire and bombing commands the players issued
    int64_t moves = 0;  // unit moves the players issued
    int64_t loads = 0;  // loads and unloads the players issued
    // Half turns whose sent copy and the other copy that took the turn differed (and half turns
    // compared): the two copies of the game must stay the same game.
    int64_t divergences = 0;
    int64_t compared = 0;
    // The replay's checksum: a change of the computer's play changes it.
    uint32_t replayDigest = 0;
    // The units and country states when the last half turn was taken: the play itself, apart from
    // the dealt country table the replay also holds.
    uint32_t finalDigest = 0;
    // Units bought and countries disclosed by side 1 and side 2 (index 1 and 2).
    int64_t bought[3] = {0, 0, 0};
    int64_t disclosed[3] = {0, 0, 0};
    std::array<int64_t, 100> boughtByType[3] = {};
    // The scenario's victory check: the side it gave the game to (0 undecided) and the half
    // turns handed over (the first that it decided, when it did).
    int32_t victor = 0;
    int32_t halfTurns = 0;
    // CPU time of the computer's turns (this thread, from taking the opponent's turn to sending
    // its own), in milliseconds, in the order played.
    std::vector<double> turnCpuMs;
    // Side 1's strength balance (-100..100) and the fighting units left to side 1 and 2 (index 1
    // and 2) when the last half turn was handed on.
    int32_t lastBalance = 0;
    int32_t unitsLeft[3] = {0, 0, 0};
    // What a test opponent did (games against one only).
    TestPlayerCounts testPlayer;
    // One computer turn as the side played it: the units it had when the turn was taken, how many
    // of them stood elsewhere (or were gone) when it was sent, its money then, and what it bought.
    struct TurnTrace {
        int32_t side = 0;
        int32_t owned = 0;
        int32_t moved = 0;
        int32_t money = 0;
        int64_t bought = 0;
    };
    std::vector<TurnTrace> turns;

    bool Draw() const { return resultLine.find("DRAW!") != std::string::npos; }
    // The side the scenario's victory check gave the game to; 0 when it never did (the turn
    // limit, or a stop on the run's balance rules, which decide nothing).
    int32_t Winner() const { return victor; }
    int64_t IssueErrors() const {
        int64_t sum = 0;
        for (int64_t n : issueErrors) sum += n;
        return sum;
    }
    // "code:count" for every code that occurred, "-" for none.
    std::string IssueErrorText() const {
        std::string text;
        for (size_t code = 1; code < issueErrors.size(); ++code) {
            if (issueErrors[code] == 0) continue;
            if (!text.empty()) text += ' ';
            text += std::to_string(code) + ":" + std::to_string(issueErrors[code]);
        }
        return text.empty() ? "-" : text;
    }
};

// Land, sea and air units among those a side bought, by the type's movement class: aircraft are
// class 4, ships the deep-water class 8 (landing platforms too) and the coastal class 3; amphibians
// and everything else fight on land.
struct BoughtByKind {
    int64_t land = 0, sea = 0, air = 0;
};
inline constexpr int32_t kAircraftClass = 4;
inline constexpr int32_t kCoastalClass = 3;
inline constexpr int32_t kDeepWaterClass = 8;
inline BoughtByKind KindsBought(const AiVsAiResult& r, int side) {
    BoughtByKind kinds;
    for (size_t type = 0; type < r.boughtByType[side].size(); ++type) {
        const int64_t n = r.boughtByType[side][type];
        if (n == 0) continue;
        const int32_t moveClass = GetUnitDesc(static_cast<int32_t>(type))->ability;
        (moveClass == kAircraftClass                                  ? kinds.air
         : moveClass == kDeepWaterClass || moveClass == kCoastalClass ? kinds.sea
                                                                      : kinds.land) += n;
    }
    return kinds;
}

// The scenario's victory check on a copy, as the in-game screen asks it after a turn: the turn
// is counted in the script first (the screen's end of turn does that for a person).
inline double ThreadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The value below which the share p (0..1) of the values lies (nearest rank); 0 for none.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

inline int32_t AskVictory(const XGameData& game) {
    XLocalGameLink* link = GetLocalGameLink();
    if (!link) return 0;
    // The link takes the running game as the scripts see it; nothing of the game is changed.
    XGameData& judged = const_cast<XGameData&>(game);
    link->FireEvent(judged, kEventOnEndTurn, 1);
    return link->CheckForVictory(judged);
}

// Plays run `run` of the scenario with the generator seeded, up to `turns` turns, in folder; with a
// test opponent, that player plays side testSide and the computer the other.
inline AiVsAiResult PlayAiVsAi(const std::filesystem::path& folder, const std::string& scenario, int32_t mode,
                               uint32_t seed, int32_t turns, int32_t run,
                               TestOpponent opponent = TestOpponent::kNone, int32_t testSide = 2) {
    AiVsAiResult result;
    SetSettingInt("misc", "AIvsAI_MaxTurns", turns);
    const std::filesystem::path results = folder / "aires.txt";
    std::filesystem::remove(results);
    const ai2RefusalCounts before = GetAiRefusalCounts();
    const ai2IssueErrorCounts errorsBefore = GetAiIssueErrors();
    const int64_t shotsBefore = GetAiShotCount();
    const ai2PurchaseCounts purchasesBefore = GetAiPurchaseCounts();
    const int64_t movesBefore = GetAiMoveCount();
    const int64_t loadsBefore = GetAiLoadCount();
    uint32_t sent = 0;
    bool pending = false;
    const auto observe = [&](const XGameData& game, bool handedOn) {
        const uint32_t digest = ai2GameStateDigest(game);
        result.finalDigest = digest;
        if (handedOn) {
            ++result.halfTurns;
            if (result.victor == 0) result.victor = AskVictory(game);
            result.lastBalance = game.GetBalance(1);
            result.unitsLeft[1] = result.unitsLeft[2] = 0;
            for (const auto& [id, unit] : game.GetUnitStore().Units()) {
                if (unit->hitPoints > 0 && unit->type.type < 43 && (unit->side == 1 || unit->side == 2))
                    ++result.unitsLeft[unit->side];
            }
            sent = digest;
            pending = true;
        } else if (pending) {
            ++result.compared;
            if (digest != sent) ++result.divergences;
            pending = false;
        }
    };
    double turnStart = 0;
    std::vector<std::pair<int32_t, XPOS>> startPositions;
    int64_t boughtAtStart = 0;
    SetAiTurnObserver([&](const XGameData& game, ai2TurnMoment moment) {
        const int32_t side = game.GetLocalSide();
        if (moment == ai2TurnMoment::kTaken) {
            startPositions.clear();
            for (const auto& [id, unit] : game.GetUnitStore().Units()) {
                if (unit->hitPoints > 0 && unit->side == side && unit->type.type < 43)
                    startPositions.emplace_back(id, unit->pos);
            }
            boughtAtStart = GetAiPurchaseCounts().units[side];
            turnStart = ThreadCpuMs();
        } else {
            result.turnCpuMs.push_back(ThreadCpuMs() - turnStart);
            AiVsAiResult::TurnTrace trace;
            trace.side = side;
            trace.owned = static_cast<int32_t>(startPositions.size());
            for (const auto& [id, pos] : startPositions) {
                const XUnit* unit = game.GetUnit(id);
                if (!unit || unit->hitPoints <= 0 || unit->pos != pos) ++trace.moved;
            }
            int32_t own = 0, other = 0;
            game.SumMoney(side, own, other);
            trace.money = own;
            trace.bought = GetAiPurchaseCounts().units[side] - boughtAtStart;
            result.turns.push_back(trace);
        }
        observe(game, moment == ai2TurnMoment::kSent);
    });
    std::unique_ptr<MixedPlayerFactory> mixed;
    if (opponent != TestOpponent::kNone) {
        mixed = std::make_unique<MixedPlayerFactory>(
            opponent, testSide, seed, [&](const XGameData& game, bool handedOn) { observe(game, handedOn); });
    }
    SetAiVsAiDecided([&] { return result.victor != 0; });
    XSrand(seed);
    const std::filesystem::path replay = folder / ("run" + std::to_string(run) + ".rep");
    result.played = RunAiVsAiGames(mode, scenario, 0, replay.string(), run);
    SetAiTurnObserver(nullptr);
    SetAiVsAiDecided(nullptr);
    if (mixed) result.testPlayer = mixed->counts;
    mixed.reset();
    result.moves = GetAiMoveCount() - movesBefore;
    result.loads = GetAiLoadCount() - loadsBefore;
    const ai2RefusalCounts after = GetAiRefusalCounts();
    result.refusedIssued = after.issued - before.issued;
    result.refusedReceived = after.received - before.received;
    result.refusedChecked = after.checked - before.checked;
    result.uncheckedTurns = after.unchecked - before.unchecked;
    result.partedTurns = after.parted - before.parted;
    const ai2IssueErrorCounts errorsAfter = GetAiIssueErrors();
    for (size_t code = 0; code < errorsAfter.size(); ++code)
        result.issueErrors[code] = errorsAfter[code] - errorsBefore[code];
    result.shots = GetAiShotCount() - shotsBefore;
    const ai2PurchaseCounts purchasesAfter = GetAiPurchaseCounts();
    for (int side = 1; side <= 2; ++side) {
        result.bought[side] = purchasesAfter.units[side] - purchasesBefore.units[side];
        result.disclosed[side] = purchasesAfter.disclosures[side] - purchasesBefore.disclosures[side];
        for (size_t type = 0; type < purchasesAfter.byType[side].size(); ++type)
            result.boughtByType[side][type] =
                purchasesAfter.byType[side][type] - purchasesBefore.byType[side][type];
    }
    if (auto bytes = plat::ReadWholeFile(replay.string())) result.replay = *bytes;
    result.replayDigest = Crc32(result.replay.data(), result.replay.size());
    if (auto line = plat::ReadWholeFile(results.string()))
        result.resultLine.assign(line->begin(), line->end());
    return result;
}

}  // namespace aitest
