/*
 * Twenty-two kinds stand for the unit types of both races, and a static row table is turned once
 * into lookup arrays for both directions, tags, flags and tuning coefficients. Lookups check their
 * index first and answer 0, false, null or an empty tag outside the range, so callers need no
 * check of their own. Unit facts take a second step: the kind gives its race-0 type, whose unit
 * record supplies the field.
 */
#include "ai/base/kind_tables.h"

#include <array>

#include "model/units/unit_desc.h"

namespace {

// Sizes the type-to-kind table; the rows use types 0 to 42 only, so 43 to 99 keep the initial kind
// 0.
constexpr int32_t kTypeCount = 100;

// Race 0 type, race 1 type, tag, naval, land, per kind.
struct KindRow {
    int32_t type0;
    int32_t type1;
    const char* tag;
    uint8_t naval;
    uint8_t land;
};

// A row's index is its kind, so rows can't be reordered without changing the coefficient lists
// below and the kind numbers used in code. All 22 rows must be present: a missing one would be
// zero-filled, with a null tag that no string can be built from. Only type 42 stands in both race
// columns.
constexpr KindRow kKindRows[kAiKindCount] = {
    {0, 13, "LB", 0, 1},   {2, 15, "T", 0, 1},    {4, 17, "M", 0, 1},   {1, 14, "HB", 0, 1},
    {3, 16, "A", 0, 1},    {5, 18, "T", 0, 1},    {6, 19, "LT", 0, 0},  {7, 20, "AM", 1, 1},
    {10, 23, "NT", 0, 0},  {8, 21, "D", 1, 0},    {9, 22, "BSH", 1, 0}, {12, 25, "CR", 1, 0},
    {11, 24, "B", 0, 0},   {26, 28, "PB", 0, 1},  {30, 31, "AA", 0, 0}, {27, 36, "CHA", 1, 1},
    {39, 29, "CHT", 0, 0}, {33, 38, "S", 1, 0},   {32, 37, "PL", 0, 0}, {40, 34, "", 0, 1},
    {41, 35, "MC", 1, 0},  {42, 42, "WB", 0, 1},
};

// Entries not listed are 0.
struct Coef {
    int32_t kind;
    double value;
};

struct Tables {
    std::array<std::array<int32_t, kAiKindCount>, 2> kindToType{};
    std::array<int32_t, kTypeCount> typeToKind{};
    std::array<std::string, kAiKindCount> tags;
    std::array<uint8_t, kAiKindCount> naval{};
    std::array<uint8_t, kAiKindCount> land{};
    std::array<double, kAiKindCount> tactic1{}, tactic2{}, optimizer{}, country1{}, country2{}, navalCoef{},
        support{};
};

// Written once, before main, and only read afterwards: a player on a worker thread reads the
// same constants as the screen's thread.
const Tables gTables = [] {
    Tables t;
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        const KindRow& row = kKindRows[k];
        t.kindToType[0][k] = row.type0;
        t.kindToType[1][k] = row.type1;
        // Both races' types fold back to one kind: types 7 and 20 both give 7. A type repeated in
        // a later row would overwrite the earlier kind.
        t.typeToKind[row.type0] = k;
        t.typeToKind[row.type1] = k;
        t.tags[k] = row.tag;
        t.naval[k] = row.naval;
        t.land[k] = row.land;
    }
    // The kind indexes the array unchecked, so each listed one must be from 0 to 21; the rest keep
    // their initial zero.
    auto fill = [](std::array<double, kAiKindCount>& table, std::initializer_list<Coef> values) {
        for (const Coef& c : values) table[c.kind] = c.value;
    };
    fill(t.tactic1, {{0, 0.1}, {1, 0.1}, {2, 0.5}, {3, 0.5}, {4, 4.0}, {6, 0.1}, {7, 0.5}, {8, 0.1}, {9, 0.1},
                     {10, 0.5}, {11, 1.0}, {15, 1.0}, {16, 0.1}, {17, 1.0}, {18, 0.1}, {19, 1.0}, {20, 0.4}});
    fill(t.tactic2, {{0, 0.05}, {1, 0.05}, {2, 0.2}, {3, 0.2}, {4, 2.5}, {6, 0.05}, {7, 0.2}, {8, 0.05},
                     {9, 0.05}, {10, 0.25}, {11, 0.25}, {15, 0.5}, {16, 0.05}, {17, 0.2}, {18, 0.05}, {19, 0.5},
                     {20, 0.25}});
    fill(t.optimizer, {{0, 1.5}, {1, 1.5}, {2, 0.8}, {3, 0.8}, {4, 1.0}, {5, 1.0}, {7, 1.0}, {9, 1.5}, {10, 1.0},
                       {11, 1.0}, {13, 1.0}, {15, 0.5}, {17, 1.0}, {19, 0.7}, {20, 1.0}, {21, 1.0}});
    fill(t.country1, {{0, 1.0}, {1, 1.0}, {2, 1.0}, {3, 1.0}, {4, 0.8}, {5, 1.0}, {7, 0.5}, {9, 0.8}, {10, 1.0},
                      {11, 0.5}, {12, 1.0}, {13, 1.0}, {15, 0.5}, {17, 0.8}, {19, 1.2}, {20, 1.3}, {21, 1.0}});
    fill(t.country2, {{0, 1.0}, {1, 1.0}, {2, 0.5}, {3, 0.5}, {4, 0.2}, {7, 0.2}, {15, 0.2}, {19, 0.3}});
    // This table and the next list the same kinds, the ones flagged naval except 11, which
    // therefore reads 0 in both.
    fill(t.navalCoef, {{7, 0.2}, {9, 1.0}, {10, 0.3}, {15, 0.2}, {17, 0.3}, {20, 0.2}});
    fill(t.support, {{7, 0.5}, {9, 0.3}, {10, 1.0}, {15, 0.5}, {17, 0.2}, {20, 1.0}});
    return t;
}();

