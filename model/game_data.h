#pragma once
// The state of one running game: the scenario it was built from, its countries, hex grid, units,
// the two players, the command histories, the phase, the game type and the mode flags. Commands
// change it; the in-game screen owns the running game, and in a game against the computer the
// computer player owns a second, independent copy built from the same scenario.
//
// A game copy is used by one thread at a time (its rule checks and reach queries keep their masks
// in the game); only the persona command buffer is shared, under the game's lock.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/critical_section.h"
#include "core/base/streams/memory_stream.h"
#include "model/games/chess_clock.h"
#include "model/countries/country_list.h"
#include "model/game_phases.h"
#include "model/game_scratch.h"
#include "model/grid/hex_grid.h"
#include "model/history/history.h"
#include "model/maps/map_file.h"
#include "model/grid/path_step.h"
#include "model/player.h"
#include "model/links/scenario_link.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"
#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

// Side 1 moves when both sides have ended as many turns; side 2 when side 1 has ended more.
bool IsSideToMove(int32_t side, int32_t endedBySide1, int32_t endedBySide2);
// Whether the carrier may take the unit aboard from its hex (type 98 stands for a type-10 carrier).
bool CanUnitBoard(const XUnit& carrier, const XUnit& unit);

class XGameData {
public:
    static constexpr int32_t kPurchaseRows = 2;
    static constexpr int32_t kPurchaseCountries = 255;
    static constexpr int32_t kHeapEntries = 458752;
    static constexpr float kNoSavedCamera = 10.0f / 99.0f;
    static constexpr float kDefaultClockLimit = 86400.0f;

    // A game built from a scenario script. The players become the game's own; a given country
    // table is copied and stays the caller's. Check IsReady afterwards: a network game whose
    // chess clock cannot be restored, and a game whose scenario or map cannot be read, are not.
    XGameData(const std::string& scenarioPath, int32_t modeFlags, int32_t gameId,
              std::unique_ptr<XPlayer> local, std::unique_ptr<XPlayer> opponent, XCountryList* countries,
              bool runScript);
    // A game for replay playback: the map, the country table and every command frame of the
    // stream (pending, to be played by the in-game screen).
    XGameData(const std::string& mapName, XCountryList* countries, XStream* commands, int32_t localFaction,
              bool exportScript, XStream* mapData);
    // A game with its members only (no scenario, no map; the grid 256 x 256), a local player of
    // side 1 and an opponent of side 2: for tools and tests.
    XGameData();
    ~XGameData();
    XGameData(const XGameData&) = delete;
    XGameData& operator=(const XGameData&) = delete;

    // Reads the grid and the country table of a map (from the map data stream when given) and
    // rebuilds the countries' hex lists; false when the map or its sections cannot be read.
    bool LoadMap(const std::string& mapName, XCountryList* countries, bool force, XStream* mapData);

    // --- Game type and purchases ---
    void SetGameType(int32_t gameType);
    int32_t GetGameType() const { return gameType_; }
    // The purchase byte of side row 0 or 1, unit type 0..99 and country 0..254; false outside.
    bool IsPurchaseAllowed(int32_t sideRow, int32_t unitType, int32_t countryId) const;
    // Writes the byte in the row of the side (1 for the local side); country 0 writes the whole
    // row of the unit type. Types outside 0..99 and countries outside 0..254 are refused.
    void SetPurchaseRestriction(int32_t side, uint8_t allowed, int32_t unitType, int32_t countryId);

    // --- Members ---
    XHexGrid& GetGrid() const { return *grid_; }
    XUnitStore& GetUnitStore() const { return *units_; }
    XCountryList& GetCountries() const { return *countries_; }
    XCountryList& GetStartCountries() const { return *startCountries_; }
    XPlayer& GetLocalPlayer() const { return *localPlayer_; }
    XPlayer& GetOpponent() const { return *opponent_; }
    // The developer mode that plays both sides at one screen: the local player and the opponent
    // change places.
    void SwapPlayers() { localPlayer_.swap(opponent_); }
    int32_t GetLocalSide() const { return localPlayer_->GetSide(); }
    int32_t GetOpponentSide() const;
    XHistory& GetMainHistory() const { return *mainHistory_; }
    XHistory& GetPreviousHistory() const { return *previousHistory_; }
    // The command history issue's histories (and tests' fakes) take the place of the empty ones.
    void SetMainHistory(std::unique_ptr<XHistory> history);
    void SetPreviousHistory(std::unique_ptr<XHistory> history);
    XScenarioScript* GetScenarioScript() const { return scenarioScript_.get(); }
    XScenarioRules* GetScenarioRules() const { return scenarioRules_.get(); }
    void SetScenarioRules(std::unique_ptr<XScenarioRules> rules) { scenarioRules_ = std::move(rules); }

