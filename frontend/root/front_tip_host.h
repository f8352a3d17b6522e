#pragma once
// The tips' questions answered by the program: a replay named on the command line plays while
// gCommandLineReplay is set (no tips then, and the playback ends the process when the replay ends
// or breaks), and the running game's scenario properties come from its scenario script.
#include "ui/controls/dialogs/tip_host.h"

class XFrontTipHost : public XTipHost {
public:
    bool CommandLineReplayPlaying() override;
    const SCENARIO_PROPERTIES* RunningGameProperties() override;
};
