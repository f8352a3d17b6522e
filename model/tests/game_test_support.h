#pragma once
// Fakes of what the game state asks of higher layers (scenario scripts, the in-game screen, the
// online data store) and helpers that set up unit types and small boards.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "model/game_data.h"
#include "model/god_mode.h"
#include "model/links/game_view.h"
#include "model/links/net_game_link.h"
#include "model/links/scenario_link.h"
#include "model/units/unit_desc.h"

namespace gametest {

// Unit types the tests use, written into the process-wide table (reset first).
struct TypeSpec {
    int32_t type, ability, HP, MP, WR, minWR, WD, transport, value, race;
};
inline void InstallUnitTypes() {
    ResetUnitDescs();
    const TypeSpec specs[] = {
        // type class  HP   MP  WR min  WD  trans value race
        {0, 0, 10, 30, 1, 1, 4, 0, 10, 1},   // infantry, side-1 faction
        {1, 1, 12, 30, 2, 1, 5, 0, 15, 1},   // tank
        {6, 0, 10, 30, 0, 0, 0, 2, 20, 1},   // land transport
        {8, 3, 10, 40, 3, 1, 6, 0, 30, 1},   // gunboat (water rule)
        {10, 3, 20, 40, 0, 0, 0, 4, 40, 1},  // sea transport
        {11, 4, 8, 60, 1, 0, 5, 0, 25, 1},   // fighter
        {12, 3, 30, 40, 0, 0, 0, 4, 60, 1},  // aircraft carrier
        {13, 0, 10, 30, 1, 1, 4, 0, 10, 0},  // infantry, side-2 faction
        {21, 3, 10, 40, 3, 1, 6, 0, 30, 0},  // gunboat of the other faction
        {24, 4, 8, 60, 1, 0, 5, 0, 25, 0},   // fighter of the other faction
        {30, 0, 10, 30, 0, 0, 0, 0, 12, 1},  // aura unit
        {31, 0, 10, 30, 0, 0, 0, 0, 12, 0},  // aura unit of the other faction
        {32, 3, 20, 40, 2, 1, 3, 1, 50, 1},  // carrier whose passenger fires from board
        {88, 0, 10, 0, 0, 0, 0, 0, 0, 1},    // pontoon
        {98, 3, 10, 0, 0, 0, 0, 8, 0, 1},    // reinforcement ship
        {99, 0, 1, 0, 0, 0, 0, 3, 0, 1},     // capital object
    };
    for (const TypeSpec& s : specs) {
        UNIT* d = logic_getUnitDescP(s.type);
        d->ability = s.ability;
        d->HP = s.HP;
        d->MP = s.MP;
        d->WR = s.WR;
        d->min_WR = s.minWR;
        d->WD = s.WD;
        d->transport = s.transport;
        d->value = s.value;
        d->race = s.race;
        d->scn_name = "unit_" + std::to_string(s.type);
    }
}

// gGodMode for the life of the object.
class ScopedGodMode {
public:
    explicit ScopedGodMode(int32_t value) : saved_(gGodMode) { gGodMode = value; }
    ~ScopedGodMode() { gGodMode = saved_; }

private:
    int32_t saved_;
};

// The in-game screen as the model sees it: records everything, registered while it lives.
class RecordingView : public XGameView {
public:
    RecordingView() { SetGameView(this); }
    ~RecordingView() override { SetGameView(nullptr); }
    std::vector<XViewEvent> events;
    std::vector<bool> airSelectionClears;
    std::vector<std::string> loadedMaps;
    int cameraPlacements = 0;
    bool showAI = false;

    void ShowEvent(const XViewEvent& event) override { events.push_back(event); }
    void ClearAirSelection(bool clear) override { airSelectionClears.push_back(clear); }
    bool IsShowAIOn() const override { return showAI; }
    void OnMapLoaded(const std::string& mapName, bool, bool, const XHexGrid&) override {
        loadedMaps.push_back(mapName);
    }
    void PlaceCamera(const float*) override { ++cameraPlacements; }
    // No 3D view behind it: no models to keep, no world, no sounds.
    void RefreshUnitView(const XUnit&) override {}
    void RemoveUnitModel(int32_t) override {}
    void RefreshCapital(int32_t) override {}
    void ClearAllUnitModels() override {}
    void RebuildMapView(const XHexGrid&, const XCountryList&) override {}
    bool HasWorldObject(int32_t) const override { return false; }
    int32_t PickSoundVariant(int32_t) override { return 0; }
};

// Scenario scripts and rules as the scripting layer will provide them.
struct FakeScenario {
    std::string mapName;
    int32_t scenarioType = 0;
    std::wstring title;
    bool loads = true;
    XScenarioEventArgs args{};
    std::function<void(XGameData&)> onRun;
    int32_t firstDisclose = 2;
    int32_t furtherDisclose = 1;
    bool obliged = false;
    std::vector<std::string> loadedPaths;
    int scriptsMade = 0;
    int runs = 0;
};

class FakeScenarioFactory : public XScenarioFactory {
public:
    explicit FakeScenarioFactory(FakeScenario& scenario) : scenario_(scenario) { SetScenarioFactory(this); }
    ~FakeScenarioFactory() override { SetScenarioFactory(nullptr); }

