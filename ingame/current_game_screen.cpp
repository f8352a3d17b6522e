// The one in-game screen: made, answered and closed here, above the screen's class, so that the
// interface the other libraries read stays below it.
#include "ingame/game_screen.h"

#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/pipeline/pipeline_room.h"

XGameScreen* CurrentGameScreen() {
    return gGameMain;
}

XGameScreen& OpenGameScreen() {
    // The constructor makes the running screen leave and registers the new one as current.
    return *new XGameMain();
}

void CloseCurrentGameScreen() {
    XGameMain::CloseCurrent();
}

void SetObserverCatchUp(int32_t endTurns) {
    XPipelineRoom::SetObserverCatchUp(endTurns);
}

void SetTextTipsOn(bool on) {
    XClicksRoom::SetTextTipsOn(on);
}
