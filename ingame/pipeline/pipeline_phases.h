#pragma once
// The phase flow's handlers the playback runs: the phase's begin and end, the snapshot of its
// start, the skip, and the victory check.
#include <cstdint>

class XPipelinePhases {
public:
    virtual ~XPipelinePhases() = default;

    // A command of the phase was applied: the automatic end of combat may follow.
    virtual void MarkPhaseBegun() = 0;
    virtual bool PhaseBegun() const = 0;
    virtual void ForgetPhaseBegun() = 0;
    virtual void TakePhaseSnapshot() = 0;
    // The local side's begin handler of the phase entered (guerillas, combat, disclosure,
    // deployment, end of turn); nothing for another phase.
    virtual void BeginPhase(int32_t phase) = 0;
    virtual void EndCombat() = 0;
    virtual bool AllUnitsActed() = 0;
    // Every pending command applied at once.
    virtual void SkipMovement() = 0;
    // With onlyCompute the result is computed; otherwise acted on: true when the screen was left
    // or restarted.
    virtual bool CheckForVictory(bool onlyCompute) = 0;
    // The game has a result.
    virtual bool IsGameDecided() const = 0;
};