    int32_t GetPhase() const { return phase_; }
    // Phases 1..8 only; any other number is refused with a log line.
    bool SetPhase(int32_t phase);
    int32_t GetModeFlags() const { return modeFlags_; }
    void SetModeFlags(int32_t flags) { modeFlags_ = flags; }
    int32_t GetGameId() const { return gameId_; }
    // The game-server id of a network game (0 for local games); set by whoever opens it.
    void SetGameId(int32_t id) { gameId_ = id; }
    int32_t GetScenarioType() const { return scenarioType_; }
    void SetScenarioType(int32_t type) { scenarioType_ = type; }
    int32_t GetGodMode() const { return godMode_; }
    bool IsReady() const { return ready_ != 0; }
    const std::string& GetMapName() const { return mapName_; }
    const std::string& GetScenarioTitle() const { return scenarioTitle_; }
    // A replay's game takes the title its record stores.
    void SetScenarioTitle(const std::string& title) { scenarioTitle_ = title; }
    const std::string& GetScenarioFile() const { return scenarioFile_; }
    int32_t GetAILevel() const { return aiLevel_; }
    void SetAILevel(int32_t level) { aiLevel_ = level; }
    XCriticalSection& GetLock() { return lock_; }
    XMemoryStream& GetPersonaBuffer() { return personaBuffer_; }
    uint8_t directStream = 0;
    XChessClock chessClock;
    float chessClockLimit = kDefaultClockLimit;
    std::array<float, 16> savedCamera{};

    // --- Side and country viewpoint ---
    XPlayer& GetPlayerBySide(int32_t side) const;
    XPlayer& GetUnitOwner(const XUnit& unit) const;
    bool IsEnemyUnit(const XUnit& unit) const { return unit.side != GetLocalSide(); }
    void CollectLocalUnits(XUnitPtrList& list) const;
    // The opponent side's units with hit points above 0.
    void CollectOpponentUnits(XUnitPtrList& list) const;
    XCountry* GetCountry(int32_t id) const { return countries_->Get(id); }
    bool IsLocalAlly(const XCountry* c) const { return c && c->IsAllyOf(GetLocalSide()); }
    bool IsLocalSecretAlly(const XCountry* c) const { return c && c->IsSecretAllyOf(GetLocalSide()); }
    bool IsLocalDisclosedAlly(const XCountry* c) const { return c && c->IsDisclosedAllyOf(GetLocalSide()); }
    bool IsLocalDisclosedEnemy(const XCountry* c) const { return c && c->IsDisclosedEnemyOf(GetLocalSide()); }
    bool IsControlledByLocal(const XCountry* c) const {
        return c && c->IsControlledBy(GetLocalSide(), *grid_);
    }
    bool IsControlledByOpponent(const XCountry* c) const {
        return c && c->IsControlledBy(GetOpponentSide(), *grid_);
    }
    bool IsTerritoryOfLocal(const XCountry* c) const {
        return c && c->GetTerritoryControl(*grid_) == GetLocalSide();
    }
    bool IsContested(const XCountry* c) const;

    // --- Turns ---
    int32_t CountEndTurns(int32_t side, bool includeMain, bool appliedOnly) const;
    int32_t CountLocalEndTurns(bool includeMain) const {
        return CountEndTurns(GetLocalSide(), includeMain, true);
    }
    bool IsLocalTurn() const;
    bool HasSurrendered(int32_t side) const;

    // --- Units and positions ---
    bool IsDeathmatch() const { return scenarioType_ == 2; }
    XUnit* GetUnit(int32_t id) const { return units_ ? units_->Find(id) : nullptr; }
    bool IsCountryUid(int32_t id) const { return countries_->FindByUid(id) != nullptr; }
    XPOS GetObjectPos(int32_t id) const;
    int32_t CountUnitsInCapital(int32_t countryId) const;
    int32_t CountCarriedUnits(int32_t unitId) const;
    bool IsOnMap(int32_t x, int32_t y) const { return grid_->IsValidHex(x, y); }
    // The grid's path search for the unit; kImpassable when there is no path, also for a
    // destination that is no hex of the map.
    int32_t FindPath(XPathStepList& steps, const XUnit& unit, XPOS destination, int32_t budget,
                     const XByteGrid* mask, int32_t approach = 0) const;
    int32_t NextUnitId(int32_t side) const;
    void LogUnit(int32_t id) const;
    XUnit* GetUnitAt(XPOS p) const;
    // The country of the hex; null off the grid or outside every country.
    XCountry* GetCountryAt(XPOS p) const { return countries_->Get(grid_->GetCountryIdAt(p)); }
    int32_t GetCapitalAt(int32_t x, int32_t y) const;
    int32_t GetBaseIdAt(int32_t x, int32_t y) const;

