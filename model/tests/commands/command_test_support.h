/*
 * Takes the place of the 3D view and the in-game screen while commands run, and draws nothing.
 * Requests are kept in call order as ids, events or short texts with their arguments, so a test
 * can compare whole lists after applying a command. Where a command asks a question, the answer
 * comes from a field the test sets beforehand or is fixed. The two classes share no state.
 */
#pragma once
// Recording fakes of what commands ask of the in-game screen, for the command tests.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/commands/command_screen.h"
#include "model/countries/country_list.h"
#include "model/tests/game_test_support.h"
#include "model/units/unit.h"

namespace cmdtest {

// The captured log in one text, for failure messages.
inline std::string LogText(const qrvtest::LogCapture& log) {
    std::string text;
    for (const std::string& line : log.Lines()) text += line + "\n";
    return text;
}

// The 3D view as commands see it: every request recorded.
class RecordingCommandView : public gametest::RecordingView {
public:
    // A unit refreshed twice is listed twice, so the size counts requests, not units.
    std::vector<int32_t> refreshedUnits;
    // Requests other than events and unit refreshes, in order, as text.
    std::vector<std::string> requests;
    // Filled by the test, not by the commands: HasWorldObject answers from this list.
    std::vector<int32_t> worldObjects;

    void RefreshUnitView(const XUnit& unit) override { refreshedUnits.push_back(unit.id); }
    void RemoveUnitModel(int32_t uid) override {
        requests.push_back("RemoveUnitModel " + std::to_string(uid));
    }
    void RefreshCapital(int32_t uid) override { requests.push_back("RefreshCapital " + std::to_string(uid)); }
    void ClearAllUnitModels() override { requests.push_back("ClearAllUnitModels"); }
    void RebuildMapView(const XHexGrid&, const XCountryList& countries) override {
        // Keeps just the number of countries at the moment of the call, which shows whether the
        // table was changed before or after the view was asked to rebuild.
        requests.push_back("RebuildMapView " + std::to_string(countries.Count()));
    }
    bool HasWorldObject(int32_t uid) const override {
        return std::find(worldObjects.begin(), worldObjects.end(), uid) != worldObjects.end();
    }
    int32_t PickSoundVariant(int32_t group) override {
        requests.push_back("PickSoundVariant " + std::to_string(group));
        // A fixed variant keeps the results the same from run to run.
        return 1;
    }
};

// The in-game screen showing one game: scenario events and undo requests recorded.
class RecordingScreen : public XCommandScreen {
public:
    // Registers itself as the command screen for as long as it lives. The destructor sets the
    // screen to null and doesn't bring back an earlier one, so two of these must not overlap. The
    // game is held by reference and has to outlive the screen.
    explicit RecordingScreen(const XGameData& game) : game_(game) { SetCommandScreen(this); }
    ~RecordingScreen() override { SetCommandScreen(nullptr); }
    std::vector<XScriptEvent> events;
    std::vector<std::string> requests;
    bool replaying = false;

    // Compares addresses, so a second game with the same contents doesn't count as shown.
    bool ShowsGame(const XGameData& game) const override { return &game == &game_; }
    bool IsReplaying() const override { return replaying; }
    void PostScriptEvent(const XScriptEvent& event) override { events.push_back(event); }
    void UndoUnit(int32_t unitId, bool withFire, bool show) override {
        // The flags are written as 0 or 1: UndoUnit(7, true, false) gives "UndoUnit 7 1 0".
        requests.push_back("UndoUnit " + std::to_string(unitId) + " " + std::to_string(withFire) + " " +
                           std::to_string(show));
    }
    void UndoFire(int32_t unitId, int32_t weapon, bool show) override {
        requests.push_back("UndoFire " + std::to_string(unitId) + " " + std::to_string(weapon) + " " +
                           std::to_string(show));
    }
    void RewindPhase(int32_t value, int32_t mode, bool show) override {
        requests.push_back("RewindPhase " + std::to_string(value) + " " + std::to_string(mode) + " " +
                           std::to_string(show));
    }
    void RemoveFireMarkers() override { requests.push_back("RemoveFireMarkers"); }

    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> k;
        for (const XScriptEvent& e : events) k.push_back(e.kind);
        return k;
    }

private:
    const XGameData& game_;
};

}  // namespace cmdtest
