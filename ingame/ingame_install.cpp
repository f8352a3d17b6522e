/*
 * Connects the model, the scripts and the toolkit to the running in-game screen through small
 * adapter objects. Each adapter implements an interface that the other side calls and forwards to
 * the game main, the battlefield view, the viewport or the camera, looked up anew at every call.
 * The adapters can therefore be installed before a screen exists: with no target, most calls do
 * nothing or give a neutral answer. InstallInGame registers them together with the guard, the turn
 * wait and the help card factory; UninstallInGame sets those registrations back to null.
 */
#include "ingame/ingame_install.h"

#include "core/base/user_data/settings.h"
#include "ingame/board/board_room.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/game_main.h"
#include "ingame/hud/tolv_hud_panels.h"
#include "ingame/hud/unit_card_ctrl.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/viewport_map_calls.h"
#include "ingame/view/x3d_viewport.h"
#include "ingame/waits/invisible_animation_dialog.h"
#include "ingame/waits/invisible_wait_end_event_mob_dialog.h"
#include "ingame/waits/scene_waits.h"
#include "ingame/waits/toolkit_scene_dialogs.h"
#include "model/commands/command_screen.h"
#include "model/game_data.h"
#include "model/links/computer_player.h"
#include "model/links/game_view.h"
#include "script/mission/mission_screen.h"
#include "script/presentation/game_screen_link.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/presentation_screen.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/dialogs/help_unit_card.h"
#include "ui/looks/progress_bar.h"
#include "ui/scripted_scene/mob_dialog.h"
#include "ui/scripted_scene/mob_dialog_host.h"
#include "ui/scripted_scene/prompt_host.h"

