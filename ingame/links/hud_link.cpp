// The screen's side of the HUD room: the replay bar the front end resumes and the playback ends,
// and the link that answers what the room asks of the screen.
#include <memory>

#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/hud_screen.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/undo/undo_room.h"

// Reaches the panels without a test, so it may be called only while the screen has them.
void XGameMain::ResumeReplayBar() {
    hud->ResumeCombatSpeed();
}

void XGameMain::ShowReplayEnd() {
    hudRoom.ShowReplayEnd();
}

// What the HUD room asks of the screen, answered from the screen's records and the rooms beside it.
class XGameMain::XHudLink final : public XHudScreen {
public:
    explicit XHudLink(XGameMain& screen) : screen_(screen) {}

    XWin& Window() override { return screen_; }
    XGameData* GetGame() const override { return screen_.game.get(); }
    // The const covers the link, not the panels: the caller gets a reference through which it can
    // change them.
    XHudPanels& Panels() const override { return *screen_.hud; }
    XTextCtrl* ChessClockLabel() const override { return screen_.networkRoom.ChessClockLabel(); }
    XWin* ShownTurnIndicator() const override { return screen_.networkRoom.ShownTurnIndicator(); }
    XWin* ShownWatchIndicator() const override { return screen_.networkRoom.ShownWatchIndicator(); }

    bool IsExiting() const override { return screen_.IsExiting(); }
    bool IsGameOver() const override { return screen_.IsGameOver(); }
    bool ShowsBothSides() const override { return screen_.screenMode.bothSidesMode != 0; }
    bool InWatchMode() const override { return screen_.screenMode.watchMode != 0; }
    // The end-of-turn part is the one source for this answer; the network room's link asks it too,
    // so the two rooms agree.
    bool HoldsUnsentTurn() const override { return screen_.phasesRoom.EndOfTurn().TurnAwaitsSending(); }
    int32_t GetPlayersOnlineState() override { return screen_.GetPlayersOnlineState(); }
    bool HasPendingNotices() const override { return screen_.pipelineRoom.HasPendingEvents(); }
    // Handed on as the raw state, unlike the clicks link, which reduces it to a test for above 0.
    int32_t CameraState() const override { return screen_.Pipeline().CameraState(); }
    bool IsUndoBusy() const override { return screen_.undoRoom.IsBusy(); }
    int32_t SelectedUnit() const override { return screen_.clicksRoom.SelectedUnit(); }
    // Read through the class and not through screen_, so the answer does not depend on which
    // screen this link belongs to.
    bool IsEndingTurn() const override { return XPhasesRoom::TurnEnd().endingTurn != 0; }

    // Clearing is done by marking the threats to (-1, -1), a position that is no hex of the map,
    // so no unit is left marked.
    void ClearThreatMarks() override { screen_.clicksRoom.Pointer().MarkThreateningUnits(XPOS(-1, -1)); }
    void PlaceHelpMessage(int32_t maxWidth, int32_t x, int32_t bottomGap) override {
        screen_.PlaceHelpMessage(maxWidth, x, bottomGap);
    }

private:
    XGameMain& screen_;
};

// The caller owns the link, while the link merely refers to the screen; it has to be destroyed no
// later than the screen.
std::unique_ptr<XHudScreen> XGameMain::MakeHudLink(XGameMain& screen) {
    return std::make_unique<XHudLink>(screen);
}
