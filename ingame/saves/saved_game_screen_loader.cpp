// Loading a saved game into the screen. The file is read and checked whole first (the record, the
// country table, both histories, the scenario and the new games built from it), and only then is
// the running game replaced: a broken or hostile save is refused with one log line and the game
// on screen goes on. The game is rebuilt, not restored: the scenario without its set-up, the
// start countries, then every command of the previous turns and of the current turn redone.
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/saves/saved_game_record.h"
#include "ingame/saves/saved_game_screen_steps.h"
#include "ingame/saves/saves_games.h"
#include "ingame/saves/saves_leftovers.h"
#include "ingame/saves/saves_loaded_view.h"
#include "ingame/saves/saves_panels.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_stage.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "ingame/waits/scene_dialogs.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/history.h"
#include "model/links/computer_player.h"
#include "model/scenario/event_regions.h"
#include "platform/sys/files.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_paths.h"
#include "ui/looks/progress_bar.h"
#include "ui/win.h"

namespace {

// The camera of a save that has none: turned 0.785 radians about the x axis, at (100, -100, 100).
constexpr float kDefaultCameraPitch = 0.785f;
constexpr float kDefaultCameraPosition[3] = {100.0f, -100.0f, 100.0f};
constexpr int32_t kLoadingScreenKind = 1;
constexpr int32_t kLoadingProgress = 10;

bool RefuseLoad(const char* what) {
    LogError("Loading a saved game: %s; the running game goes on", what);
    return false;
}

void FillLoadStream(XMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
}

// Whether the frames of a history block read (commands are only parsed, never applied).
bool HistoryBlockReads(XGameData& scratch, const std::vector<uint8_t>& bytes) {
    XHistory history(scratch);
    XMemoryStream stream(kDefaultMemoryBlockSize);
    FillLoadStream(stream, bytes);
    return history.Read(stream, false);
}

// Reads the block into the history's end and applies every command.
void RedoHistoryBlock(XHistory& history, const std::vector<uint8_t>& bytes) {
    XMemoryStream stream(kDefaultMemoryBlockSize);
    FillLoadStream(stream, bytes);
    history.Read(stream, false);
    history.RedoAll(false);
}

void DefaultLoadedCamera(float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = 0.0f;
    const float c = std::cos(kDefaultCameraPitch);
    const float s = std::sin(kDefaultCameraPitch);
    // The rotation about x in row-vector convention, then the position in the fourth row.
    out[0] = 1.0f;
    out[5] = c;
    out[6] = s;
    out[9] = -s;
    out[10] = c;
    out[12] = kDefaultCameraPosition[0];
    out[13] = kDefaultCameraPosition[1];
    out[14] = kDefaultCameraPosition[2];
    out[15] = 1.0f;
}

void SetLoadedPlayerNames(XGameData* game, const std::array<std::wstring, 2>& names) {
    if (!game) return;
    game->GetPlayerBySide(1).SetName(names[0]);
    game->GetPlayerBySide(2).SetName(names[1]);
}

// The games of the save, built (and its blocks checked) without touching the running game; false
// (one log line) when the save is refused. The running game's scripts and regions, which building
// a scenario resets, come back on failure.
bool BuildSavedGames(const XSavedGameRecord& r, XGameData* running, std::unique_ptr<XGameData>& loaded,
                     std::unique_ptr<XGameData>& second) {
    XCountryList countries;
    {
        XMemoryStream stream(kDefaultMemoryBlockSize);
        FillLoadStream(stream, r.countries);
        if (!countries.Read(stream)) return RefuseLoad("the country table does not read");
    }
    {
        XGameData scratch;
        if (!HistoryBlockReads(scratch, r.previousHistory)) return RefuseLoad("the previous turns do not read");
        if (!HistoryBlockReads(scratch, r.currentHistory)) return RefuseLoad("the current turn does not read");
    }
    if (ResolveScenarioFile(r.scenarioFile).empty()) return RefuseLoad("its scenario cannot be found");
    XLocalGameOptions options;
    options.modeFlags = static_cast<int32_t>(r.flags);
    options.localFaction = r.sideOneFlag;
    options.runScript = false;
    options.countries = &countries;
    XMemoryStream runningRegions(kDefaultMemoryBlockSize);
    WriteEventRegions(runningRegions);
    if (!StartLocalGame(loaded, second, r.scenarioFile, options) || !loaded || !loaded->IsReady()) {
        // The scenario's scripts point at the game they belong to again.
        if (running && running->GetScenarioScript()) running->GetScenarioScript()->SetGameData(running);
        runningRegions.Seek(0, 0);
        ReadEventRegions(runningRegions);
        return RefuseLoad("its scenario or map cannot be built");
    }
    return true;
}

}  // namespace

bool XSavesRoom::LoadSavedGame(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = ReadSavedGameBytes(path);
    if (!bytes) return false;
    XSavedGameRecord record;
    if (!ReadSavedGame(*bytes, &record)) return false;
    return LoadSavedGameRecord(record);
}

int XSavesRoom::ReadSaveGame(XPacket& packet) {
    XMemoryStream serial(kDefaultMemoryBlockSize);
    if (!packet.Send(serial)) {
        RefuseLoad("the packet cannot be read back");
        return 0;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(serial.Size()));
    serial.Seek(0, 0);
    if (!bytes.empty()) serial.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    XSavedGameRecord record;
    if (!ReadSavedGame(bytes, &record)) return 0;
    return LoadSavedGameRecord(record) ? 1 : 0;
}

