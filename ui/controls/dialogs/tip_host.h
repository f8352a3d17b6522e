#pragma once
// What the tips ask of the game above the toolkit: whether a replay named on the command line is
// playing (no tips then), and the scenario properties of the running game, whose script may
// switch tips off. The front end registers its answer at start-up; without one there is no
// replay and no running game.
struct SCENARIO_PROPERTIES;

class XTipHost {
public:
    virtual ~XTipHost() = default;
    virtual bool CommandLineReplayPlaying() = 0;
    // Null while no game runs.
    virtual const SCENARIO_PROPERTIES* RunningGameProperties() = 0;
};

void SetTipHost(XTipHost* host);
XTipHost* GetTipHost();
