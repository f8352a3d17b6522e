#pragma once
// The fire allocation: which own units fire at which opponent units. Shooters (one per fire slot
// or per unit) and targets (the opponent units not carried and not aircraft) are matched so that
// as much enemy value as possible is destroyed: first whole countries a country plan is after,
// then, group by group of targets that share shooters, a depth-first search over the targets to
// destroy, where each kill is found by a chain search that may move shots between destroyed
// targets to free a shooter. Shots that destroy nothing are then given up and every free shooter
// harasses the target where its damage counts most. The searches are bounded by node counts only.
//
// Four entry points fill shooters, targets and who may hit whom in their own way; the tactical
// stage turns the slot targets into commands itself.
#include <cstdint>
#include <vector>

#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XCountry;
class XGameData;

// What the country stage reads of a country plan, in the plan manager's order.
struct ai2CountryPlanWorth {
    XCountry* country = nullptr;
    double value = 0.0;
    double valueBonus = 0.0;
};

struct ai2FireShooter {
    int32_t col = -1, row = -1;
    int32_t target = -1;
    int32_t unit = -1;
    int32_t minRange = 0;
    int32_t maxRange = 0;
    int32_t damage = 0;
    uint8_t committed = 0;
    double opportunity = 0.0;
    int32_t movementClass = 0;
    int32_t movePoints = 0;
    int32_t slot = 0;
    uint8_t eligible = 0;
};

struct ai2FireTarget {
    int32_t col = -1, row = -1;
    int32_t enemy = -1;
    double value = 0.0;
    double killBonus = 0.0;
    int32_t hpLeft = 0;
    int32_t maxHp = 0;
    int32_t startHp = 0;
    int32_t country = 0;
    int32_t group = -1;
    uint8_t killable = 0;
    uint8_t onPath = 0;
};

struct ai2FireKillEntry {
    int32_t target = -1;
    double key = 0.0;
    double killValue = 0.0;
};

class ai2TacticFire {
public:
    // The most targets the kill search takes; later opponent units are left out of the allocation.
    static constexpr int32_t kMaxTargets = 1000;
    // The chain search keeps one result per shot damage up to this; a stronger shot is filed
    // under it (its real damage still counts in every hit-point sum).
    static constexpr int32_t kMaxShotDamage = 16;

    ai2TacticFire(XGameData& game, std::vector<ai2CountryPlanWorth> countryPlans);
    virtual ~ai2TacticFire();
    ai2TacticFire(const ai2TacticFire&) = delete;
    ai2TacticFire& operator=(const ai2TacticFire&) = delete;

    // The tactical stage's use: per slot (or per unit), reach by distance from the planned hex,
    // results in fireSlotTarget (or fireTarget) and the enemies' hpAfterFire.
    void AllocateTactical(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                          int32_t nodeLimit, bool perSlot, bool replan);
    // The air defence of one base: every attacker (flag per enemy) must be destroyed; results in
    // fireTarget and hpAfterFire.
    void AllocateForBase(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                         std::vector<uint8_t> attackerFlags, int32_t nodeLimit);
    // Reach from a matrix of permitted pairs, flag at enemy x rowLength + unit; results in
    // evalFireTarget.
    void AllocateAllowed(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                         const std::vector<uint8_t>& pairs, int32_t rowLength, int32_t nodeLimit);
    // Reach from every hex a unit can get to this turn (mask bars hexes); results in evalFireTarget.
    void AllocateFromReach(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                           const XByteGrid* mask, int32_t nodeLimit);

    // The tactical use without its solve: shooters, targets and reach as AllocateTactical makes
    // them, for the simpler allocations below.
    void PrepareTactical(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                         bool perSlot, bool replan);
    // Destroys the most valuable target the free fire can destroy, again and again, then harasses.
    void AllocateGreedy();
    // The kill search of one target group without adopting its result.
    void SearchGroup(int32_t group);
    bool CanDestroyWithFree(int32_t target) const;
    void AssignFree(int32_t target);
    void MoveCheapShots(int32_t target);