namespace {

// The game on screen, null while no game main exists. The computer player's copy is reached
// separately through GetAIGame.
XGameData* ScreenGame() {
    return gGameMain ? gGameMain->GetGame() : nullptr;
}

// Carries the model's view calls to the screen. Unit and capital models go to the board, while
// map, camera and world object calls go to the viewport or the battlefield view.
class XScreenGameView : public XGameView {
public:
    void ShowEvent(const XViewEvent& event) override {
        if (gGameMain) gGameMain->ShowEvent(event);
    }
    void ClearAirSelection(bool clear) override {
        if (gGameMain) gGameMain->Clicks().Selection().ClearAirSelection(clear);
    }
    bool IsShowAIOn() const override { return gGameMain && gGameMain->Mode().showAI; }
    void OnMapLoaded(const std::string& name, bool archive, bool force, const XHexGrid& grid) override {
        // Passed on without asking for gGameMain, so loading a map does not depend on the game
        // main being there.
        LoadViewportMap(name, archive, force, grid);
    }
    void PlaceCamera(const float* position) override { PlaceViewportCamera(position); }
    int32_t PickSoundVariant(int32_t group) override { return gGameMain ? gGameMain->PickSoundVariant(group) : 0; }
    void RefreshUnitView(const XUnit& unit) override {
        // The board takes a non-const unit while this interface hands out a const one, hence the
        // cast.
        if (gGameMain) gGameMain->Board().RefreshUnitView(const_cast<XUnit*>(&unit), true);
    }
    void RemoveUnitModel(int32_t uid) override {
        if (gGameMain) gGameMain->Board().RemoveUnitModel(uid);
    }
    void RefreshCapital(int32_t countryUid) override {
        if (gGameMain) gGameMain->Board().RefreshCapital(countryUid, true);
    }
    void ClearAllUnitModels() override {
        if (gGameMain) gGameMain->Board().ClearAllUnitModels();
    }
    void RebuildMapView(const XHexGrid& grid, const XCountryList& countries) override {
        // Gives the view the addresses of the grid and the countries, not copies made here.
        if (XBattlefieldView* view = GetBattlefieldView()) view->SetGameData(&grid, &countries, true);
    }
    bool HasWorldObject(int32_t uid) const override {
        XBattlefieldView* view = GetBattlefieldView();
        return view && view->HasWorldObject(uid);
    }
};

// Lets commands ask about the shown game and change the screen. Received undos all end in
// ApplyReceivedUndo.
class XScreenCommands : public XCommandScreen {
public:
    // Compares addresses, not contents: a copy of the game with equal data is not the shown one.
    // Without a game main the answer is false.
    bool ShowsGame(const XGameData& game) const override { return ScreenGame() == &game; }
    // The byte the model asks for marks events made while a scripted scene plays.
    bool IsReplaying() const override { return gMobInstance != nullptr; }
    void PostScriptEvent(const XScriptEvent& event) override {
        if (gGameMain) gGameMain->Pipeline().PostScriptEvent(event);
    }
    // The opponent's undos (and the roll-back of an old peer's move after a shot) are checked by
    // the screen and carried out without being announced again.
    void UndoUnit(int32_t unit, bool, bool show) override {
        // The -1 stands where UndoFire passes its weapon, so this call names none. The two unnamed
        // flags are not used.
        if (gGameMain) gGameMain->Undo().ApplyReceivedUndo(unit, -1, show);
    }
    void UndoFire(int32_t unit, int32_t weapon, bool show) override {
        if (gGameMain) gGameMain->Undo().ApplyReceivedUndo(unit, weapon, show);
    }
    void RewindPhase(int32_t value, int32_t, bool show) override {
        if (gGameMain) gGameMain->Undo().ApplyReceivedUndo(value, -1, show);
    }
    void RemoveFireMarkers() override {
        if (gGameMain) gGameMain->Board().RemoveFireMarkers();
    }
};

// Answers the mission scripts' questions about the screen and carries out their camera, outcome
// and setting requests.
class XScreenMission : public XMissionScreen {
public:
    XGameData* GetRunningGame() override { return ScreenGame(); }
    XGameData* GetComputerGame() override { return gGameMain ? gGameMain->GetAIGame() : nullptr; }
    // A unit's model stands on its hex: it is on screen when the hex's centre projects into the
    // view.
    bool IsUnitOnScreen(int32_t unitId) override {
        XGameData* game = ScreenGame();
        const XUnit* unit = game ? game->GetUnit(unitId) : nullptr;
        float point[3];
        // The order matters: point has no values until HexToWorld succeeds, so a failed conversion
        // must return before the view test reads it.
        if (!unit || !GetPlaybackCamera().HexToWorld(unit->pos, point)) return false;
        return GetPlaybackCamera().IsPointInView(point);
    }
    bool HexToWorld(XPOS hex, float* out) override { return GetPlaybackCamera().HexToWorld(hex, out); }
    void FlyCameraTo(const float* target) override {
        XCameraFlight flight;
        flight.kind = XCameraFlight::kLookAt;
        // The three coordinates are copied into the flight, so the caller's array is read only
        // during this call.
        for (int i = 0; i < 3; ++i) flight.point[i] = target[i];
        GetPlaybackCamera().StartFlight(flight);
    }
    void SetScriptedOutcome(int32_t outcome) override {
        if (gGameMain) gGameMain->Phases().SetScriptedOutcome(outcome);
    }
    int32_t GetSelectedUnit() override { return gGameMain ? gGameMain->Clicks().SelectedUnit() : 0; }
    int32_t GetSelectedCountry() override { return gGameMain ? gGameMain->Clicks().LastShownCountry() : 0; }
    bool IsDesantInfoDisplaying() override { return gGameMain && gGameMain->IsShowingLanding(); }
    // Unlike the other queries here, this one answers true without a game main, so a caller
    // waiting for all units to act is not held up.
    bool AllUnitsActed() override { return !gGameMain || gGameMain->AllUnitsActed(); }
    void ReadHudFlags() override {
        // Reads both settings afresh at each call and hands them over together. Any number but 0
        // switches drawing on, so 2 counts as on.
        if (XBattlefieldView* view = GetBattlefieldView())
            view->SetDrawSwitches(GetSettingInt("Graphix", "DrawHitpoints", 1) != 0,
                                  GetSettingInt("Graphix", "DrawFireArrows", 1) != 0);
    }
    bool EndScriptedScenePlayback() override {
        // False tells the caller that there was no scene dialog to end.
        if (!gMobDialog) return false;
        gMobDialog->End();
        return true;
    }
};

// Gives scripts a way to wait for animations and to ask whether a scripted scene may go on.
class XScreenScriptLink : public enScriptGameScreenLink {
public:
    void waitForAnimations() override { (new XInvisibleAnimationDialog())->DoModal(true); }
    bool isIdleForScriptedScene() override {
        XSceneWaits* waits = XSceneWaits::Running();
        // Idle when no scene waits run at all, or when the running ones already have their mob
        // wait dialog open. Waits running without that dialog count as busy.
        return !waits || waits->IsMobWaitDialogOpen();
    }
};

// Carries out what scripts show: events, markers, effects and prompts.
class XScreenPresentation : public XPresentationScreen {
public:
    void PlayViewEvent(const XViewEvent& event) override {
        // Goes straight to the battlefield view, whereas ShowEvent of the game view adapter goes
        // through the game main.
        if (XBattlefieldView* view = GetBattlefieldView()) view->PlayEvent(event);
    }
    void ShowMarker(int32_t country, bool on) override {
        // The viewport takes the flag first and the country second. Both types convert to each
        // other silently, so swapped arguments would still compile.
        if (gViewport) gViewport->ShowMarker(on, country);
    }
    void RefreshCountryOwner(int32_t country) override {
        if (gGameMain) gGameMain->Board().RefreshCountryOwner(country, true);
    }
    void AddSceneEffect(int32_t id, int32_t, const float* from, const float* to, int32_t colour, float size) override {
        if (!gViewport) return;
        // Each end is read as three floats, so both pointers must lead to at least three values.
        const plat::gfx::Vec3 segment[2] = {{from[0], from[1], from[2]}, {to[0], to[1], to[2]}};
        // The colour keeps its bits when it becomes unsigned: -1 turns into 0xFFFFFFFF. The second
        // parameter of this method is not used.
        gViewport->AddSceneEffect(segment, size, static_cast<uint32_t>(colour), id);
    }
    void RemoveSceneObject(int32_t id) override {
        if (gViewport) gViewport->RemoveWorldObject(id);
    }
    void ShowPrompt(const std::wstring& text) override {
        if (gGameMain) gGameMain->Prompt().Show(text);
    }
    void HidePrompt() override {
        if (gGameMain) gGameMain->Prompt().Hide();
    }
    bool HasPrompt() override { return gGameMain && gGameMain->Prompt().Has(); }
};

// Serves the scripted scene dialog, mostly by having the board rebuild or refresh whole groups of
// views at once.
class XScreenMobHost : public XMobDialogHost {
public:
    void RefreshBriefing() override {
        if (XSceneWaits* waits = XSceneWaits::Running()) waits->RefreshBriefing();
    }
    void RebuildCapitalViews() override {
        if (gGameMain) gGameMain->Board().RebuildCapitalViews();
    }
    void ClearAllUnitModels() override {
        if (gGameMain) gGameMain->Board().ClearAllUnitModels();
    }
    void RefreshAllCapitals() override {
        if (gGameMain) gGameMain->Board().RefreshAllCapitals();
    }
    void RefreshAllUnitViews() override {
        if (gGameMain) gGameMain->Board().RefreshAllUnitViews();
    }
    void RefreshCountryOwners(int32_t how) override {
        // Reduced to a flag here: 1 and 2 have the same effect.
        if (gGameMain) gGameMain->Board().RefreshCountryOwners(how != 0);
    }
    void UpdateHover() override {
        if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
    }
    uint32_t GameModeFlags() override {
        XGameData* game = ScreenGame();
        // No game gives 0, which reads as no mode flag set.
        return game ? static_cast<uint32_t>(game->GetModeFlags()) : 0u;
    }
};

// These objects have static storage, so the pointers registered below stay valid until the program
// ends, however many screens come and go.
XScreenGameView gScreenGameView;
XScreenCommands gScreenCommands;
XScreenMission gScreenMission;
XScreenScriptLink gScreenScriptLink;
XScreenPresentation gScreenPresentation;
XScreenMobHost gScreenMobHost;
XToolkitSceneDialogs gToolkitSceneDialogs;

// The computer player's copy of the game, and a replayed game, fire no scenario events.
bool RefusesScenarioEvents(const XLuaScriptParser& parser) {
    // With no screen there is neither a computer's copy nor a shown replay to hold back, so events
    // are let through.
    if (!gGameMain) return false;
    const XGameData* game = parser.properties.pGameData;
    if (!game) return false;
    // The game is known not to be null here, so a missing computer's copy cannot match by
    // accident.
    if (game == gGameMain->GetAIGame()) return true;
    // The replay flag counts only for the game on screen; another game with that flag is not
    // refused here.
    return game == gGameMain->GetGame() && (game->GetModeFlags() & kModeReplay) != 0;
}

// The computer player's turn shows the loading screen's bar (kind 2 or 3).
class XScreenComputerProgress : public XComputerPlayerProgress {
public:
    void Show(int32_t kind) override { ShowProgressBar(kind, nullptr); }
    void Set(int32_t percent) override { SetProgress(percent); }
    void Hide() override { HideProgressBar(); }
};

// Registered like the adapters above, but needs no game main: its calls go directly to the
// progress bar functions.
XScreenComputerProgress gScreenComputerProgress;

// Registered as the end-of-turn wait. It opens the invisible dialog for the end-turn event at each
// call.
void WaitForEndTurnHandlers() {
    (new XInvisibleWaitEndEventMobDialog(kEventEndTurn))->DoModal(true);
}

}  // namespace

