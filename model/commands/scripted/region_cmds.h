/*
 * Declares the two region commands as plain lists of int32 fields whose order the serial form,
 * Apply and ToScript share.
 */
#pragma once
// A script adds (or replaces) and deletes scripted event regions.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XAddRegionCmd : public XIntFieldsCmd<XAddRegionCmd, 6> {
public:
    // The default id of -1 fails CanBeMade, so a command left without an id adds nothing.
    XAddRegionCmd(int32_t id = -1, int32_t unit = 0, int32_t side = 0, int32_t x = -1, int32_t y = -1,
                  int32_t radius = -1)
        : XIntFieldsCmd(cmdtype::kAddRegion, kCommandVersion, {id, unit, side, x, y, radius}) {}
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
    int CanBeMade() const override { return fields_[0] >= 0; }
};

class XDeleteRegionCmd : public XIntFieldsCmd<XDeleteRegionCmd, 1> {
public:
    // Here the default of -1 means every region.
    explicit XDeleteRegionCmd(int32_t id = -1)
        : XIntFieldsCmd(cmdtype::kDeleteRegion, kCommandVersion, {id}) {}
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
    int CanBeMade() const override { return 1; }
};
