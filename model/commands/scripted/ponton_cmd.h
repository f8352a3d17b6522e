#pragma once
// A scripted pontoon bridge: a unit of type 88 is created and laid over three sea hexes in a line
// (the centre, the end hex and the centre mirrored through the end), which become passable while
// it lives. The command owns the pontoon: deleting it (an undo) turns the hexes back into sea.
#include <cstdint>

#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"
#include "model/grid/xpos.h"

class XPontonCmd : public XIntFieldsCmd<XPontonCmd, 7> {
public:
    // Serial fields: pontoon unit id, start, centre and end hexes (column, row each).
    XPontonCmd(int32_t unitId = 0, XPOS start = {}, XPOS centre = {}, XPOS end = {})
        : XIntFieldsCmd(cmdtype::kPonton, kCommandVersion,
                        {unitId, start.x, start.y, centre.x, centre.y, end.x, end.y}) {}
    XPontonCmd(const XPontonCmd& other) : XIntFieldsCmd(other), created_(false) {}
    ~XPontonCmd() override;

    int32_t UnitId() const { return fields_[0]; }
    XPOS Start() const { return {fields_[1], fields_[2]}; }
    XPOS Centre() const { return {fields_[3], fields_[4]}; }
    XPOS End() const { return {fields_[5], fields_[6]}; }
    // The third hex: the centre mirrored through the end.
    XPOS Mirrored() const { return {2 * fields_[3] - fields_[5], 2 * fields_[4] - fields_[6]}; }

    // Whatever the reads gave, the command counts as read.
    int Read(XStream& body) override {
        XIntFieldsCmd::Read(body);
        return 1;
    }
    // A positive id no unit has, and hexes a map could hold.
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;

private:
    bool created_ = false;
};
