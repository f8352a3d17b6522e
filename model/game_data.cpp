/*
 * Builds, loads and takes down the state of one game, and keeps the table of permitted purchases.
 * Every constructor goes through Init; the scenario and replay ones then load a map and fill the
 * command histories. They set ready_ to 0 first and to 1 only at the end, so a failure on the way
 * shows as a game that is not ready rather than as an exception. LoadMap fills the grid before the
 * countries, since the hex lists are gathered from both.
 */
#include "model/game_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/user_data/log.h"
#include "core/base/texts/string_helpers.h"
#include "model/links/game_view.h"
#include "model/god_mode.h"
#include "model/links/net_game_link.h"
#include "model/history/script_export.h"
#include "model/history/shared_command_streams.h"
#include "model/sides.h"
#include "platform/sys/files.h"

namespace {

constexpr size_t kPurchaseBytes =
    static_cast<size_t>(XGameData::kPurchaseRows) * kUnitTypeCount * XGameData::kPurchaseCountries;

// The country varies fastest, so all countries of one row and unit type lie side by side, and
// SetPurchaseRow relies on that to fill them in one run. Row 1, type 2, country 3 gives
// (kUnitTypeCount + 2) * kPurchaseCountries + 3. Nothing is range-checked here, so callers must do
// it.
size_t PurchaseIndex(int32_t row, int32_t unitType, int32_t countryId) {
    return (static_cast<size_t>(row) * kUnitTypeCount + static_cast<size_t>(unitType)) *
               XGameData::kPurchaseCountries +
           static_cast<size_t>(countryId);
}

// Takes a whole stream into a memory stream, from its start.
std::unique_ptr<XMemoryStream> CopyToMemory(XStream& source) {
    auto copy = std::make_unique<XMemoryStream>(kDefaultMemoryBlockSize);
    source.CopyTo(*copy);
    copy->Seek(0, 0);
    return copy;
}

std::wstring CutName(const std::string& alias) {
    return NarrowToWString(alias.substr(0, XPlayer::kMaxNameLength + 1));
}

}  // namespace

// Side 1 opens each round, so equal counts mean it is to move. With 3 turns ended by side 1 and 2
// by side 2, side 2 is to move; at 3 and 3 it is side 1 again. Any other side gets false.
bool IsSideToMove(int32_t side, int32_t endedBySide1, int32_t endedBySide2) {
    if (side == 1) return endedBySide1 == endedBySide2;
    if (side == 2) return endedBySide1 > endedBySide2;
    return false;
}

// Creates the parts that all constructors share. With mapFollows the grid has no size until
// LoadMap reads one into it.
void XGameData::Init(bool mapFollows) {
    gameType_ = gGodMode ? kGameTypeLocalGodMode : kGameTypeLocal;
    mapFile_.reset();
    scenarioScript_.reset();
    if (XScenarioFactory* factory = GetScenarioFactory())
        scenarioRules_ = factory->CreateRules(*this, 2, 1, 0);
    countries_ = std::make_unique<XCountryList>();
    startCountries_ = std::make_unique<XCountryList>();
    units_ = std::make_unique<XUnitStore>(*this);
    // Without a map, 256 x 256 cells with a search heap of seven entries per cell (458752). A map
    // gives the grid its own size: filling the default one first would cost megabytes per game.
    grid_ = mapFollows ? std::make_unique<XHexGrid>(XHexGrid::SizedLater{}) : std::make_unique<XHexGrid>();
    mainHistory_ = std::make_unique<XHistory>(*this);
    previousHistory_ = std::make_unique<XHistory>(*this);
    godMode_ = gGodMode;
    EnsureSharedCommandStreams();
    // Everything may be bought until SetGameType or SetPurchaseRestriction forbids it.
    purchase_.assign(kPurchaseBytes, 1);
    savedCamera.fill(0.0f);
    // The first element doubles as the mark that no camera has been saved.
    savedCamera[0] = kNoSavedCamera;
    chessClockLimit = kDefaultClockLimit;
}

XGameData::XGameData() : personaBuffer_(kDefaultMemoryBlockSize) {
    Init(false);
    localPlayer_ = std::make_unique<XPlayer>();
    localPlayer_->SetFaction(1);
    opponent_ = std::make_unique<XPlayer>();
    opponent_->SetFaction(0);
    phase_ = kPhaseShowMovement;
    ready_ = 1;
}

