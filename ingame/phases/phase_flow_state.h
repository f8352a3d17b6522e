#pragma once
// What the phase flow, the end of a turn and the victory check keep: whether the phase has begun,
// the warnings already given, the victory result, and the waits on the opponent.
#include <cstdint>
#include <set>

struct XPhaseFlowState {
    // A phase began or a command entered the history since the playback last looked for the
    // automatic end of combat.
    uint8_t phaseBegun = 0;
    // The result of the last victory check (0 undecided).
    int32_t victoryState = 0;
    // The local side ended its turn and waits for the opponent's.
    uint8_t waitingForOpponent = 0;
    // The network game record had no turn of the local side when the game ended (dialog 0x800).
    uint8_t noTurnOnServer = 0;
    // Units the end of the combat phase has already warned about: attackers left idle, units
    // forgotten.
    std::set<int32_t> idleAttackerWarned;
    std::set<int32_t> forgottenUnitWarned;
    // The scenario's own verdict by its Victory() or Defeat(): 0 none, 1 won, 2 lost; the victory
    // check takes it before asking the scenario.
    int32_t scriptedOutcome = 0;
};

// Program-wide flags of the end of turn: a turn is being ended (or sent), the network-lag box is
// open, the player chose to play on after a victory in this run. (The chess clock's time-out and
// its warning are the network room's.)
struct XTurnEndFlags {
    uint8_t endingTurn = 0;
    uint8_t lagBoxOpen = 0;
    uint8_t continueAfterVictory = 0;
};
