#pragma once
// The combat stage of the computer player's turn: one record per own unit and per opponent unit,
// then the fire allocation, the aircraft's defence of their bases and their transfers, and the
// fire commands. Units move only once the plans give them destinations (the move search runs on
// the plans); until then every unit fires from where it stands.
#include <chrono>
#include <cstdint>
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

class ai2Tactic {
public:
    ai2Tactic();
    virtual ~ai2Tactic();
    ai2Tactic(const ai2Tactic&) = delete;
    ai2Tactic& operator=(const ai2Tactic&) = delete;

    void Setup(XGameData& game, ai2CommandSink sink);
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
    // they are aircraft; move points only for units not aboard.
    void FillRecords(const std::vector<ai2RealUnit*>& own);
    void FillEnemies(const std::vector<ai2RealUnit*>& opponents);

    XGameData* game_ = nullptr;
    XHexGrid* grid_ = nullptr;
    ai2CommandSink sink_;
    std::vector<ai2TacticUnit> units_;
    std::vector<std::unique_ptr<XDoubleGrid>> valueGrids_;
    std::vector<ai2TacticEnemy> enemies_;
};
