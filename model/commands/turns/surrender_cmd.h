#pragma once
// Records that a side gave up; the game asks the histories for it.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XSurrenderCmd : public XIntFieldsCmd<XSurrenderCmd, 1> {
public:
    explicit XSurrenderCmd(int32_t side = 0) : XIntFieldsCmd(cmdtype::kSurrender, kCommandVersion, {side}) {}
    int32_t Side() const { return fields_[0]; }
    int Apply(bool) override { return 1; }
    int CanBeMade() const override { return 1; }
};
