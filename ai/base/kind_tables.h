#pragma once
// The computer player folds the unit types of both races into 22 kinds (0..21) and reasons about
// kinds only. The tables are process-wide constants: every ai2Tables construction writes the same
// values again, so two players (the computer-against-computer run keeps two) read the same
// tables; only the race an ai2Tables object holds differs between them.
#include <cstdint>
#include <string>

#include "ai/base/ai_constants.h"

struct UNIT;

class ai2Tables {
public:
    // race: 0 for the humans' unit set, 1 for the aliens'; selects the row of the player's types.
    explicit ai2Tables(int32_t race);
    int32_t GetRace() const { return race_; }
    // The unit type of the kind in the player's own race.
    int32_t OwnType(int32_t kind) const;

private:
    int32_t race_ = 0;
};

// The kind of a unit type (0 for types outside 0..42, as the table holds).
int32_t ai2KindToTypeIndex(int32_t unitType);
// The unit type of the kind for a race (0 or 1); kinds and races outside the table give type 0.
int32_t ai2KindTypeForSide(int32_t kind, int32_t race);

// Facts of the kind, read from the unit type of its race-0 row; 0 when the type has no record.
int32_t ai2KindMovementClass(int32_t kind);
int32_t ai2KindMovePoints(int32_t kind);
int32_t ai2KindHP(int32_t kind);
int32_t ai2KindWR(int32_t kind);
int32_t ai2KindMinWR(int32_t kind);
int32_t ai2KindWD(int32_t kind);
int32_t ai2KindWD2(int32_t kind);
int32_t ai2KindValue(int32_t kind);
int32_t ai2KindTransport(int32_t kind);
// A kind that carries units across the map; the aircraft carrier (11) is not one.
bool ai2KindIsTransport(int32_t kind);
// Whether the transport kind's unit type may carry the other kind's type.
bool ai2KindCanCarry(int32_t transportKind, int32_t kind);
const std::string& ai2KindTag(int32_t kind);
bool ai2KindIsNaval(int32_t kind);
bool ai2KindIsLand(int32_t kind);
// The unit record behind a kind's facts (its race-0 type); null outside the kinds.
const UNIT* ai2KindDesc(int32_t kind);

// Tuning coefficients per kind (0 outside the kinds).
double ai2CoefTactic1(int32_t kind);
double ai2CoefTactic2(int32_t kind);
double ai2CoefOptimizer(int32_t kind);
double ai2CoefCountry1(int32_t kind);
double ai2CoefCountry2(int32_t kind);
double ai2CoefNaval(int32_t kind);
double ai2CoefSupport(int32_t kind);