    std::unique_ptr<XScenarioScript> CreateScript(bool) override {
        ++scenario_.scriptsMade;
        return std::make_unique<Script>(scenario_);
    }
    std::unique_ptr<XScenarioRules> CreateRules(XGameData&, int32_t, int32_t, int32_t) override {
        return std::make_unique<Rules>(scenario_);
    }

private:
    struct Script : XScenarioScript {
        explicit Script(FakeScenario& s) : s_(s) {}
        bool Load(const std::string& path) override {
            s_.loadedPaths.push_back(path);
            return s_.loads;
        }
        void SetGameData(XGameData* game) override { game_ = game; }
        int32_t GetScenarioType() const override { return s_.scenarioType; }
        std::wstring GetTitle() const override { return s_.title; }
        std::string GetMapName() const override { return s_.mapName; }
        void CopyEventArgs(XScenarioEventArgs& out) const override { out = s_.args; }
        bool Run() override {
            ++s_.runs;
            if (s_.onRun && game_) s_.onRun(*game_);
            return true;
        }
        FakeScenario& s_;
        XGameData* game_ = nullptr;
    };
    struct Rules : XScenarioRules {
        explicit Rules(FakeScenario& s) : s_(s) {}
        int32_t GetFirstDisclose() const override { return s_.firstDisclose; }
        int32_t GetFurtherDisclose() const override { return s_.furtherDisclose; }
        bool IsFirstDisclosureObliged() const override { return s_.obliged; }
        FakeScenario& s_;
    };
    FakeScenario& scenario_;
};

// The online data store as the model sees it.
class FakeNetLink : public XNetGameLink {
public:
    FakeNetLink() { SetNetGameLink(this); }
    ~FakeNetLink() override { SetNetGameLink(nullptr); }
    std::map<int32_t, XNetGameInfo> records;
    bool clockReadable = false;
    int clockReads = 0;

    bool GetGameRecord(int32_t gameId, XNetGameInfo& out) override {
        auto it = records.find(gameId);
        if (it == records.end()) return false;
        out = it->second;
        return true;
    }
    bool ReadGameClock(int32_t, XChessClock& out) override {
        ++clockReads;
        if (clockReadable) out.count1 = 5;
        return clockReadable;
    }
    bool ReadGameHistory(int32_t, XMemoryStream&) override { return false; }
    bool ReadGamePacketIn(int32_t, XMemoryStream&) override { return false; }
    // A store that holds no turns: every write is refused.
    bool OpenGamePacketOut(int32_t) override { return false; }
    bool WritePendingTurn(int32_t, XMemoryStream&) override { return false; }
    bool WritePendingMentorNote(int32_t, XMemoryStream&) override { return false; }
    bool AppendGameHistory(int32_t, XMemoryStream&) override { return false; }
    bool DeleteGamePacketIn(int32_t) override { return false; }
    std::string LastWriteFailure() override { return writeFailure; }
    std::string writeFailure;
};

// A board of width x height hexes of one terrain on a bare game's grid, no countries.
inline void SetUpBoard(XGameData& game, int32_t width, int32_t height, int32_t terrain) {
    XHexGrid& grid = game.GetGrid();
    grid.Resize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = y & 1; x < width; x += 2) grid.SetTerrain(x, y, terrain);
    }
}

// Marks every hex of the rectangle [x0, x1] x [y0, y1] as the country's and creates the
// country (size class, capital) when needed; the hex lists are rebuilt.
inline XCountry* AddCountry(XGameData& game, int32_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            XPOS capital, int32_t sizeClass = kSizeLarge) {
    XCountry* c = game.GetCountries().Get(id);
    if (!c) c = game.GetCountries().Create(id);
    c->sizeClass = sizeClass;
    c->capital = capital;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) game.GetGrid().SetCountryId(x, y, id);
    }
    return c;
}

inline void RebuildHexLists(XGameData& game) {
    XCountryPtrList all;
    game.GetCountries().CollectAll(all);
    for (XCountry* c : all) c->ReleaseHexLists();
    game.GetCountries().CollectHexes(game);
}

// A unit of the type with the id, placed on the hex (linked to the grid) and added to the store.
inline XUnit* AddUnit(XGameData& game, int32_t type, int32_t id, XPOS at, bool link = true) {
    auto unit = std::make_unique<XUnit>(*GetUnitDesc(type), id, &game);
    XUnit* raw = unit.get();
    game.GetUnitStore().Add(std::move(unit));
    if (link) {
        raw->MoveTo(at.x, at.y);
    } else {
        raw->SetPosition(at.x, at.y);
    }
    return raw;
}

// A unit aboard a carrier, as loading leaves it.
inline XUnit* AddCarried(XGameData& game, int32_t type, int32_t id, XUnit& carrier) {
    XUnit* unit = AddUnit(game, type, id, carrier.pos, false);
    unit->Board(carrier);
    return unit;
}

inline std::vector<uint8_t> StreamBytes(XMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    return bytes;
}

inline void PutBytes(XMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
}

inline int32_t I32At(const std::vector<uint8_t>& b, size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
                                static_cast<uint32_t>(b[offset + 2]) << 16 |
                                static_cast<uint32_t>(b[offset + 3]) << 24);
}

}  // namespace gametest