// Call this before the model or the scripts need the screen. The order of the registrations does
// not matter to the adapters, since they look up their targets only when called.
void InstallInGame() {
    InstallViewportFactories();
    SetGameView(&gScreenGameView);
    SetCommandScreen(&gScreenCommands);
    SetMissionScreen(&gScreenMission);
    SetScriptGameScreenLink(&gScreenScriptLink);
    SetPresentationScreen(&gScreenPresentation);
    SetMobDialogHost(&gScreenMobHost);
    SetSceneDialogs(&gToolkitSceneDialogs);
    SetScenarioEventGuard(RefusesScenarioEvents);
    SetEndTurnWait(WaitForEndTurnHandlers);
    SetComputerPlayerProgress(&gScreenComputerProgress);
    // Every call builds a new card that starts at type 0; SetUnitType can change it afterwards.
    // The cast makes the lambda return the base type.
    gHelpUnitCardFactory = [] { return static_cast<XHelpUnitCard*>(new XUnitCardCtrl(0)); };
    InstallTolvHudPanels();
}

// Takes the registrations away by setting them to null; the adapter objects themselves are not
// destroyed, so InstallInGame can register the same ones again.
void UninstallInGame() {
    SetGameView(nullptr);
    SetCommandScreen(nullptr);
    SetMissionScreen(nullptr);
    SetScriptGameScreenLink(nullptr);
    SetPresentationScreen(nullptr);
    SetMobDialogHost(nullptr);
    SetSceneDialogs(nullptr);
    SetScenarioEventGuard(nullptr);
    SetEndTurnWait(nullptr);
    SetComputerPlayerProgress(nullptr);
    gHelpUnitCardFactory = nullptr;
    SetHudPanelsFactory(nullptr);
}
