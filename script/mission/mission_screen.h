#pragma once
// What the game script functions need of the in-game screen, which sits above the script layer:
// its running game and, in games against the computer, the computer player's own copy; the 3D
// view's camera for scripted commands; the scripted outcome; the selection. The in-game screen
// registers its implementation while it exists; without one there is no running game, and
// functions that need it do nothing (queries give their answers for a missing object).
#include <cstdint>

#include "model/grid/xpos.h"

class XGameData;

class XMissionScreen {
public:
    virtual ~XMissionScreen() = default;
    // The screen's running game; null when none.
    virtual XGameData* GetRunningGame() = 0;
    // The computer player's copy of the game; null when the game has no computer player.
    virtual XGameData* GetComputerGame() = 0;

    // Whether the model of the unit is on screen in the 3D view.
    virtual bool IsUnitOnScreen(int32_t unitId) = 0;
    // The world point of a hex centre (surface height included); false without a terrain.
    virtual bool HexToWorld(XPOS hex, float out[3]) = 0;
    // Starts the engine camera's flight (scene command 1) towards the point; nothing waits for it.
    virtual void FlyCameraTo(const float target[3]) = 0;

    // 0 none, 1 victory, 2 defeat: read at the end of the turn.
    virtual void SetScriptedOutcome(int32_t outcome) = 0;
    virtual int32_t GetSelectedUnit() = 0;
    virtual int32_t GetSelectedCountry() = 0;
    virtual bool IsDesantInfoDisplaying() = 0;
    // False while an own unit can still act in this phase.
    virtual bool AllUnitsActed() = 0;
    // Re-reads the HUD flags from the settings (undoing what scripted scenes changed).
    virtual void ReadHudFlags() = 0;
    // Ends the playback of the scripted-scene dialog; false when no such dialog exists.
    virtual bool EndScriptedScenePlayback() = 0;
};

void SetMissionScreen(XMissionScreen* screen);
XMissionScreen* GetMissionScreen();
// The screen's running game; without a screen, the game being judged (below), else null.
XGameData* GetRunningGame();

// While it lives, the game the script functions read when no in-game screen is registered: a game
// whose scenario is asked for its victory outside the screen (a computer-against-computer run, a
// whole game played without a window) is judged on its own state, as the screen judges its
// running game. Main thread only, like the scripts it serves.
class XJudgedGameScope {
public:
    explicit XJudgedGameScope(XGameData& game);
    ~XJudgedGameScope();
    XJudgedGameScope(const XJudgedGameScope&) = delete;
    XJudgedGameScope& operator=(const XJudgedGameScope&) = delete;

private:
    XGameData* saved_;
};
