// The running game as a saved game: what the file carries is gathered into the save record (the
// camera, the names, the flags, the start countries, both histories, the hot-seat names, the
// computer player's state and level, the phase and a campaign's state file), then written whole
// through a temporary file, so that a failed save leaves the old file and the saved flag alone.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/saves/saved_game_record.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_stage.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/links/computer_player.h"
#include "platform/sys/files.h"
#include "script/scenario/scenario_paths.h"

namespace {

std::vector<uint8_t> SavedGameStreamBytes(XMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The file name part of a scenario path.
std::string SavedGameBaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasCampaignExtension(const std::string& name) {
    if (name.size() < 4) return false;
    const std::string ext = name.substr(name.size() - 4);
    return ext == ".msl" || ext == ".MSL";
}

}  // namespace

std::string CampaignScriptOfGame(int32_t modeFlags, const std::string& scenarioFile) {
    if ((modeFlags & XSavedGameRecord::kCampaignFlag) == 0 || !HasCampaignExtension(scenarioFile)) return {};
    return SavedGameBaseName(scenarioFile);
}

bool XSavesRoom::FillSavedGameRecord(XSavedGameRecord* out) {
    XGameData* running = screen_.stage.Game();
    if (!running || !out) return false;
    XSavedGameRecord r;

    // A game that has not kept a camera yet says so with the marker; otherwise the view's camera.
    if (std::fabs(running->savedCamera[0] - XGameData::kNoSavedCamera) < 0.0001f) {
        r.camera.fill(0.0f);
        r.camera[0] = XSavedGameRecord::kNoCameraMarker;
    } else if (XBattlefieldView* view = GetBattlefieldView()) {
        view->GetCameraState(r.camera.data());
    } else {
        r.camera = running->savedCamera;
    }
    r.mapName = running->GetMapName();
    r.scenarioFile = running->GetScenarioFile();
    r.sideOneFlag = running->GetLocalPlayer().GetFaction();
    r.flags = static_cast<uint32_t>(running->GetModeFlags());

    XMemoryStream countries(kDefaultMemoryBlockSize);
    if (!running->GetStartCountries().Write(countries)) {
        LogError("Saving: the start countries cannot be written");
        return false;
    }
    r.countries = SavedGameStreamBytes(countries);
    XMemoryStream previous(kDefaultMemoryBlockSize);
    running->GetPreviousHistory().Write(previous);
    r.previousHistory = SavedGameStreamBytes(previous);
    XMemoryStream current(kDefaultMemoryBlockSize);
    running->GetMainHistory().Write(current);
    r.currentHistory = SavedGameStreamBytes(current);

    if (r.HasPlayerNames()) {
        r.playerNames[0] = running->GetPlayerBySide(1).GetName();
        r.playerNames[1] = running->GetPlayerBySide(2).GetName();
    }
    if (running->GetOpponent().computer == 1) {
        r.hasComputerPlayer = true;
        XMemoryStream state(kDefaultMemoryBlockSize);
        XAITemplate* computer = screen_.stage.ComputerPlayer();
        if (computer && !computer->Save(state)) {
            LogError("Saving: the computer player's state cannot be written");
            return false;
        }
        r.computerState = SavedGameStreamBytes(state);
        r.computerLevel = GetSettingInt("misc", "AILevel", 1);
    }
    r.phase = running->GetPhase();

    r.campaignName = campaignScript_;
    if (r.IsCampaign() && IsPlainCampaignName(r.campaignName)) {
        const std::string statePath = CampaignStatePath(r.CampaignStateName());
        std::optional<std::vector<uint8_t>> state =
            plat::ReadRegularFile(statePath, static_cast<size_t>(XPacket::kMaxItemLength));
        if (state && !state->empty()) {
            r.campaignState = std::move(*state);
        } else {
            // Without its state the save names no campaign, so that loading writes no empty file.
            LogError("Saving: the campaign state %s cannot be read; the save carries no campaign state",
                     statePath.c_str());
            r.campaignName.clear();
        }
    } else if (!r.IsCampaign() || !IsPlainCampaignName(r.campaignName)) {
        r.campaignName.clear();
    }
    *out = std::move(r);
    return true;
}

bool XSavesRoom::WriteSaveGame(XPacket& packet) {
    XSavedGameRecord record;
    if (!FillSavedGameRecord(&record)) return false;
    if (!WriteSavedGame(record, packet)) {
        LogError("Saving: the game cannot be written as a save");
        return false;
    }
    return true;
}

bool XSavesRoom::WriteSaveGameFile(const std::string& path) {
    XSavedGameRecord record;
    if (!FillSavedGameRecord(&record)) {
        LogError("Saving: there is no game to save in %s", path.c_str());
        return false;
    }
    // The save folders are made on first use.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (!WriteSavedGameFile(record, path)) return false;
    MarkSaved();
    LogNotice("Game saved in %s", path.c_str());
    return true;
}
