#pragma once
// The game against the computer as the window starts it: the person's side on the screen's copy of
// the game (played here by a test player), the computer player on its own copy. After each of the
// computer's turns the screen's copy takes it and the scenario is asked whether the game is
// decided, as the in-game screen asks it; every command either side issues must be taken by the
// rules, every turn must apply on the other copy, and both copies must stay the same game.
#include <cstdint>
#include <memory>
#include <string>

#include "ai/strategy/ai2_player.h"
#include "ai/tests/strategy/test_opponents.h"
#include "core/base/random.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"

namespace aitest {

struct SinglePlayerResult {
    bool played = false;
    int32_t winner = 0;  // the scenario's answer: 1 the person's side, 2 the computer's, 0 none
    int32_t turns = 0;   // turns of the computer played
    int64_t refusedIssued = 0;    // the computer's commands the rules refused
    int64_t refusedReceived = 0;  // the person's commands the computer's copy could not apply
    int64_t refusedChecked = 0;   // the computer's commands the person's copy refused at the check
    int64_t divergences = 0;      // hand-overs after which the two copies differed
    int64_t compared = 0;
    TestPlayerCounts person;
};

// Plays the scenario (the person on side 1, the computer on side 2) for at most `turns` turns of
// each side, the game's generator seeded with `seed` and the test player drawing from it too.
inline SinglePlayerResult PlaySinglePlayerGame(const std::string& scenario, TestOpponent opponent, uint32_t seed,
                                               int32_t turns) {
    SinglePlayerResult result;
    XLocalGameLink* link = GetLocalGameLink();
    if (!link) return result;
    XSrand(seed);
    EnsureSharedCommandStreams();
    gLocalTurnStream->Reset();
    XLocalGameOptions options;
    options.modeFlags = kModeSingle;
    options.localFaction = 1;
    std::unique_ptr<XGameData> screen;
    std::unique_ptr<XGameData> copy;
    if (!StartLocalGame(screen, copy, scenario, options) || !screen || !copy || !screen->IsReady() ||
        !copy->IsReady())
        return result;
    // The person's sent turn must be what the computer's copy holds once it has taken it.
    uint32_t sent = 0;
    const auto personTurn = [&](const XGameData& game, bool handedOn) {
        if (handedOn) sent = ai2GameStateDigest(game);
    };
    SetAiTurnObserver([&](const XGameData& game, ai2TurnMoment moment) {
        if (moment != ai2TurnMoment::kTaken) return;
        ++result.compared;
        if (ai2GameStateDigest(game) != sent) ++result.divergences;
    });
    const ai2RefusalCounts before = GetAiRefusalCounts();
    {
        XAI2 computer(*copy);
        TestPlayer person(*screen, opponent, seed, personTurn, result.person);
        result.played = true;
        for (int32_t t = 0; t < turns && result.winner == 0; ++t) {
            person.PlayOwnTurn();
            computer.PlayTurn();
            ++result.turns;
            person.TakeTurn();
            ++result.compared;
            if (ai2GameStateDigest(*screen) != ai2GameStateDigest(*copy)) ++result.divergences;
            result.winner = link->CheckForVictory(*screen);
        }
    }
    SetAiTurnObserver(nullptr);
    const ai2RefusalCounts after = GetAiRefusalCounts();
    result.refusedIssued = after.issued - before.issued;
    result.refusedReceived = after.received - before.received;
    result.refusedChecked = after.checked - before.checked;
    return result;
}

}  // namespace aitest
