#pragma once
// Records a phase change of a side and carries out what the change brings (guerilla bonus,
// removal of the dead after combat, end of disclosure money, income before deployment).
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XEndPhaseCmd : public XIntFieldsCmd<XEndPhaseCmd, 3> {
public:
    XEndPhaseCmd(int32_t phaseLeft = 0, int32_t phaseEntered = 0, int32_t side = 0)
        : XIntFieldsCmd(cmdtype::kEndPhase, kCommandVersion, {phaseLeft, phaseEntered, side}) {}
    int32_t PhaseLeft() const { return fields_[0]; }
    int32_t PhaseEntered() const { return fields_[1]; }
    int32_t Side() const { return fields_[2]; }

    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
    int32_t GetActiveUnit() const override { return -1; }
    // Phases come from frames: the phase left is 0 (none) to 8, the phase entered 1 to 8.
    int CanBeMade() const override;
};
