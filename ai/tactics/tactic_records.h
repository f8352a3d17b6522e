#pragma once
// The records the combat stage works on: one per own unit (its planned steps over the turn, its
// transport group and its fire slots) and one per opponent unit (its threat grids and what the
// planned fire leaves of it). Own-unit records are plain values: a candidate move copies them
// whole, so every grid they name is borrowed from the stage that built them.
#include <array>
#include <cstdint>
#include <vector>

#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

class ai2GenericPlan;
class ai2MyVirtualUnit;
class ai2RealUnit;

// Steps of a unit's planned turn: step 0 is where it stands, each later step one decision.
inline constexpr int32_t kAiSteps = 15;
// A transport group and a unit's fire slots have four places each.
inline constexpr int32_t kAiCargoSlots = 4;
inline constexpr int32_t kAiFireSlots = 4;

// What happens to a unit with its transport in a step.
enum ai2StepAction : int32_t {
    kActionNone = 0,
    kActionToLoad = 1,
    kActionLoaded = 2,
    kActionToUnload = 3,
    kActionUnloaded = 4,
};

// Step codes: how the unit takes part in a step.
inline constexpr int32_t kCodePlain = -1;
inline constexpr int32_t kCodeHold = -2;
inline constexpr int32_t kCodeBoard = -4;
inline constexpr int32_t kCodeSetDown = -5;
inline constexpr int32_t kCodeApplied = 0;
inline constexpr int32_t kCodeNoFire = 1;

struct ai2StepRecord {
    int32_t action = kActionNone;
    XPOS hex = kNoPos;
    // 0 none, else the 1-based number of the transport variant the step belongs to.
    int32_t variant = 0;
};

struct ai2TacticUnit {
    ai2RealUnit* resource = nullptr;
    ai2RealUnit* carrier = nullptr;
    ai2GenericPlan* plan = nullptr;

    int32_t cargoCount = 0;
    std::array<int32_t, kAiCargoSlots> cargoEntry{};
    std::array<ai2RealUnit*, kAiCargoSlots> cargoResource{};
    std::array<int32_t, kAiCargoSlots> cargoState{};
    std::array<uint8_t, kAiCargoSlots> cargoIsPurchase{};
    std::array<ai2MyVirtualUnit*, kAiCargoSlots> cargoPurchase{};
    std::array<XPOS, kAiCargoSlots> cargoHex{kNoPos, kNoPos, kNoPos, kNoPos};
    std::array<int32_t, kAiCargoSlots> cargoOrder{};

    XPOS goalHex = kNoPos;
    XPOS forcedHex = kNoPos;
    int32_t currentStep = 0;
    int32_t issuedStep = 0;
    std::array<XPOS, kAiSteps> path{};
    std::array<int32_t, kAiSteps> movePoints{};
    std::array<ai2StepRecord, kAiSteps> stepRecord{};
    std::array<double, kAiSteps> stepValue{};
    std::array<int32_t, kAiSteps> hopCount{};
    std::array<int32_t, kAiSteps> stepCode{};

    double spare = 0.0;  // 0 when built; no step reads it
    int32_t fireTarget = -1;
    int32_t evalFireTarget = -1;
    XPOS assignedHex = kNoPos;
    // The worth of each hex to this unit; owned by the stage, shared by every copy of the record.
    XDoubleGrid* valueGrid = nullptr;
    uint8_t transportPrepared = 0;
    uint8_t issued = 0;
    int32_t groupKey = 0;

    int32_t carrierEntry = -1;
    int32_t transportState = 0;
    int32_t prepassWord = 0;
    int32_t totalDamage = 0;
    int32_t fireSlotCount = 0;
    std::array<int32_t, kAiFireSlots> fireSlotDamage{};
    std::array<int32_t, kAiFireSlots> fireSlotTarget{-1, -1, -1, -1};
    std::array<int32_t, kAiFireSlots> fireSlotUsed{};
    int32_t pairingRole = 0;

    int32_t Kind() const;
    int32_t MovementClass() const;
    int32_t UnitId() const;
    // The step's action and variant, for steps inside the record.
    int32_t ActionAt(int32_t step) const { return stepRecord[Clamp(step)].action; }
    int32_t VariantAt(int32_t step) const { return stepRecord[Clamp(step)].variant; }
    int32_t CodeAt(int32_t step) const { return stepCode[Clamp(step)]; }
    XPOS Hex() const { return path[Clamp(currentStep)]; }
    int32_t& CodeNow() { return stepCode[Clamp(currentStep)]; }
    int32_t PointsNow() const { return movePoints[Clamp(currentStep)]; }
    // The hex a move issues for the step: where the unit boards when it is to be loaded.
    XPOS MoveHexAt(int32_t step) const {
        const ai2StepRecord& r = stepRecord[Clamp(step)];
        return r.action == kActionToLoad ? r.hex : path[Clamp(step)];
    }
    static int32_t Clamp(int32_t step) { return step < 0 ? 0 : (step >= kAiSteps ? kAiSteps - 1 : step); }
};

// Reallocates to n records, each initialised (every hex none, no grids).
void ai2ResetTacticUnits(std::vector<ai2TacticUnit>& units, size_t n);

struct ai2TacticEnemy {
    ai2RealUnit* unit = nullptr;
    int32_t firepower = 0;
    int32_t hpNow = 0;
    double killBonusBase = 0.0;
    double valueFactor = 1.0;
    XPosGrid originGrid;
    XIntGrid reachGrid;
    std::array<XIntGrid, 3> threatGrids;
    XPOS startHex = kNoPos;
    XPOS endHex = kNoPos;
    int32_t hpAfterFire = 1;

    int32_t Kind() const;
};

// The record of an own unit as the stage builds it: its fire slots (a carrier fires with one slot
// per aircraft aboard, at most four), its hex and move points (none aboard); no value grid.
ai2TacticUnit ai2MakeTacticUnit(ai2RealUnit& unit);

// The enemy record of an opponent unit as the stage builds it, its grids at the map's size.
ai2TacticEnemy ai2MakeTacticEnemy(ai2RealUnit& unit, int32_t width, int32_t height);