bool IsKind(int32_t kind) {
    return kind >= 0 && kind < kAiKindCount;
}

double CoefOf(const std::array<double, kAiKindCount>& table, int32_t kind) {
    return IsKind(kind) ? table[kind] : 0.0;
}

template <class Field>
int32_t DescField(int32_t kind, Field field) {
    const UNIT* desc = ai2KindDesc(kind);
    return desc ? desc->*field : 0;
}

}  // namespace

// Any race other than 1 becomes 0, so the stored race is a valid first index into kindToType.
ai2Tables::ai2Tables(int32_t race) : race_(race == 1 ? 1 : 0) {}

int32_t ai2Tables::OwnType(int32_t kind) const {
    return ai2KindTypeForSide(kind, race_);
}

// 0 is also the true kind of types 0 and 13, so the result alone can't tell an unknown type.
int32_t ai2KindToTypeIndex(int32_t unitType) {
    return unitType >= 0 && unitType < kTypeCount ? gTables.typeToKind[unitType] : 0;
}

int32_t ai2KindTypeForSide(int32_t kind, int32_t race) {
    if (!IsKind(kind) || race < 0 || race > 1) return 0;
    return gTables.kindToType[race][kind];
}

// The race-0 type serves both players: kind 7 reads the record of type 7, even where the player's
// own type is 20.
const UNIT* ai2KindDesc(int32_t kind) {
    return IsKind(kind) ? GetUnitDesc(gTables.kindToType[0][kind]) : nullptr;
}

int32_t ai2KindMovementClass(int32_t kind) {
    return DescField(kind, &UNIT::ability);
}
int32_t ai2KindMovePoints(int32_t kind) {
    return DescField(kind, &UNIT::MP);
}
int32_t ai2KindHP(int32_t kind) {
    return DescField(kind, &UNIT::HP);
}
int32_t ai2KindWR(int32_t kind) {
    return DescField(kind, &UNIT::WR);
}
int32_t ai2KindMinWR(int32_t kind) {
    return DescField(kind, &UNIT::min_WR);
}
int32_t ai2KindWD(int32_t kind) {
    return DescField(kind, &UNIT::WD);
}
int32_t ai2KindWD2(int32_t kind) {
    return DescField(kind, &UNIT::WD2);
}
int32_t ai2KindValue(int32_t kind) {
    return DescField(kind, &UNIT::value);
}
int32_t ai2KindTransport(int32_t kind) {
    return DescField(kind, &UNIT::transport);
}

bool ai2KindIsTransport(int32_t kind) {
    return kind != 11 && ai2KindTransport(kind) > 0;
}

// Both types come from the race-0 column, so kinds 7 and 0 ask about types 7 and 0 for either
// race.
bool ai2KindCanCarry(int32_t transportKind, int32_t kind) {
    if (!IsKind(transportKind) || !IsKind(kind)) return false;
    return CanUnitTypeCarry(gTables.kindToType[0][transportKind], gTables.kindToType[0][kind]);
}

const std::string& ai2KindTag(int32_t kind) {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return IsKind(kind) ? gTables.tags[kind] : none;
}

bool ai2KindIsNaval(int32_t kind) {
    return IsKind(kind) && gTables.naval[kind] != 0;
}

bool ai2KindIsLand(int32_t kind) {
    return IsKind(kind) && gTables.land[kind] != 0;
}

double ai2CoefTactic1(int32_t kind) {
    return CoefOf(gTables.tactic1, kind);
}
double ai2CoefTactic2(int32_t kind) {
    return CoefOf(gTables.tactic2, kind);
}
double ai2CoefOptimizer(int32_t kind) {
    return CoefOf(gTables.optimizer, kind);
}
double ai2CoefCountry1(int32_t kind) {
    return CoefOf(gTables.country1, kind);
}
double ai2CoefCountry2(int32_t kind) {
    return CoefOf(gTables.country2, kind);
}
double ai2CoefNaval(int32_t kind) {
    return CoefOf(gTables.navalCoef, kind);
}
double ai2CoefSupport(int32_t kind) {
    return CoefOf(gTables.support, kind);
}
