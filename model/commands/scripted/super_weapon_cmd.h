#pragma once
// A scripted strike on a hex and its six neighbours: every unit there loses 3 hit points, and the
// ids of the units hit are kept for the scenario script.
#include <vector>

#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

// The units hit by the last strike, ended by 0.
extern std::vector<int32_t> gGreenDevilVictims;

class XSuperWeaponCmd : public XIntFieldsCmd<XSuperWeaponCmd, 3> {
public:
    XSuperWeaponCmd(int32_t x = 0, int32_t y = 0, int32_t value = 2)
        : XIntFieldsCmd(cmdtype::kSuperWeapon, kCommandVersion, {x, y, value}) {}
    // The hex and its neighbours are computed from the frame's values: far-off ones are refused.
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};
