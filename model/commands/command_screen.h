#pragma once
// What commands ask of the in-game screen beyond showing events: scenario events, undo and
// rewind, fire markers. The in-game screen implements it and registers it; without one (the
// computer player's copy, tools, tests) commands act on the game alone.
#include <cstdint>

#include "model/links/script_event.h"

class XGameData;

class XCommandScreen {
public:
    virtual ~XCommandScreen() = default;
    // Whether the screen shows this game (requests about other games are not made).
    virtual bool ShowsGame(const XGameData& game) const = 0;
    virtual bool IsReplaying() const = 0;
    virtual void PostScriptEvent(const XScriptEvent& event) = 0;
    virtual void UndoUnit(int32_t unitId, bool withFire, bool show) = 0;
    virtual void UndoFire(int32_t unitId, int32_t weapon, bool show) = 0;
    virtual void RewindPhase(int32_t value, int32_t mode, bool show) = 0;
    virtual void RemoveFireMarkers() = 0;
};

void SetCommandScreen(XCommandScreen* screen);
XCommandScreen* GetCommandScreen();
// The registered screen when it shows the game, else null.
XCommandScreen* GetCommandScreenFor(const XGameData* game);
// Posts a scenario event when the screen shows the game; the replay byte comes from the screen.
void PostScriptEventFor(const XGameData* game, int32_t kind, int32_t id, uint8_t firstOption, bool show,
                        uint8_t lastOption);
