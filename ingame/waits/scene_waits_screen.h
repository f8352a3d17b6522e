#pragma once
// What the screen's scene waits ask of the screen they serve: its window (the replayed message's
// balloon hangs on it), the running game, the playback's camera state word and pending scenario
// events that keep a scripted scene waiting, and the command pipeline a typed message goes to. A
// link object of the in-game screen answers it.
#include <cstdint>

#include "model/commands/basic_cmd.h"

class XGameData;
class XWin;

class XSceneWaitsScreen {
public:
    virtual ~XSceneWaitsScreen() = default;

    virtual XWin& Window() = 0;
    // The running game; null when none.
    virtual XGameData* Game() = 0;
    // The playback's camera state word (above 0 while a close camera or a flight runs).
    virtual int32_t CameraState() const = 0;
    // Scenario events of the last command still wait to be shown.
    virtual bool HasPendingEvents() const = 0;
    // Takes the command into the main history.
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
};
