#pragma once
// A scripted spaceship (unit 7777) lands on a hex with a new tank aboard. The command owns both
// units: deleting it (an undo) takes them out of the game again.
#include <cstdint>

#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

inline constexpr int32_t kSpaceshipUnitId = 7777;

class XReinforcementCmd : public XIntFieldsCmd<XReinforcementCmd, 3> {
public:
    // Serial fields: column, row, unit id (0: a fresh id, stored when applied).
    XReinforcementCmd(int32_t x = 0, int32_t y = 0)
        : XIntFieldsCmd(cmdtype::kReinforcement, kCommandVersion, {x, y, 0}) {}
    XReinforcementCmd(const XReinforcementCmd& other) : XIntFieldsCmd(other), created_(false) {}
    ~XReinforcementCmd() override;

    XPOS Hex() const { return {fields_[0], fields_[1]}; }
    int32_t UnitId() const { return fields_[2]; }

    // A second spaceship or an id that is taken would replace units that exist: refused.
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;

private:
    bool created_ = false;
};