    // --- Money, balance, statistics ---
    // Phase 0 means the current phase, side 0 the local side.
    int32_t GetAvailableMoney(const XCountry* country, int32_t phase, int32_t side) const;
    void PayIncome(int32_t side);
    void SumStrength(int32_t side, int32_t& own, int32_t& other) const;
    int32_t GetBalance(int32_t side) const;
    void SumMoney(int32_t side, int32_t& own, int32_t& other) const;
    // The statistics' money of controlled countries: the same sums as SumMoney.
    void SumControlledMoney(int32_t side, int32_t& own, int32_t& other) const { SumMoney(side, own, other); }
    void CountCountriesBySize(int32_t side, int32_t counters[3][4]) const;
    void CountAliveUnitsByType(int32_t counts[43]) const;
    void GatherUnitStatistics(int32_t counts[100]) const;
    float GetScoreRatio() const;
    void SumUnitValues(int32_t side, int32_t& own, int32_t& other) const;
    void CollectCargo(XUnitPtrList& list, const XUnit& unit) const;
    int32_t GetDominantSide() const;
    // After more than 9 ended turns of side 1 in the previous-turn history: 1 when the local side
    // has at least twice the opponent's living units (types below 43) and twice its money (bank
    // and revenue left of the countries a side controls; disclosure money and revenue left of its
    // untouched secret allies), 2 for the reverse, else 0.
    int32_t CheckDecisiveBalance() const;

    // --- Deathmatch rules and capture state ---
    bool CheckDisclosureRule(const XCountry* country) const;
    bool CheckInvasionRule(const XCountry* country, int32_t side) const;
    bool IsLostToEnemy(int32_t countryId) const;
    bool IsCapturable(int32_t countryId) const;

    // --- Threats ---
    bool IsHexThreatened(XPOS hex);
    bool CanUnitStillAttack(XUnit& unit, const XByteGrid* mask);
    void CollectNeighbourCountries(int32_t countryId, std::vector<int32_t>& list) const;

    // The previous history's recent turns behind their int32 length, then the main history's.
    bool WriteSyncHistory(XStream& stream, bool appliedOnly) const;

    // --- Bases and strips ---
    int32_t FindCargoBySlot(int32_t base, int32_t strip) const;
    int32_t GetCargoStrip(int32_t base, int32_t slot) const;
    int32_t FindFreeStrip(int32_t base) const;
    void ChangeBase(int32_t newBase, XUnit& unit);
    int32_t ChangeBaseByStrip(int32_t oldBase, int32_t slot, int32_t newBase, int32_t strip,
                              bool clearSelection);
    bool CanTransferTo(const XUnit* unit, int32_t base) const;
    bool CanBomb(int32_t bomber, int32_t target, bool checkSide) const;
    int32_t CountFiredCargo(int32_t base) const;