// Loads a scenario in a fixed order: the script names the map, the network record may change the
// game type, and the script runs only when map and countries are in place. Each early return
// leaves ready_ at 0, which callers have to check.
XGameData::XGameData(const std::string& scenarioPath, int32_t modeFlags, int32_t gameId,
                     std::unique_ptr<XPlayer> local, std::unique_ptr<XPlayer> opponent,
                     XCountryList* countries, bool runScript)
    : personaBuffer_(kDefaultMemoryBlockSize), gameId_(gameId), scenarioFile_(scenarioPath.substr(0, 255)) {
    ready_ = 0;
    Init(true);
    localPlayer_ = local ? std::move(local) : std::make_unique<XPlayer>();
    opponent_ = opponent ? std::move(opponent) : std::make_unique<XPlayer>();

    XScenarioFactory* factory = GetScenarioFactory();
    if (!factory) {
        LogError("XGameData: no scenario host to load %s", scenarioFile_.c_str());
        return;
    }
    scenarioScript_ = factory->CreateScript(true);
    if (!scenarioScript_ || !scenarioScript_->Load(scenarioFile_)) {
        LogError("XGameData: scenario %s cannot be loaded", scenarioFile_.c_str());
        return;
    }
    scenarioScript_->SetGameData(this);
    scenarioType_ = scenarioScript_->GetScenarioType();
    scenarioTitle_ = WStringToString(scenarioScript_->GetTitle()).substr(0, 319);
    modeFlags_ = modeFlags;

    int32_t gameType = gameType_;
    // The players must exist by now, because the network record's names are assigned by the local
    // side. The game type is applied afterwards, since the record may replace it.
    if ((modeFlags_ & kModeNetwork) && !ReadNetworkState(gameType)) return;
    SetGameType(gameType);

    if (!LoadMap(scenarioScript_->GetMapName(), countries, true, nullptr)) {
        LogError("XGameData: the map of scenario %s cannot be loaded", scenarioFile_.c_str());
        return;
    }

    XScenarioEventArgs args{};
    scenarioScript_->CopyEventArgs(args);
    const float length = std::sqrt(args[0] * args[0] + args[1] * args[1] + args[2] * args[2]);
    // The first three values are taken as a vector; one of almost no length counts as not set and
    // leaves the camera where it is.
    if (length > 0.01f) {
        if (XGameView* view = GetGameView()) view->PlaceCamera(args.data());
    }

    if (runScript) {
        scenarioScript_->Run();
        // The script's set-up counts as applied history.
        mainHistory_->AppendTo(*previousHistory_, false, false);
    }
    // This follows the script so that the stored commands are redone on top of the set-up it made.
    if (modeFlags_ & kModeNetwork) RestoreNetworkHistories();

    phase_ = kPhaseShowMovement;
    ready_ = 1;
}

// Takes game type, player names and clock limit from the stored record. The clock itself is read
// only when the game type has the chess clock bit, and failing to read it then stops the whole
// load.
bool XGameData::ReadNetworkState(int32_t& gameTypeOut) {
    XNetGameLink* link = GetNetGameLink();
    XNetGameInfo record;
    if (!link || !link->GetGameRecord(gameId_, record)) {
        LogError("XGameData: no stored record of network game %d", gameId_);
        return false;
    }
    gameTypeOut = record.gameType;
    const bool side1 = localPlayer_->GetSide() == 1;
    localPlayer_->SetName(CutName(side1 ? record.alias1 : record.alias2));
    opponent_->SetName(CutName(side1 ? record.alias2 : record.alias1));
    chessClockLimit = record.clockLimit;
    if ((record.gameType & kGameTypeChessClock) && !link->ReadGameClock(gameId_, chessClock)) {
        LogDebug("FAILED to RestoreChessClock");
        return false;
    }
    return true;
}

// Brings a network game up to date in two steps: the stored history is redone at once, while the
// received packet is only read and rewound, so its commands wait to be played. Either part may be
// absent.
void XGameData::RestoreNetworkHistories() {
    XNetGameLink* link = GetNetGameLink();
    if (!link) return;
    XMemoryStream history(kDefaultMemoryBlockSize);
    if (link->ReadGameHistory(gameId_, history)) {
        history.Seek(0, 0);
        mainHistory_->MoveToStart();
        mainHistory_->Read(history, false);
        mainHistory_->RedoAll(false);
        mainHistory_->AppendTo(*previousHistory_, false, false);
    }
    XMemoryStream received(kDefaultMemoryBlockSize);
    if (link->ReadGamePacketIn(gameId_, received)) {
        received.Seek(0, 0);
        mainHistory_->Read(received, false);
        // The received commands are the opponent's turn, to be shown.
        mainHistory_->MoveToStart();
        phase_ = kPhaseShowMovement;
    }
}

