#pragma once
// The script functions that read countries, players and the state of the running game and of the
// in-game screen. Countries without a record and games that do not exist give the fixed answers
// of each query (-13, -1, 0 or false).
#include <cstdint>

// Alliance codes as the alliance command sets them.
inline constexpr int32_t kAllianceClosed = 0;
inline constexpr int32_t kAllianceNeutral = 5;

int32_t GetCountryControl(int32_t country);
int32_t GetTerritoryControl(int32_t country);
int32_t GetCapitalControl(int32_t country);
int32_t GetAlliance(int32_t country);
// Kinds 0..5 the money values of the country record, 6 its bank; -1 for anything missing.
int32_t GetMoney(int32_t country, int32_t kind);
int32_t GetCountry(int32_t column, int32_t row);
int32_t IsCapital(int32_t column, int32_t row);
int32_t GetTurnNumber(int32_t side);
int32_t GetGamePhase();
bool HasSurrendered(int32_t side);
// The local side's balance; for side 1 or 2 that side's.
int32_t GetBalance();
int32_t GetBalance(int32_t side);
int32_t GetPlayerColor();
int32_t GetOpponentColor();
int32_t GetAILevel();
int32_t GetSelectedUnit();
int32_t GetSelectedCountry();
bool IsDesantInfoDisplaying();
bool AllUnitsMovedAndFiredIfCould();
