#pragma once
// The combat stage of the computer player's turn: one record per own unit and per opponent unit,
// the transports' pickup pre-pass, the move search (which moves, loads and unloads the units),
// then the fire allocation from the hexes it chose, the aircraft's defence of their bases and
// their transfers, and the fire commands.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ai/tactics/command_sink.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XGameData;
class XHexGrid;
class ai2RealUnit;
class ai2TacticFire;
class ai2TacticPlans;
class ai2TransportSteps;

class ai2Tactic {
public:
    ai2Tactic();
    virtual ~ai2Tactic();
    ai2Tactic(const ai2Tactic&) = delete;
    ai2Tactic& operator=(const ai2Tactic&) = delete;

    void Setup(XGameData& game, ai2CommandSink sink);
    // The transport steps of the move search (none: transports move like other units).
    void SetTransportSteps(ai2TransportSteps* steps) { transports_ = steps; }
    // Told the move search's progress percent.
    void SetProgressSink(std::function<void(int32_t)> sink) { progress_ = std::move(sink); }
    // 1 where an own unit may not stand: water, no country, untouched secret allies, countries
    // the side does not control where guerrillas may rise, disabled countries (all but the
    // countries the plans decided to enter); closedAreas before the opponent's units are added.
    void BuildClosedHexes(ai2TacticPlans& plans, const std::vector<ai2RealUnit*>& opponents);
    const XByteGrid& ClosedHexes() const { return closedHexes_; }
    const XByteGrid& ClosedAreas() const { return closedAreas_; }
    // Runs the stage over the pass's unit resources (own and opponent's, in list order).
    void Run(const std::vector<ai2RealUnit*>& own, const std::vector<ai2RealUnit*>& opponents,
             ai2TacticPlans& plans);
    // Turns fire-slot targets into commands; killsOnly: only shots at enemies the fire destroys.
    void IssueFireCommands(bool killsOnly);
    // groupKey of every record: the smallest index of its chain of units at most 2 hexes apart
    // (-1 for aircraft).
    void GroupUnits();

    std::vector<ai2TacticUnit>& Units() { return units_; }
    std::vector<ai2TacticEnemy>& Enemies() { return enemies_; }

private:
    // One record per own unit, serving the plan that holds it: units aboard a carrier only when
    // they are aircraft or transport steps can set them down (then with their move points).
    void FillRecords(const std::vector<ai2RealUnit*>& own);
    void FillEnemies(const std::vector<ai2RealUnit*>& opponents);
    // With transport steps: each plan's transports get the units and purchases the plan gave them
    // (cargo slots, the members' carrier), and cargo no plan grouped joins its carrier's group.
    void FillTransportGroups();

    XGameData* game_ = nullptr;
    XHexGrid* grid_ = nullptr;
    ai2CommandSink sink_;
    ai2TransportSteps* transports_ = nullptr;
    std::function<void(int32_t)> progress_;
    XByteGrid closedHexes_;
    XByteGrid closedAreas_;
    std::vector<ai2TacticUnit> units_;
    std::vector<std::unique_ptr<XDoubleGrid>> valueGrids_;
    std::vector<ai2TacticEnemy> enemies_;
};