// Builds a replay: the map is loaded, the commands are read but not applied, and the history is
// rewound for playing. With localFaction 1 the local player gets side 1 and the opponent faction 0
// and side 2; with 0 it is the reverse.
XGameData::XGameData(const std::string& mapName, XCountryList* countries, XStream* commands,
                     int32_t localFaction, bool exportScript, XStream* mapData)
    : personaBuffer_(kDefaultMemoryBlockSize) {
    ready_ = 0;
    Init(true);
    localPlayer_ = std::make_unique<XPlayer>();
    opponent_ = std::make_unique<XPlayer>();
    if (!LoadMap(mapName, countries, true, mapData)) {
        LogError("XGameData: the map %s of the replay cannot be loaded", mapName.c_str());
        return;
    }
    localPlayer_->faction = localFaction;
    localPlayer_->side = localFaction == 0 ? 2 : 1;
    localPlayer_->computer = 0;
    opponent_->faction = localFaction == 1 ? 0 : 1;
    opponent_->side = localFaction == 1 ? 2 : 1;
    opponent_->computer = 0;
    if (XScenarioFactory* factory = GetScenarioFactory()) scenarioScript_ = factory->CreateScript(false);
    if (commands) mainHistory_->Read(*commands, false);
    // This call returns only if the script file cannot be opened for writing; otherwise the
    // program ends inside it.
    if (exportScript) ExportAndEnd();
    mainHistory_->MoveToStart();
    phase_ = kPhaseShowMovement;
    modeFlags_ = kModeReplay;
    // A stream already read to its end adds nothing here.
    if (commands) mainHistory_->Read(*commands, false);
    mainHistory_->MoveToStart();
    ready_ = 1;
}

void XGameData::ExportAndEnd() {
    // The export applies every command, so it only starts once the file is known to be writable:
    // otherwise the replay goes on untouched, as without the export.
    if (!plat::WriteFileAtomically(kGeneratedScriptName, "", 0)) {
        LogError("XGameData: cannot open %s; the replay plays instead", kGeneratedScriptName);
        return;
    }
    // The process exit code tells the outcome of the export: 1 for failure, 0 for success.
    if (!ExportScenarioScript(*this, kGeneratedScriptName)) std::exit(1);
    LogNotice("XGameData: %s written", kGeneratedScriptName);
    std::exit(0);
}

// The explicit resets fix the order of destruction independently of how the members are declared.
// The units have to go before the grid, because clearing them takes them off it.
XGameData::~XGameData() {
    mainHistory_.reset();
    previousHistory_.reset();
    countries_.reset();
    // Units leave the store one by one while it still exists: a carrier taken off the grid asks
    // the store for its passengers.
    units_->Clear();
    units_.reset();
    grid_.reset();
    scenarioRules_.reset();
    startCountries_.reset();
    localPlayer_.reset();
    opponent_.reset();
    scenarioScript_.reset();
    mapFile_.reset();
}

int32_t XGameData::GetOpponentSide() const {
    return OppositeSide(GetLocalSide());
}

// A null pointer is ignored, so the history in place stays; other methods use it without a null
// test.
void XGameData::SetMainHistory(std::unique_ptr<XHistory> history) {
    if (history) mainHistory_ = std::move(history);
}

void XGameData::SetPreviousHistory(std::unique_ptr<XHistory> history) {
    if (history) previousHistory_ = std::move(history);
}

bool XGameData::SetPhase(int32_t phase) {
    if (!IsValidPhase(phase)) {
        LogError("XGameData::SetPhase: %d is no phase", phase);
        return false;
    }
    phase_ = phase;
    return true;
}

