// The screen's side of the saves room: what the saves and the replays ask of the screen, answered
// from its own members by a link object made with the records block, and the screen's save, load
// and replay handlers that hand over to the room (the front end, the keys and the other rooms call
// them through the screen's interface, and tests override some of them as seams).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ingame/board/board_room.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_screen.h"
#include "model/game_data.h"

// Some answers go straight to a room, others through the screen's own methods. The second way
// matters where a method can be overridden, since a direct call to the room would pass the
// override by.
class XGameMain::XSavesLink final : public XSavesScreen {
public:
    explicit XSavesLink(XGameMain& screen) : screen_(screen) {}

    XWin& Window() override { return screen_; }
    XGameData* Game() override { return screen_.game.get(); }
    XAITemplate* ComputerPlayer() override { return screen_.computerPlayerRoom.Player(); }
    // The computer player is let go first, so that none is still registered when the games it may
    // work on are destroyed. Calling this with no games held is harmless, as resetting an empty
    // pointer does nothing.
    void DropGames() override {
        screen_.computerPlayerRoom.ForgetPlayer();
        screen_.aiGame.reset();
        screen_.game.reset();
    }
    // Only stores the games and starts nothing. Whatever the two members held before is destroyed
    // by the assignment, so bare pointers taken from Game() earlier are no longer valid.
    void HoldGames(std::unique_ptr<XGameData> game, std::unique_ptr<XGameData> second) override {
        screen_.game = std::move(game);
        screen_.aiGame = std::move(second);
    }
    // The second half of HoldGames: gives the stored games to the same StartGame that takes fresh
    // ones. If nothing was held before, StartGame receives null pointers.
    void StartHeldGames() override { screen_.StartGame(std::move(screen_.game), std::move(screen_.aiGame)); }
    void StartGame(std::unique_ptr<XGameData> game, std::unique_ptr<XGameData> second) override {
        screen_.StartGame(std::move(game), std::move(second));
    }
    void SetWatchMode(bool watching) override { screen_.SetWatchMode(watching); }
    void ResumePlayback() override { screen_.pipelineRoom.SetPaused(false); }

    // Reaches the undo room by way of the screen's handler, as TakePhaseSnapshot below does, so
    // the saves need no tie of their own to that room.
    void RemoveHistoryModels() override { screen_.RemoveHistoryModels(); }
    void ClearAllUnitModels() override { screen_.boardRoom.ClearAllUnitModels(); }
    void ClearCountryMarkers() override { screen_.boardRoom.ClearCountryMarkers(); }
    void ClearHoverMarks() override { screen_.ClearHoverMarks(); }
    void HideNewUnitChooser() override { screen_.hudRoom.HideNewUnitChooser(); }
    void ForgetVictoryResult() override { screen_.phasesRoom.ForgetResult(); }
    void ClearPendingScriptEvents() override { screen_.pipelineRoom.ClearPendingEvents(); }

    void TakePhaseSnapshot() override { screen_.TakePhaseSnapshot(); }
    void ShowFireArrowsOfUnit(int32_t unitId) override { screen_.boardRoom.ShowFireArrowsOfUnit(unitId); }
    void MarkSpentCountries(const std::vector<int32_t>& countryIds) override {
        screen_.boardRoom.MarkSpentCountries(countryIds);
    }
    // Asks again for the country shown last. The id is the same as before, so the force argument
    // is set to true to have the panel shown anew.
    void RefreshCountryPanel() override {
        screen_.clicksRoom.Selection().ShowCountryPanel(screen_.clicksRoom.LastShownCountry(), true);
    }
    // Closing is done by selecting country 0, which stands for none.
    void CloseChooser() override { screen_.SelectCountry(0, 0); }
    void ClearSelection() override { screen_.ClearSelection(); }
    void SetPhase(int32_t phase) override { screen_.SetPhase(phase, false); }
    void ShowHotSeatTurn() override { screen_.ShowHotSeatTurn(); }
    void SetChooserPhase(int32_t phase) override { screen_.Hud().SetChooserCountry(phase, 0); }

    // This goes from the saves room to the screen, whose own method hands straight back to the
    // saves room. The detour lets an override step in, but the room's WriteSaveGameFile must not
    // call it, or the two would call each other without end. The same holds for LoadSavedGame.
    bool WriteSaveGameFile(const std::string& path) override { return screen_.WriteSaveGameFile(path); }
    bool LoadSavedGame(const std::string& path) override { return screen_.LoadSavedGame(path); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XSavesScreen> XGameMain::MakeSavesLink(XGameMain& screen) {
    return std::make_unique<XSavesLink>(screen);
}

bool XGameMain::IsGameSaved() const {
    return savesRoom.IsSaved();
}

void XGameMain::SaveGameDialog() {
    savesRoom.SaveGameDialog();
}

void XGameMain::LoadGameDialog() {
    savesRoom.LoadGameDialog();
}

bool XGameMain::WriteSaveGameFile(const std::string& path) {
    return savesRoom.WriteSaveGameFile(path);
}

bool XGameMain::LoadSavedGame(const std::string& path) {
    return savesRoom.LoadSavedGame(path);
}

// The menu background relies on the result: on false it leaves the screen without a replay and
// does not attach it to a window.
bool XGameMain::LoadReplay(const std::string& path, bool watch, int32_t exportScript, int32_t consume) {
    return savesRoom.LoadReplay(path, watch, exportScript, consume);
}

void XGameMain::SaveReplayDialog() {
    savesRoom.SaveReplayDialog();
}

void XGameMain::ReplayWholeGame() {
    savesRoom.ReplayWholeGame();
}
