// A replay file shown in the game screen. The record is read through the game model's replay
// reader and its game built before anything of the running game is touched: a replay that does
// not read, or whose map is missing (the lobby's demo map aside), leaves the screen as it was.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/network/net_play.h"
#include "ingame/replays/replay_names.h"
#include "ingame/saves/saves_games.h"
#include "ingame/saves/saves_leftovers.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_stage.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/refusal_run.h"
#include "model/history/replay.h"
#include "platform/sys/files.h"
#include "ui/looks/progress_bar.h"
#include "ui/win.h"

namespace {

constexpr const char* kDemoMapStem = "v6";
constexpr const char* kDemoMapData = "./data/v6.lm";
constexpr int32_t kReplayLoadingProgress = 10;
// The watched replay starts somewhere in the first three quarters of its commands.

void FillReplayStream(XMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    // An empty vector may have a null data pointer, so nothing is written for it; the rewind makes
    // the reader begin at the first byte.
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
}

// The last dot and what follows are cut and the rest is lowered, so "V6.LM" gives "v6". Without a
// dot, rfind gives npos and the whole name stays.
std::string ReplayMapStem(const std::string& mapName) {
    std::string stem = mapName.substr(0, mapName.rfind('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return stem;
}

// The game of the record on its map, or on the demo map's data when that map is missing.
std::unique_ptr<XGameData> BuildScreenReplayGame(const XReplayRecord& record, bool exportScript) {
    // Two attempts are made: first the map named in the record, then the demo data. A null result
    // means that neither gave a ready game, and the reason has been logged except when the second
    // read of the countries fails.
    XCountryList countries;
    XMemoryStream table(kDefaultMemoryBlockSize);
    FillReplayStream(table, record.countries);
    if (!countries.Read(table)) {
        LogError("LoadReplay: the country table of the replay cannot be read");
        return nullptr;
    }
    XMemoryStream commands(kDefaultMemoryBlockSize);
    FillReplayStream(commands, record.commands);
    auto game = std::make_unique<XGameData>(record.mapName, &countries, &commands, record.localFaction,
                                            exportScript, nullptr);
    if (game->IsReady()) return game;

    const std::string& mapName = record.mapName;
    // Falling back is allowed just for a record whose own map is the demo map. Another map would
    // not match the recorded commands, so it ends the load here.
    if (ReplayMapStem(mapName) != kDemoMapStem || !GetNetPlay().IsMapDataAvailable(kDemoMapStem)) {
        LogError("LoadReplay: the map %s of the replay is not available", mapName.c_str());
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> demo = plat::ReadWholeFile(kDemoMapData);
    if (!demo) {
        LogError("LoadReplay: the demo map data %s cannot be read", kDemoMapData);
        return nullptr;
    }
    XMemoryStream mapData(kDefaultMemoryBlockSize);
    FillReplayStream(mapData, *demo);
    const size_t dot = mapName.rfind('.');
    const std::string demoName = std::string("v6 demo") + (dot == std::string::npos ? "" : mapName.substr(dot));
    // The first attempt has already read both streams, so each is rewound and the countries are
    // read again before the second game is built from them.
    table.Seek(0, 0);
    if (!countries.Read(table)) return nullptr;
    commands.Seek(0, 0);
    game = std::make_unique<XGameData>(demoName, &countries, &commands, record.localFaction, exportScript,
                                       &mapData);
    if (!game->IsReady()) {
        LogError("LoadReplay: the demo map cannot stand in for %s", mapName.c_str());
        return nullptr;
    }
    return game;
}

// Puts the record's facts on the built game before it is started. Mode flags are added with OR, so
// those that building the game has set survive.
void ApplyReplayRecord(XGameData& game, const XReplayRecord& record) {
    game.SetGameType(record.gameType);
    game.SetScenarioType(record.scenarioType);
    game.SetScenarioTitle(record.title);
    game.SetModeFlags(game.GetModeFlags() | record.modeFlags);
    XPlayer& local = game.GetLocalPlayer();
    XPlayer& opponent = game.GetOpponent();
    local.computer = record.localComputer;
    opponent.computer = record.opponentComputer;
    // The reader gave empty names their default texts.
    const bool localIsSide1 = record.localFaction == 1;
    // The record keeps names by side but the computer marks by local and opponent, so just the
    // names need turning round. With localFaction 2 the local player gets side2Name and the
    // opponent side1Name.
    local.SetName(localIsSide1 ? record.side1Name : record.side2Name);
    opponent.SetName(localIsSide1 ? record.side2Name : record.side1Name);
}

}  // namespace

int32_t ReplayWatchSkip(int32_t random, int32_t commandCount) {
    // The share is a double, so the product is computed in floating point and cut to a whole
    // number at the end. For 200 commands, random 0 skips none, 16000 skips 73 and 32767 skips
    // 150.
    return static_cast<int32_t>(random * kWatchSkipShare / kRandomRange * commandCount);
}

// Works in two halves: up to the built game a failure returns false with the running game
// untouched, and after that the old game is dropped and the new one started with no further way to
// fail. The caller gets true even when the consumed file could not be emptied.
bool XSavesRoom::LoadReplay(const std::string& path, bool watch, int32_t exportScript, int32_t consume) {
    XWinRef self(&screen_.stage.Window());
    XReplayRecord record;
    if (!ReadReplay(path, record)) {
        LogError("LoadReplay: %s cannot be played; the screen stays as it was", path.c_str());
        return false;
    }
    // The bar goes up after the record has been read, so the return above has nothing to hide.
    // Each exit below must hide it.
    ShowProgressBar(kProgressGameLoading, nullptr);
    SetProgress(kReplayLoadingProgress);
    std::unique_ptr<XGameData> replay = BuildScreenReplayGame(record, exportScript != 0);
    if (!replay) {
        HideProgressBar();
        return false;
    }
    ApplyReplayRecord(*replay, record);
    // A game received for observation is read once: the file is emptied now that it has played.
    if (consume && !plat::WriteFileAtomically(path, nullptr, 0))
        LogError("LoadReplay: %s cannot be emptied", path.c_str());

    // From here on the screen's state changes, which is why the new game had to be complete first.
    screen_.games.SetWatchMode(watch);
    // The models are removed while the old game is still there; DropGames below comes after this.
    if (screen_.stage.Game()) {
        screen_.leftovers.RemoveHistoryModels();
        screen_.leftovers.ClearAllUnitModels();
    }
    screen_.games.ResumePlayback();
    screen_.games.DropGames();
    SetReplayPath(path);

    XHistory& history = replay->GetMainHistory();
    if (watch) {
        // The skipped commands are redone on the new game before it is started, so the screen
        // first shows it at the chosen point.
        const int32_t skip = ReplayWatchSkip(XRand(), history.Count());
        XRefusalRun run("LoadReplay");
        for (int32_t i = 0; i < skip; ++i) run.RedoNext(history, false);
    }
    if (consume) {
        // An observed game is brought to its latest state: the remaining commands are redone too,
        // also those after a watch skip, and the main history is then appended to the previous
        // one.
        replay->SetModeFlags(replay->GetModeFlags() | kModeObserving);
        history.RedoAll(false);
        history.AppendTo(replay->GetPreviousHistory(), false, false);
    }
    // Ownership passes to the screen here, so neither replay nor the history reference may be used
    // afterwards. The game is fetched again from the stage, which may have none.
    screen_.games.StartGame(std::move(replay), nullptr);
    if (XGameData* started = screen_.stage.Game()) {
        started->SetGameId(0);
        started->SetAILevel(record.aiLevel);
    }
    HideProgressBar();
    LogNotice("Replay %s loaded%s", path.c_str(), watch ? " to watch" : "");
    return true;
}