// Loads grid and countries. A given mapData stream takes precedence over the file, so the load can
// succeed even if the file cannot be opened. A given country table is copied into both the current
// and the starting table, and the map's own is then left unread.
bool XGameData::LoadMap(const std::string& mapName, XCountryList* countries, bool force, XStream* mapData) {
    mapName_ = mapName.substr(0, 255);
    mapFile_ = std::make_unique<XMapFile>();
    const bool opened = mapFile_->Open(mapName);

    std::unique_ptr<XStream> stream;
    if (mapData) {
        stream = CopyToMemory(*mapData);
    } else if (opened) {
        stream = mapFile_->OpenMapStream();
    }
    bool ok = stream != nullptr;
    if (ok) ok = grid_->Read(*stream);
    if (ok) {
        if (countries) {
            ok = countries_->CopyFrom(*countries) && startCountries_->CopyFrom(*countries);
        } else {
            // The country table lies directly behind the grid section, so this works only after
            // grid_->Read has consumed that section.
            ok = countries_->Read(*stream);
        }
    }
    // The lists are appended to, so this must run once per freshly read table; a second run would
    // enter every hex twice.
    if (ok) countries_->CollectHexes(*this);

    if (ok && !localPlayer_->IsComputer() &&
        (!(modeFlags_ & kModeNetwork) || !IsAIOpponentName(WStringToString(localPlayer_->GetName())))) {
        // The view hears of the map only when the local player is human. This has to happen before
        // mapFile_ is released, because IsArchive is asked of it.
        if (XGameView* view = GetGameView())
            view->OnMapLoaded(mapName_, mapFile_->IsArchive(), force, *grid_);
    }
    mapFile_.reset();
    if (!ok) LogError("XGameData::LoadMap: map %s cannot be read", mapName_.c_str());
    return ok;
}

// Stores the type and rewrites the purchase entries of every buyable unit type for both sides and
// all countries. Restrictions set earlier for these types are lost, so scenario restrictions must
// come after this call.
void XGameData::SetGameType(int32_t gameType) {
    gameType_ = gameType;
    for (int32_t type = 0; type <= kLastBuyableUnitType; ++type) {
        const bool allowed = IsUnitTypeAllowed(type, gameType);
        // Every game start sets the game type, several times over: which types it forbids is the
        // same table each time, of use only to whoever debugs the rules.
        if (!allowed) LogDebug("Disable unit %d when gametype = %d\n", type, gameType);
        for (int32_t side = 1; side <= 2; ++side) {
            if (!allowed && type != kLastBuyableUnitType) LogDebug("Restrict purchase %d in %d\n", type, 0);
            SetPurchaseRow(PurchaseRow(side), type, 0, allowed ? 1 : 0);
        }
    }
}

// Country 0 stands for all countries and overwrites every entry of the row and type, its own
// included. A later call for one country makes an exception to that; in the opposite order the
// exception would be wiped out. Indexes are not checked here.
void XGameData::SetPurchaseRow(int32_t row, int32_t unitType, int32_t countryId, uint8_t allowed) {
    if (countryId == 0) {
        const size_t first = PurchaseIndex(row, unitType, 0);
        std::fill(purchase_.begin() + static_cast<std::ptrdiff_t>(first),
                  purchase_.begin() + static_cast<std::ptrdiff_t>(first + kPurchaseCountries), allowed);
    } else {
        purchase_[PurchaseIndex(row, unitType, countryId)] = allowed;
    }
}

// Anything out of range counts as forbidden. Country 0 reads its own entry, which holds the last
// setting made for all countries and ignores exceptions for single ones.
bool XGameData::IsPurchaseAllowed(int32_t sideRow, int32_t unitType, int32_t countryId) const {
    if (sideRow < 0 || sideRow >= kPurchaseRows || !IsValidUnitType(unitType) || countryId < 0 ||
        countryId >= kPurchaseCountries) {
        return false;
    }
    return purchase_[PurchaseIndex(sideRow, unitType, countryId)] != 0;
}

// Checks unit type and country before the table is written, because SetPurchaseRow would index
// past its end. A bad value is logged and changes nothing.
void XGameData::SetPurchaseRestriction(int32_t side, uint8_t allowed, int32_t unitType, int32_t countryId) {
    if (!IsValidUnitType(unitType) || countryId < 0 || countryId >= kPurchaseCountries) {
        LogError("XGameData::SetPurchaseRestriction: unit type %d or country %d out of range", unitType,
                 countryId);
        return;
    }
    if (allowed == 0 && unitType != kLastBuyableUnitType)
        LogNotice("Restrict purchase %d in %d\n", unitType, countryId);
    SetPurchaseRow(PurchaseRow(side), unitType, countryId, allowed);
}
