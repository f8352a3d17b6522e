#pragma once
// A player or the computer player buys a unit in a country and places it (planes are based in
// the country's capital). The command owns the unit it created: deleting the command (an undo)
// takes the unit out of the game.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XSetupCmd : public XIntFieldsCmd<XSetupCmd, 7> {
public:
    XSetupCmd(int32_t unitType = 0, int32_t countryId = 0, int32_t x = 0, int32_t y = 0, int32_t phase = 0,
              int32_t strip = -1)
        : XIntFieldsCmd(cmdtype::kSetup, kCommandVersion, {countryId, 0, unitType, phase, x, y, strip}) {}
    XSetupCmd(const XSetupCmd& other) : XIntFieldsCmd(other), created_(false) {}
    ~XSetupCmd() override;

    // A unit id of 0 lets the command take the side's next free id.
    void SetUnitId(int32_t id) { fields_[1] = id; }
    int32_t CountryId() const { return fields_[0]; }
    int32_t UnitId() const { return fields_[1]; }
    int32_t UnitType() const { return fields_[2]; }
    int32_t Phase() const { return fields_[3]; }
    XPOS Hex() const { return {fields_[4], fields_[5]}; }

    int32_t GetActiveUnit() const override { return fields_[1]; }
    // Unit types 0..99 and countries 1..254 only, then the set-up rules.
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;

private:
    // Whether this command put its unit into the game (only then does deleting it remove one).
    bool created_ = false;
};