    const std::vector<ai2FireShooter>& Shooters() const { return shooters_; }
    const std::vector<ai2FireTarget>& Targets() const { return targets_; }
    double BestValue() const { return bestValue_; }
    int32_t NodeCount() const { return nodes_; }

private:
    struct LevelSlot {
        double cost = 0.0;
        int32_t stamp = -1;
        int32_t prevLevel = 0;
        int32_t prevTarget = -1;
        int32_t shooter = -1;
    };
    struct HeapEntry {
        double cost;
        int32_t level, target, shooter;
    };
    struct ChainResult {
        double cost = 1e10;
        int32_t level = 0, target = -1, shooter = -1;
    };
    struct SearchState {
        double cost = 1e10;
        std::vector<int32_t> shooterTargets;
        std::vector<int32_t> hpLeft;
    };
    enum class ReachKind { Distance, Matrix, Movement };

    void Prepare(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies, bool airAllowed,
                 bool previousKillBonus, bool perSlot, bool replan);
    // The movement class a unit fires with (aircraft carriers and class 4 by their side's aura).
    int32_t FireClass(const ai2TacticUnit& unit) const;
    bool PassesAura(int32_t fireClass, int32_t col, int32_t row) const;
    bool StepCodeLetsFire(const ai2TacticUnit& unit) const;
    void Permit(int32_t shooter, int32_t target);
    bool Reaches(int32_t shooter, int32_t target) const {
        return reach_[static_cast<size_t>(target) * shooters_.size() + static_cast<size_t>(shooter)] != 0;
    }
    void ReachByDistance(bool tactical);
    void ReachByMatrix(const std::vector<uint8_t>& pairs, int32_t rowLength);
    void ReachByMovement(const XByteGrid* mask);
    void Aim(int32_t shooter, int32_t target);
    void TakeBack(int32_t shooter);
    void WriteBack(bool perSlot, int32_t field);

    void Solve();
    void ForceSingleTargets();
    void MarkKillable();
    void ResetSearch();
    void CountryStage();
    void GroupTargets();
    void BuildKillList(int32_t group);
    void Adopt(const std::vector<int32_t>& assignment);
    void Harass();
    std::vector<int32_t> CurrentTargets() const;

    void Search(size_t position);
    bool KillTarget(int32_t key);
    void RateShooters(int32_t key);
    void FindChains(int32_t key, const SearchState& state);
    void ApplyChain(SearchState& state, const ChainResult& result, int32_t key);
    void MoveShot(SearchState& state, int32_t shooter, int32_t target) const;
    LevelSlot& Slot(int32_t level, int32_t target);
    void EnsureLevels(int32_t lowest);
    static int32_t ResultIndex(int32_t damage) { return damage < kMaxShotDamage ? damage : kMaxShotDamage; }
    void PushHeap(const HeapEntry& entry);
    HeapEntry PopHeap();

    XGameData& game_;
    std::vector<ai2CountryPlanWorth> countryPlans_;
    std::vector<ai2TacticUnit>* units_ = nullptr;
    std::vector<ai2TacticEnemy>* enemies_ = nullptr;
    std::vector<ai2FireShooter> shooters_;
    std::vector<ai2FireTarget> targets_;
    std::vector<uint8_t> reach_;
    std::vector<std::vector<int32_t>> reachLists_;
    std::vector<uint8_t> allowed_;
    std::vector<ai2FireKillEntry> killList_;

    int32_t nodes_ = 0;
    int32_t nodeLimit_ = 10000;
    double pathValue_ = 0.0;
    double bestValue_ = 0.0;
    std::vector<int32_t> best_;
    uint8_t controlTest_ = 0;
    uint8_t defenceMode_ = 0;
    uint8_t mustDestroyAll_ = 0;

    // The chain search's level table over levels lowestLevel_..kMaxShotDamage: it grows downwards
    // when overkill makes a level lower than it holds, so no level ever falls outside it.
    std::vector<LevelSlot> levels_;
    int32_t lowestLevel_ = -12;
    int32_t stamp_ = -1;
    std::vector<HeapEntry> heap_;  // 1-based; grows as it needs
    ChainResult results_[kMaxShotDamage + 1];
    std::vector<SearchState> states_;
};
