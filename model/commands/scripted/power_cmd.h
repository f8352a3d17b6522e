#pragma once
// A script sets (or restores) one ability of a unit or of every unit: hit points, move points,
// weapon ranges and damages.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XUnit;

class XPowerCmd : public XIntFieldsCmd<XPowerCmd, 3> {
public:
    XPowerCmd(int32_t unitId = 0, int32_t ability = 1, int32_t value = -1)
        : XIntFieldsCmd(cmdtype::kPower, kCommandVersion, {unitId, ability, value}) {}
    int32_t UnitId() const { return fields_[0]; }
    int32_t Ability() const { return fields_[1]; }
    int32_t Value() const { return fields_[2]; }
    int Apply(bool show) override;
    int32_t GetActiveUnit() const override { return fields_[0]; }
    int CanBeMade() const override { return 1; }
    // A value of 0 or more sets, a negative one restores.
    static void SetUnitValue(XUnit& unit, int32_t ability, int32_t value);
};