    // --- Rule checks ---
    bool CanFire(const XUnit& attacker, const XUnit& target) const;
    int32_t SelectWeapon(int32_t attackerId, int32_t targetId) const;
    bool CanUnload(const XUnit* carrier, const XUnit* unit, int32_t x, int32_t y) const;
    bool CanReload(const XUnit* newCarrier, const XUnit* oldCarrier, const XUnit* unit) const;
    bool CanTransferByStrip(int32_t source, int32_t destination, int32_t slot, int32_t side) const;
    int32_t GetSetupCountry(int32_t x, int32_t y) const;
    bool CanSetupUnit(int32_t x, int32_t y, const UNIT& type, int32_t side, int32_t phase) const;
    int32_t GetDisclosureAllowance() const;
    bool IsDisclosureObliged() const;
    int32_t GetRemainingDisclosures() const;
    int32_t GetObligedDisclosures() const;
    void CollectGuerillaCountries(XCountryPtrList& list) const;
    void CollectGuerillaCountryIds(std::vector<int32_t>& list) const;
    void CollectDeploymentCountries(XCountryPtrList& list) const;
    void CollectMoneyCountries(XCountryPtrList& list) const;
    void CollectSecretAllies(XCountryPtrList& list) const;
    void MarkClosedHexes(XByteGrid& mask) const;
    void MarkOccupiedHexes(XByteGrid& mask) const;
    void MarkBlockedHexes(XByteGrid& mask, int32_t side) const;
    void MarkForbiddenHexes(XByteGrid& mask, int32_t side) const;
    void MarkImmobileHexes(XByteGrid& mask, int32_t side) const;
    void MarkUnavailableHexes(XByteGrid& mask, int32_t side) const;
    void MarkNonWaterHexes(XByteGrid& mask) const;
    bool IsHexBlockedForMove(int32_t x, int32_t y, int32_t side) const;
    void BuildMoveMask(XByteGrid& mask, int32_t side) const;
    bool IsHexFreeForLocalSide(int32_t x, int32_t y) const;
    int32_t CountEnemyUnitsOn(const XCountry& country) const;
    XPOS GetInitialFacing(const XUnit& unit) const;
    XPOS FindNearestEnemyUnit(const XUnit& unit) const;
    XPOS FindNearestForeignHex(const XUnit& unit) const;

    // --- Reach and move targets ---
    void CollectReachCosts(XPathStepList& list, XUnit& unit, const XByteGrid* mask, int32_t turns,
                           bool fromBase);
    void CollectReachHexes(XPosList& list, XUnit& unit, const XByteGrid* mask, int32_t turns, bool fromBase);
    void FindReachableHexes(XPosList& list, XUnit& unit, const XByteGrid* mask, int32_t turns, bool fromBase);
    bool IsMoveValid(XPOS target, XUnit& unit);
    int32_t IsPathValid(XUnit& unit, const XPosList& path);
    bool CanAttackThisTurn(XUnit& unit, XPOS target, const XByteGrid* mask);
    void FindThreatsToHex(std::vector<int32_t>& list, int32_t x, int32_t y);
    void CollectEnterableHexes(XPosList& list, const XCountry& country, int32_t moveClass) const;
    void SmoothViewPath(XPosList& points, const XUnit& unit, const XByteGrid* mask);
    bool IsStraightLineClear(XPOS p, XPOS r, XPOS s, int32_t moveClass, const XByteGrid* mask) const;

private:
    // The members of a new game; mapFollows when a map's grid section sizes the grid next.
    void Init(bool mapFollows);
    // Writes the replay as "generated_script.scl" in the working folder and ends the process;
    // returns when the file cannot be written, leaving the replay as it was.
    void ExportAndEnd();
    // The purchase row of a side: 1 for the local side, 0 otherwise.
    int32_t PurchaseRow(int32_t side) const { return side == GetLocalSide() ? 1 : 0; }
    void SetPurchaseRow(int32_t row, int32_t unitType, int32_t countryId, uint8_t allowed);
    bool ReadNetworkState(int32_t& gameTypeOut);
    void RestoreNetworkHistories();
    bool HasAppliedFire(int32_t unitId) const;
    // Steps shared by the two base changes: cargo slots, position, move points, and the capital
    // object of a capital left without aircraft.
    void MoveUnitToBase(XUnit& unit, int32_t newBase);

    XCriticalSection lock_;
    XMemoryStream personaBuffer_;
    std::vector<uint8_t> purchase_;  // [row][unit type][country]
    std::unique_ptr<XScenarioScript> scenarioScript_;
    std::string mapName_;
    std::string scenarioTitle_;
    int32_t aiLevel_ = -1;
    std::unique_ptr<XCountryList> startCountries_;
    int32_t scenarioType_ = 0;
    std::unique_ptr<XScenarioRules> scenarioRules_;
    int32_t gameId_ = 0;
    int32_t modeFlags_ = 0;
    int32_t gameType_ = kGameTypeLocal;
    int32_t phase_ = kPhaseShowMovement;
    std::unique_ptr<XHistory> mainHistory_;
    std::unique_ptr<XHistory> previousHistory_;
    std::string scenarioFile_;
    std::unique_ptr<XCountryList> countries_;
    std::unique_ptr<XHexGrid> grid_;
    std::unique_ptr<XUnitStore> units_;
    std::unique_ptr<XPlayer> localPlayer_;
    std::unique_ptr<XPlayer> opponent_;
    int32_t godMode_ = 0;
    uint8_t ready_ = 0;
    std::unique_ptr<XMapFile> mapFile_;  // open only while LoadMap runs
    XGameScratch scratch_;
};