bool XSavesRoom::LoadSavedGameRecord(const XSavedGameRecord& r) {
    XWinRef self(&screen_.stage.Window());

    // ---- Everything that can refuse the save, before the running game is touched ----
    std::unique_ptr<XGameData> loaded;
    std::unique_ptr<XGameData> second;
    if (!BuildSavedGames(r, screen_.stage.Game(), loaded, second)) return false;

    // ---- The running game is replaced from here on ----
    XSavedGameScreenSteps& steps = GetSavedGameScreenSteps();
    steps.CloseChooser(screen_.panels);
    screen_.leftovers.ClearCountryMarkers();
    screen_.leftovers.HideNewUnitChooser();
    GetSceneDialogs().ClearBriefing();
    screen_.leftovers.ForgetVictoryResult();
    ShowProgressBar(kLoadingScreenKind, nullptr);
    SetProgress(kLoadingProgress);

    if (XGameData* old = screen_.stage.Game()) {
        screen_.leftovers.RemoveHistoryModels();
        screen_.leftovers.ClearAllUnitModels();
        old->GetUnitStore().Load(nullptr);
        old->GetMainHistory().Clear();
        old->GetPreviousHistory().Clear();
    }
    screen_.games.DropGames();
    SetSettingInt("misc", "menu", static_cast<int32_t>(r.flags));
    // The screen holds the loaded games while their histories are redone (the snapshot is taken
    // of its running game), and starts them afterwards.
    XGameData& game = *loaded;
    XGameData* copy = second.get();
    screen_.games.HoldGames(std::move(loaded), std::move(second));

    if (XBattlefieldView* view = GetBattlefieldView()) {
        if (r.HasCamera()) {
            view->SetCameraState(r.camera.data());
        } else {
            float camera[16];
            DefaultLoadedCamera(camera);
            view->SetCameraState(camera);
        }
    }

    // The previous turns: applied, kept as the previous-turn history, and the snapshot of the
    // turn's start taken over them.
    RedoHistoryBlock(game.GetMainHistory(), r.previousHistory);
    game.GetMainHistory().AppendTo(game.GetPreviousHistory(), false, false);
    XMemoryStream regions(kDefaultMemoryBlockSize);
    WriteEventRegions(regions);
    LogNotice("\nPlayer old history has been redone\n");
    screen_.loaded.TakePhaseSnapshot();

    if (copy) {
        ClearRunningScenarioScripts();
        RedoHistoryBlock(copy->GetMainHistory(), r.previousHistory);
        copy->GetMainHistory().AppendTo(copy->GetPreviousHistory(), false, false);
        LogNotice("\nAI old history has been redone\n");
    }
    // The copy's redo changed the scripts' regions and queue: the game's own come back.
    regions.Seek(0, 0);
    ReadEventRegions(regions);
    ClearRunningScenarioScripts();
    screen_.leftovers.ClearPendingScriptEvents();

    // The current turn: applied on the game alone (the copy receives it with the turn's end).
    RedoHistoryBlock(game.GetMainHistory(), r.currentHistory);
    LogNotice("\nPlayer new history has been redone\n");

    if (r.HasPlayerNames()) {
        SetLoadedPlayerNames(&game, r.playerNames);
        SetLoadedPlayerNames(copy, r.playerNames);
    }
    XMemoryStream computerState(kDefaultMemoryBlockSize);
    if (r.hasComputerPlayer) FillLoadStream(computerState, r.computerState);

    steps.ClearSelection(screen_.panels);
    steps.SetPhase(screen_.panels, r.phase);
    if (!r.campaignState.empty()) {
        const std::string statePath = CampaignStatePath(r.CampaignStateName());
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(statePath).parent_path(), error);
        if (!plat::WriteFileAtomically(statePath, r.campaignState.data(), r.campaignState.size()))
            LogError("Loading a saved game: the campaign state %s cannot be written", statePath.c_str());
    }
    if (r.hasComputerPlayer) SetSettingInt("misc", "AILevel", r.computerLevel);

    HideProgressBar();
    screen_.games.StartHeldGames();
    // The campaign the save carries (the start named the one of the scenario file, if any).
    SetCampaignScript(r.campaignName);
    steps.ShowHotSeatTurn(screen_.panels);
    (new XInvisibleDelayDialog(0))->DoModal(true);
    XGameData* started = screen_.stage.Game();
    if (!started) return true;  // the screen left while the frame passed

    XAITemplate* computer = screen_.stage.ComputerPlayer();
    if (computer && r.hasComputerPlayer && !computer->Load(computerState))
        LogError("Loading a saved game: the computer player's state does not read");

    if (started->GetPhase() == kPhaseCombat) {
        screen_.loaded.ShowFireArrowsOfUnit(0);
    } else {
        std::vector<int32_t> placed;
        started->GetMainHistory().CollectSetupsSincePhase(placed);
        screen_.loaded.MarkSpentCountries(placed);
        steps.CloseChooser(screen_.panels);
        steps.SetChooserPhase(screen_.panels, started->GetPhase());
    }
    // The country panel held the record of the game before the load; it shows the loaded one's.
    screen_.loaded.RefreshCountryPanel();
    if (auto* parser = dynamic_cast<XLuaScriptParser*>(started->GetScenarioScript()))
        parser->FireEvent(kEventCommonInit, true);
    LogNotice("Saved game loaded: %s, phase %d", r.scenarioFile.c_str(), started->GetPhase());
    return true;
}
