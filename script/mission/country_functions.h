#pragma once
// The script functions that shape the map and the political situation: country borders,
// capitals and airports, alliances, money, disclosure, purchase restrictions and the two script
// players. All but Player build commands and hand them to AddScriptCommand; SetAllies (the
// random-ally table) lives with the scenario parser.
#include <cstdint>

void StripCountries();
void AddHexToCountry(int32_t country, int32_t column, int32_t row);
// One command per hex at distance 1 of the centre, in ring order; hexes off the grid included.
void AddCircumferenceHexesToCountry(int32_t country, int32_t column, int32_t row);
void PlaceCapital(int32_t country, int32_t column, int32_t row);
void _SetCapitalModel(int32_t country, int32_t model);
void SetAirport(int32_t country, bool open);
// Alliance codes 0..9 as the alliance command knows them.
void Country(int32_t country, int32_t alliance);
// Kinds 0..5 the country's money values, 6 its bank, 7 conquest by the enemy.
void Money(int32_t country, int32_t kind, int32_t amount);
// Disclosed for the running game's local side; its disclose money is cleared with it.
void Disclose(int32_t country);
void PlayerCannotBuy(int32_t country, int32_t unitType);
void PlayerCannotBuy(int32_t unitType);
void PlayerCanBuy(int32_t country, int32_t unitType);
void PlayerCanBuy(int32_t unitType);
void AICannotBuy(int32_t unitType);
// Computer flag and faction 0 or 1 each: a player record for the next of player1 and player2 of
// the scenario properties (alternately, starting again at player1 after a reset).
void Player(int32_t computer, int32_t faction, int32_t unused = 0);
