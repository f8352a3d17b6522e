#pragma once
// Closes a side's turn: guerilla money lapses, the dead go, units get their move points back.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XEndTurnCmd : public XIntFieldsCmd<XEndTurnCmd, 1> {
public:
    explicit XEndTurnCmd(int32_t side = -1) : XIntFieldsCmd(cmdtype::kEndTurn, kCommandVersion, {side}) {}
    int32_t Side() const { return fields_[0]; }

    int Apply(bool show) override;
    // The turn number is the side's end-of-turn count before this command.
    int ToScript(XStream& out) const override;
    int CanBeMade() const override { return 1; }
};
