#pragma once
// The move search of the combat stage: where the computer player's units go this turn. It searches
// a chain of candidate moves (each a copy of the taking-part records advanced by one stage); every
// explored move runs five phases (preparation, precalculation, destination values, transport steps,
// second destination values) and offers its successor. The committed stages reach the game as
// commands as the search goes on; the best move's remaining steps after the last pass.
//
// Phases live in files of their own: precalculation (optimizer_precalc.cpp), threat maps
// (threat_maps.cpp), destination values (destination_values.cpp) and attack position values
// (attack_values.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ai/tactics/command_sink.h"
#include "ai/tactics/move_search/move_store.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

class XCountry;
class XGameData;
class XHexGrid;
class ai2RealUnit;
class ai2TacticPlans;
class ai2TransportSteps;

class ai2TacticOptimizer {
public:
    static constexpr int32_t kMaxPasses = 20;
    static constexpr double kBlockedValue = -100000.0;

    ai2TacticOptimizer(XGameData& game, ai2TacticPlans& plans, ai2CommandSink sink,
                       ai2TransportSteps* transports);
    ~ai2TacticOptimizer();
    ai2TacticOptimizer(const ai2TacticOptimizer&) = delete;
    ai2TacticOptimizer& operator=(const ai2TacticOptimizer&) = delete;

    // The whole search over the records whose groupKey is the key; blocked: where an own unit may
    // not stand; auxiliary: the same before the opponent's units were closed.
    void Run(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies, int32_t groupKey,
             const XByteGrid& blocked, const XByteGrid& auxiliary);
    // Told the progress percent at the third and sixth pass (never while computer plays computer).
    void SetProgressSink(std::function<void(int32_t)> sink) { progress_ = std::move(sink); }
    // The passes the last run explored.
    int32_t GetPassCount() const { return passes_; }

    // --- Preparation ---
    // A unit beside its carrier with exactly the points to board it boards it in its step.
    void BoardAdjacentCarriers(std::vector<ai2TacticUnit>& records);
    void AssignPairingRoles(std::vector<ai2TacticUnit>& records) const;
    // Step codes of carriers and their cargo after the second destination values.
    static void AdjustStepCodes(std::vector<ai2TacticUnit>& records);

    // --- Precalculation ---
    static void WeighTargets(const std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies);
    void PrecalcFire(std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies,
                     std::vector<int32_t>& targets, const XByteGrid& blocked, std::vector<ai2AssignCell>& assignment);
    void MarkBarrierHexes(XByteGrid& barrier, const std::vector<ai2TacticUnit>& records,
                          const std::vector<ai2AssignCell>& assignment) const;

    // --- Threat maps ---
    void BuildThreatMaps(const XByteGrid& barrier, std::vector<ai2TacticEnemy>& enemies);
    void SpreadGuerrillaThreat(const XPosList& starts, XIntGrid& grid, int32_t value, int32_t radius,
                               int32_t moveClass, int32_t budget, const XByteGrid& barrier);
    const XIntGrid& TotalThreat() const { return totalThreat_; }
    const XIntGrid& RangedThreat() const { return rangedThreat_; }
    const XIntGrid& CloseThreat() const { return closeThreat_; }
    const XIntGrid& LandingThreat() const { return landingThreat_; }

    // --- Destination values ---
    void CalcDestinations(std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies,
                          const XByteGrid& blocked, const std::vector<ai2AssignCell>* assignment, bool threats);
    void ScoreObjectiveDistance(const ai2TacticUnit& r, double weight, XDoubleGrid& out, const XByteGrid& blocked,
                                const ai2TacticUnit& partner);
    void ScoreDanger(const ai2TacticUnit& r, double weight, XDoubleGrid& out,
                     const std::vector<ai2TacticEnemy>& enemies, const ai2TacticUnit& partner) const;
    void NormalizeValueGrid(XDoubleGrid& grid) const;
    void AttractToHexes(const ai2TacticUnit& r, double weight, const XPosList& hexes, XDoubleGrid& out,
                        const XByteGrid& blocked, bool accumulate);
    void ScoreCapital(const ai2TacticUnit& r, size_t index, const std::vector<ai2TacticUnit>& records,
                      double weight, XDoubleGrid& out, const std::vector<ai2TacticEnemy>& enemies,
                      const XByteGrid& blocked, const std::vector<ai2AssignCell>* assignment);
    // A value beyond ±1000 keeps only a thousandth of its excess.
    static double CompressValue(double v);

    // --- Attack position values ---
    void ScoreAttackPositions(const ai2TacticUnit& r, size_t index, double weight, XDoubleGrid& out,
                              const std::vector<ai2TacticEnemy>& enemies, const XByteGrid& blocked,
                              const ai2TacticUnit& partner);
    void BuildAttackGrid(const ai2TacticUnit& r, XDoubleGrid& entry, const std::vector<ai2TacticEnemy>& enemies,
                         const XIntGrid& startCosts, const XByteGrid& blocked, const ai2TacticUnit& partner);
    // The worth of attacking: damage F, target value V and hit points H, cost K of getting into
    // range, move points e left and move range m.
    static double ScoreAttack(double F, double V, double H, double K, double e, double m);
    // How often the last explored move built a unit's attack grid.
    int32_t GetAttackGridBuilds() const { return attackGridBuilds_; }

    // The first record whose unit is the resource; -1 for none.
    static int32_t FindRecord(const std::vector<ai2TacticUnit>& records, const ai2RealUnit* resource);

    // Grids the phases share (tests read and set them).
    XByteGrid& RouteMask() { return routeMask_; }
    XHexGrid& Grid() const { return grid_; }
    // The per-record attack grid cache of the explored move, one entry per open record.
    void ResetAttackCache(size_t records);

private:
    // The five phases over one move of the frontier; the move offers its successor to its store.
    void ExploreMove(ai2Move& move, std::vector<ai2TacticEnemy>& enemies, const XByteGrid& auxiliary);

    class ThreatMapBuilder;

    void MarkRoutes(const std::vector<ai2TacticUnit>& records);
    int32_t MoveClassOf(const ai2TacticUnit& r) const;
    bool IsValid(int32_t x, int32_t y) const;

    XGameData& game_;
    XHexGrid& grid_;
    ai2TacticPlans& plans_;
    ai2CommandSink sink_;
    ai2TransportSteps* transports_;
    std::vector<XDoubleGrid*> activeValueGrids_;
    std::vector<std::unique_ptr<XDoubleGrid>> attackCache_;
    XByteGrid routeMask_;
    XByteGrid blocked_;
    XIntGrid totalThreat_;
    XIntGrid rangedThreat_;
    XIntGrid closeThreat_;
    XIntGrid landingThreat_;
    std::function<void(int32_t)> progress_;
    bool changed_ = false;
    int32_t passes_ = 0;
    int32_t attackGridBuilds_ = 0;
};
