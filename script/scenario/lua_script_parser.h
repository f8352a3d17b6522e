#pragma once
// A scenario script (".scl" single scenario, ".msl" campaign): loads the file, runs it to read its
// properties, deals the random secret allies at the start of a game, runs it in the game host and
// fires its events (scenario_events.h).
//
// Shared state: scenario scripts fill the program-wide gScriptProperties, and a game's events use
// the game host, the queued instances and the event regions. Only a game's own parser (events on),
// or any parser while no game runs, resets that state and restarts the game host; a parser made
// for information while a game runs reads its properties in a private scratch host, so the running
// scenario keeps its regions, handlers and functions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/links/scenario_link.h"
#include "script/scenario/scenario_properties.h"

class XCountryList;
class XGameData;
class XPlayer;

// One entry of the random-ally table: own small, medium, large, opponent small, medium, large.
using XRandomAllyCounts = std::array<int32_t, 6>;
inline constexpr int32_t kRandomAllyEntries = 25;  // level 0..4 x density 0..4
extern std::array<XRandomAllyCounts, kRandomAllyEntries> gRandomAllyTable;

// The script function SetAllies: one entry of the table (level and density 0..4; others ignored).
void SetAllies(int32_t level, int32_t density, int32_t ownSmall, int32_t ownMedium, int32_t ownLarge,
               int32_t otherSmall, int32_t otherMedium, int32_t otherLarge);

// True when the name, lower-cased and cut to 63 characters, ends in ".dat" or ".map".
bool IsMapFileName(const std::string& name);

class XLuaScriptParser : public XScenarioScript {
public:
    explicit XLuaScriptParser(int32_t runEvents);
    ~XLuaScriptParser() override;
    XLuaScriptParser(const XLuaScriptParser&) = delete;
    XLuaScriptParser& operator=(const XLuaScriptParser&) = delete;

    // Resets the program's scenario-script state (see the top of this file for when).
    void ResetScriptState();
    // Reads the file (plain name or a path into a scenario folder; the name is cut just after
    // ".scl" or ".msl") and its properties. False with one log line when it cannot.
    bool Load(const std::string& name) override;
    void ReadProperties();
    // Runs the text in the game host and, with events on, starts InitialSetup and OnCommonInit
    // unless the event guard refuses. Always true.
    bool Run() override;
    void SetGameData(XGameData* game) override;
    // Makes every country neutral with its size class's values, then deals secret allies to both
    // sides: by the players' flags from the properties when level is -1, else from the table.
    int32_t AssignRandomCountries(XCountryList& countries, int32_t ownSide, int32_t level,
                                  const XPlayer* playerA, const XPlayer* playerB, int32_t density,
                                  int32_t revenueTurns);
    // 0 refused by the event guard, else 1 (scenario_events.cpp).
    int32_t FireEvent(int32_t number, bool run);
    // 1 map cannot be opened, 2 checksum 0, 32 playable, 4 no CheckForVictory.
    int32_t CheckMap(int32_t& checksum);

    int32_t GetScenarioType() const override { return properties.ScenarioType; }
    int32_t GetMapSize() const { return properties.MapSize; }
    std::wstring GetMapSizeText() const;
    virtual int32_t GetSortOrder() const { return properties.iSortOrder; }
    int32_t GetPlayerFaction() const;
    void GetInitialCamera(float out[16]) const;
    const char* GetWallpaper() const;
    SCENARIO_PROPERTIES& GetScriptEventRecord() { return properties; }
    std::wstring GetTitle() const override;
    std::wstring GetDescription() const;
    std::string GetMapName() const override { return properties.Map; }
    void CopyEventArgs(XScenarioEventArgs& out) const override;

    int32_t GetRunEvents() const { return runEvents; }
    bool ArePropertiesRead() const { return propertiesRead != 0; }
    const std::string& GetFileName() const { return fileName; }
    // For the information cache: a copy of cached properties stands for a read.
    void SetCachedProperties(const SCENARIO_PROPERTIES& cached);

    SCENARIO_PROPERTIES properties;

private:
    bool UsesScratchHost() const;

    std::vector<uint8_t> text;
    int32_t textSize = 0;
    std::string fileName;
    int32_t propertiesRead = 0;
    mutable std::wstring descriptionText;
    mutable std::wstring titleText;
    int32_t runEvents = 0;
    bool ownsSharedState_ = false;
};

// Per-size country values and the reset of a country table to neutral (set-up flag on).
void ResetCountriesToDefaults(XLuaScriptParser& parser, XCountryList& countries);

// The game the mission API acts on: the one the parser was last attached to.
extern XGameData* gScriptGame;

// The parser of the running game (the latest live one made with events on), null when no game runs.
XLuaScriptParser* GetGameScenarioParser();
