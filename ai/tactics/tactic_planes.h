#pragma once
// The computer player's aircraft in combat. They live in bases, the capitals of the countries its
// side controls, at most three to a base. The stage finds which bases the opponent's ground and
// sea units can reach this turn, tries to destroy every attacker of a threatened base with the
// fire allocation (the base's aircraft fire only when that succeeds), tells the plans which
// aircraft fire and which bases are threatened, and moves aircraft between bases, one transfer a
// pass, towards the bases their air plans are about.
#include <cstdint>
#include <vector>

#include "ai/tactics/command_sink.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XCountry;
class XGameData;
class ai2TacticFire;
class ai2TacticPlans;

struct ai2AirBase {
    XCountry* country = nullptr;
    int32_t col = -1, row = -1;
    uint8_t blocked = 0;
    uint8_t safe = 1;
    int32_t freeSlots = 3;
    int32_t fixedCount = 0;
    int32_t unitCount = 0;
    int32_t units[3] = {-1, -1, -1};
};

struct ai2AirUnit {
    int32_t unit = -1;
    int32_t base = -1;
    int32_t targetBase = -1;
    int32_t fixedOrder = -1;
};

class ai2TacticPlanes {
public:
    static constexpr int32_t kBaseCapacity = 3;
    static constexpr int32_t kNotConnected = 0x01010101;

    ai2TacticPlanes(XGameData& game, const ai2TacticPlans& plans, ai2CommandSink sink);
    virtual ~ai2TacticPlanes();
    ai2TacticPlanes(const ai2TacticPlanes&) = delete;
    ai2TacticPlanes& operator=(const ai2TacticPlanes&) = delete;

    // Each surviving enemy's reach this turn (into its reachGrid) and the bases it threatens.
    void MarkBaseThreats(std::vector<ai2TacticEnemy>& enemies, const XByteGrid& mask);
    // Which aircraft may fire (step code 0) and the fire that defends each threatened base.
    void DefendBases(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                     ai2TacticFire& fire);
    // The aircraft that fire this turn, and the country ids of the bases still threatened.
    void ReportToPlans(const std::vector<ai2TacticUnit>& units, const std::vector<ai2TacticEnemy>& enemies,
                       std::vector<ai2RealUnit*>& firing, std::vector<int32_t>& threatened) const;
    // Plans and issues the transfers between bases.
    void TransferPlanes(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies);

    const std::vector<ai2AirBase>& Bases() const { return bases_; }
    int32_t Hops(int32_t a, int32_t b) const { return hops_[Cell(a, b)]; }
    bool Threatens(int32_t base, int32_t enemy) const {
        return threats_[static_cast<size_t>(base) * enemyCount_ + static_cast<size_t>(enemy)] != 0;
    }

private:
    size_t Cell(int32_t a, int32_t b) const {
        return static_cast<size_t>(a) * bases_.size() + static_cast<size_t>(b);
    }
    bool IsAirPlanUnit(const ai2TacticUnit& unit) const;
    int32_t BaseAt(XPOS hex) const;
    // The base of the country of the unit's air plan, -1 when that country is no base.
    int32_t TargetBaseOf(const ai2TacticUnit& unit) const;
    bool RowHasMark(int32_t base) const;
    bool MarkedSurvivor(int32_t base, const std::vector<ai2TacticEnemy>& enemies, int32_t minHp) const;

    XGameData& game_;
    const ai2TacticPlans& plans_;
    ai2CommandSink sink_;
    std::vector<ai2AirBase> bases_;
    std::vector<int32_t> hops_;
    std::vector<uint8_t> threats_;
    size_t enemyCount_ = 0;
    std::vector<ai2AirUnit> air_;
};
