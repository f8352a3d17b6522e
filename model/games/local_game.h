#pragma once
// Every game that is not a network game starts here: the two players and the country table for a
// scenario, the game, and (unless two people play at one machine without one) the computer
// player's own copy of the game with the players' roles swapped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XCountryList;
class XGameData;

// [misc] keys of the players' names: the local player's, and the second person's at a hot-seat
// game (player 2 there is a person, not the computer).
inline constexpr const char* kLocalPlayerNameKey = "local_alias";
inline constexpr const char* kSecondPlayerNameKey = "second_alias";

// Arguments of a local game beyond the scenario.
struct XLocalGameOptions {
    int32_t modeFlags = 0;
    int32_t localFaction = 1;
    bool runScript = true;
    XCountryList* countries = nullptr;  // stays the caller's; null deals the built-in table
    int32_t localFlags = 0;
    int32_t localCounter2 = 0;
    int32_t opponentFlags = 0;
    int32_t opponentCounter2 = 0;
    int32_t aiLevel = 0;
    int32_t density = 0;
    int32_t revenue = 0;
};

// Builds the game and the computer player's copy (null in the modes without one). False, with the
// out pointers left as they were, when the scenario cannot be loaded; otherwise check the game's
// ready flag.
bool StartLocalGame(std::unique_ptr<XGameData>& game, std::unique_ptr<XGameData>& computerCopy,
                    const std::string& scenarioPath, const XLocalGameOptions& options);

// The built-in country table in its serial form (255 presence words and 17 country records).
std::vector<uint8_t> DefaultCountryTableBytes();
// Reads the built-in table into the list; false when it cannot.
bool LoadDefaultCountryTable(XCountryList& countries);
// Every country neutral with its size class's money defaults, not disclosed, not invaded, an
// empty bank and disabled: the table of modes that deal no secret allies.
void ResetCountriesForLocalGame(XCountryList& countries);
