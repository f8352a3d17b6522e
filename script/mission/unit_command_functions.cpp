#include "script/mission/unit_command_functions.h"

#include <memory>
#include <string>

#include "model/commands/command_types.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/ponton_cmd.h"
#include "model/commands/scripted/power_cmd.h"
#include "model/commands/scripted/set_unit_name_cmd.h"
#include "model/commands/text_field.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "script/mission/mission_screen.h"
#include "script/mission/script_commands.h"
#include "script/scenario/lua_script_parser.h"

namespace {

constexpr int32_t kPowerHitPoints = 1;
constexpr int32_t kPowerMovePoints = 2;
constexpr int32_t kPowerRange = 3;
constexpr int32_t kPowerDamage = 5;
constexpr int32_t kPowerRange2 = 6;
constexpr int32_t kPowerDamage2 = 8;

// A scripted pontoon crossing: one step onto the far hex, its cost and the step's value.
constexpr int32_t kPontoonCrossingCost = 40;
constexpr int32_t kPontoonStepValue = 10;

void Power(int32_t unit, int32_t kind, int32_t value) {
    AddScriptCommand(std::make_unique<XPowerCmd>(unit, kind, value));
}

// The first command moves the unit into or out of a carrier, which costs it move points; the
// second gives back what it had before, so scripted scenes do not tire units. Units the running
// game does not know get the first command only.
void WithMovePointsKept(int32_t unit, XBasicCmdPtr transport) {
    XGameData* game = GetRunningGame();
    if (!game) return;
    const XUnit* u = game->GetUnit(unit);
    const int32_t before = u ? u->GetMovePoints(0) : 0;
    AddScriptCommand(std::move(transport));
    if (u) Power(unit, kPowerMovePoints, before);
}

std::string Text(const char* text) {
    return cmdtext::Clip(text ? std::string(text) : std::string());
}

}  // namespace

void MoveUnit(int32_t unit, int32_t column, int32_t row) {
    // No path: the command searches it from the unit's own hex when it is applied.
    AddScriptCommand(std::make_unique<XDumbMoveCmd>(unit, kNoPos, XPOS{column, row}));
}

void MoveUnit(int32_t unit, int32_t, int32_t, int32_t column, int32_t row) {
    MoveUnit(unit, column, row);
}

void Fly(int32_t unit, int32_t targetBase) {
    WithMovePointsKept(unit, std::make_unique<XTransferCmd>(targetBase, unit));
}

void LoadUnit(int32_t carrier, int32_t unit) {
    WithMovePointsKept(unit, std::make_unique<XLoadCmd>(carrier, unit));
}

void UnloadUnit(int32_t carrier, int32_t unit, int32_t column, int32_t row) {
    WithMovePointsKept(unit, std::make_unique<XUnloadCmd>(carrier, unit, column, row));
}

void ReloadUnit(int32_t unit, int32_t target, int32_t source) {
    if (source != 0) {
        AddScriptCommand(std::make_unique<XReloadCmd>(target, source, unit));
    } else {
        AddScriptCommand(std::make_unique<XTransferCmd>(target, unit));
    }
}

void Fire(int32_t attacker, int32_t target, int32_t weapon) {
    AddScriptCommand(std::make_unique<XDumbFireCmd>(attacker, target, weapon));
}

void SetupUnit(int32_t unitId, int32_t unitType, int32_t column, int32_t row, int32_t extra) {
    const int32_t country = gScriptGame ? gScriptGame->GetSetupCountry(column, row) : 0;
    AddScriptCommand(std::make_unique<XDumbSetupCmd>(unitType, country, column, row, extra, unitId));
}

void _SetHP(int32_t unit, int32_t value) {
    Power(unit, kPowerHitPoints, value);
}

void SetMP(int32_t unit, int32_t value) {
    Power(unit, kPowerMovePoints, value);
}

void SetWR(int32_t unit, int32_t value) {
    Power(unit, kPowerRange, value);
}

void SetWD(int32_t unit, int32_t value) {
    Power(unit, kPowerDamage, value);
}

void SetWR2(int32_t unit, int32_t value) {
    Power(unit, kPowerRange2, value);
}

void SetWD2(int32_t unit, int32_t value) {
    Power(unit, kPowerDamage2, value);
}

void SetUnitName(int32_t unit, const char* name, const char* icon) {
    AddScriptCommand(std::make_unique<XCmdSetUnitName>(unit, Text(name), Text(icon)));
}

void _RemoveDead() {
    XGameData* game = GetRunningGame();
    if (!game) return;
    AddScriptCommand(std::make_unique<XEndPhaseCmd>(kPhaseCombat, game->GetPhase(), game->GetLocalSide()));
}

void MovePonton(int32_t pontoon, int32_t startColumn, int32_t startRow, int32_t centreColumn,
                int32_t centreRow, int32_t endColumn, int32_t endRow) {
    AddScriptCommand(std::make_unique<XPontonCmd>(pontoon, XPOS{startColumn, startRow},
                                                  XPOS{centreColumn, centreRow}, XPOS{endColumn, endRow}));
}

void MoveThruPonton(int32_t unit, int32_t pontoon) {
    XGameData* game = GetRunningGame();
    if (!game) return;
    const XUnit* u = game->GetUnit(unit);
    const XUnit* p = game->GetUnit(pontoon);
    if (!u || !p) return;
    // Mirrored about the pontoon's hex; 64-bit so that far coordinates cannot overflow.
    const auto mirror = [](int32_t centre, int32_t from) {
        const int64_t v = 2 * static_cast<int64_t>(centre) - from;
        return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    };
    const XPOS to{mirror(p->pos.x, u->pos.x), mirror(p->pos.y, u->pos.y)};
    auto move = std::make_unique<XDumbMoveCmd>(unit, u->pos, to);
    move->SetPath({XPathPoint{to.x, to.y, kPontoonStepValue}}, kPontoonCrossingCost);
    AddScriptCommand(std::move(move));
}
