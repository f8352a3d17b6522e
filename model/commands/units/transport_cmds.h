/*
 * Declares three commands of the same shape over a fixed row of integers. The initializer list of
 * each constructor sets the order of the fields, and the accessors and the methods in the source
 * file rely on those indexes. The active unit is the one that moves, the passive one the carrier
 * it boards or leaves.
 */
#pragma once
// Transport commands: a unit boards a carrier (XLoadCmd), leaves it for a hex (XUnloadCmd) or
// changes carriers (XReloadCmd). Refused transports change nothing and log nothing.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"
#include "model/grid/xpos.h"

class XLoadCmd : public XIntFieldsCmd<XLoadCmd, 2> {
public:
    XLoadCmd(int32_t carrier = 0, int32_t unit = 0)
        : XIntFieldsCmd(cmdtype::kLoad, kCommandVersion, {carrier, unit}) {}
    int32_t GetActiveUnit() const override { return fields_[1]; }
    int32_t GetPassiveUnit() const override { return fields_[0]; }
    // Holds the default position until Apply has succeeded.
    XPOS BoardingHex() const { return boardingHex_; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;

private:
    XPOS boardingHex_;  // not stored: taken when applied
};

class XUnloadCmd : public XIntFieldsCmd<XUnloadCmd, 4> {
public:
    XUnloadCmd(int32_t carrier = 0, int32_t unit = 0, int32_t x = 0, int32_t y = 0)
        : XIntFieldsCmd(cmdtype::kUnload, kCommandVersion, {carrier, unit, x, y}) {}
    XPOS Hex() const { return {fields_[2], fields_[3]}; }
    int32_t GetActiveUnit() const override { return fields_[1]; }
    int32_t GetPassiveUnit() const override { return fields_[0]; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};

class XReloadCmd : public XIntFieldsCmd<XReloadCmd, 3> {
public:
    // The parameters are not in stored order: XReloadCmd(7, 5, 3) stores 7, 3, 5, with the unit in
    // the middle.
    XReloadCmd(int32_t newCarrier = 0, int32_t oldCarrier = 0, int32_t unit = 0)
        : XIntFieldsCmd(cmdtype::kReload, kCommandVersion, {newCarrier, unit, oldCarrier}) {}
    int32_t GetActiveUnit() const override { return fields_[1]; }
    // The new carrier; the old one is reported by neither accessor.
    int32_t GetPassiveUnit() const override { return fields_[0]; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};
