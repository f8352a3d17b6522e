#pragma once
// Small boards for the combat stage's tests: own and opponent units on an open board, the records
// the stage would build for them, and a sink that applies each command to the game and keeps it.
#include <memory>
#include <vector>

#include "ai/base/resources.h"
#include "ai/tactics/tactic_records.h"
#include "model/commands/basic_cmd.h"
#include "model/history/persona.h"
#include "model/tests/game_test_support.h"
#include "model/units/unit.h"

namespace tactictest {

class Board {
public:
    explicit Board(int32_t width = 20, int32_t height = 20, int32_t terrain = 2) {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, width, height, terrain);
    }
    ~Board() { ResetUnitDescs(); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // A unit of the test type with its weapon facts set; own units are of side 1.
    XUnit* Unit(int32_t type, XPOS at, bool own, int32_t damage, int32_t range = 1, int32_t hp = 10) {
        XUnit* u = gametest::AddUnit(game, type, nextId++, at);
        u->side = own ? 1 : 2;
        u->damage = damage;
        u->range = range;
        u->hitPoints = hp;
        (own ? ownUnits : enemyUnits).push_back(std::make_unique<ai2RealUnit>(u, own, false));
        return u;
    }

    // The records as the stage fills them for units that no plan holds.
    std::vector<ai2TacticUnit> Records() {
        std::vector<ai2TacticUnit> out;
        grids.clear();
        for (const auto& r : ownUnits) {
            ai2TacticUnit u;
            u.resource = r.get();
            grids.push_back(
                std::make_unique<XDoubleGrid>(game.GetGrid().GetWidth(), game.GetGrid().GetHeight()));
            u.valueGrid = grids.back().get();
            u.totalDamage = r->GetWD() + r->GetWD2();
            u.fireSlotCount = u.totalDamage > 0 ? 1 : 0;
            u.fireSlotDamage[0] = r->GetWD();
            u.path[0] = r->GetPosition();
            u.movePoints[0] = r->GetMovePoints();
            out.push_back(u);
        }
        return out;
    }
    std::vector<ai2TacticEnemy> Enemies() {
        std::vector<ai2TacticEnemy> out;
        for (const auto& r : enemyUnits) {
            out.push_back(ai2MakeTacticEnemy(*r, game.GetGrid().GetWidth(), game.GetGrid().GetHeight()));
        }
        return out;
    }
    std::vector<ai2RealUnit*> Own() const {
        std::vector<ai2RealUnit*> out;
        for (const auto& r : ownUnits) out.push_back(r.get());
        return out;
    }
    std::vector<ai2RealUnit*> Opponents() const {
        std::vector<ai2RealUnit*> out;
        for (const auto& r : enemyUnits) out.push_back(r.get());
        return out;
    }

    // Applies every command through the history, as the player does, and counts refusals.
    int Sink(XBasicCmdPtr command) {
        issued.push_back(command->Clone());
        const int result = AddToHistory(game, command, false);
        if (result == 0) ++refused;
        return result;
    }

    XGameData game;
    int32_t nextId = 1;
    std::vector<std::unique_ptr<ai2RealUnit>> ownUnits;
    std::vector<std::unique_ptr<ai2RealUnit>> enemyUnits;
    std::vector<std::unique_ptr<XDoubleGrid>> grids;
    std::vector<XBasicCmdPtr> issued;
    int refused = 0;
};

}  // namespace tactictest
