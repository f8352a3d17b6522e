#pragma once
// The screen's handlers of the phase flow that the end of the turn runs: the begin of the end of
// turn (again), the victory check, and the display of the opponent's movement.
class XEndOfTurnFlow {
public:
    virtual ~XEndOfTurnFlow() = default;

    // The screen's begin handler of the end of turn (the end-phase button ends the turn again).
    virtual int BeginEndTurn() = 0;
    virtual void BeginShowMovement() = 0;
};
