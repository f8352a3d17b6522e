#pragma once
// What local game set-up, the end of a turn and the computer-against-computer runs need of the
// scripting layer, which sits above the game model: a scenario parser that deals countries and
// names the local faction, the scenario events of a running game and its victory check. The
// scripting layer registers its implementation at start-up; tests register fakes.
#include <cstdint>
#include <memory>
#include <string>

class XCountryList;
class XGameData;
class XPlayer;

// A scenario parser made without events: it reads the scenario's properties only.
class XLocalScenario {
public:
    virtual ~XLocalScenario() = default;
    // False (with the parser's own log line) when the scenario cannot be read.
    virtual bool Load(const std::string& path) = 0;
    // The faction the scenario gives the local player (1 plays side 1, 0 side 2).
    virtual int32_t GetPlayerFaction() const = 0;
    virtual std::string GetMapName() const = 0;
    // Deals secret allies to both sides (see the scenario parser); 1 on success.
    virtual int32_t AssignRandomCountries(XCountryList& countries, int32_t ownSide, int32_t level,
                                          const XPlayer* playerA, const XPlayer* playerB, int32_t density,
                                          int32_t revenueTurns) = 0;
};

class XLocalGameLink {
public:
    virtual ~XLocalGameLink() = default;
    virtual std::unique_ptr<XLocalScenario> CreateScenario() = 0;
    // Fires a scenario event of the game's script with one argument; false when refused.
    virtual bool FireEvent(XGameData& game, int32_t number, int32_t argument) = 0;
    // The scenario's victory check seen from side 1: 1 side 1 wins, 2 side 2 wins, 0 none yet.
    virtual int32_t CheckForVictory(XGameData& game) = 0;
};

void SetLocalGameLink(XLocalGameLink* link);
// The registered link, or null (no scenario can then be set up locally).
XLocalGameLink* GetLocalGameLink();

// Scenario event numbers the game model fires itself.
inline constexpr int32_t kEventOnEndTurn = 10;
