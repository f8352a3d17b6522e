#pragma once
// A scenario script places a unit without payment and without rule checks: on its hex, into the
// carrier standing there, or (planes) into a capital. Scenario mistakes are logged on screen
// and the command still counts as applied. The command owns the unit it created.
#include <cstdint>
#include <memory>

#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"
#include "model/grid/xpos.h"

class XUnit;

class XDumbSetupCmd : public XIntFieldsCmd<XDumbSetupCmd, 6> {
public:
    // Serial fields: country id, unit id (0: a fresh id, stored when applied), unit type,
    // column, row, strip.
    XDumbSetupCmd(int32_t unitType = 0, int32_t countryId = 0, int32_t x = 0, int32_t y = 0,
                  int32_t strip = -1, int32_t unitId = 0)
        : XIntFieldsCmd(cmdtype::kDumbSetup, kCommandVersion, {countryId, unitId, unitType, x, y, strip}) {}
    XDumbSetupCmd(const XDumbSetupCmd& other) : XIntFieldsCmd(other), created_(false) {}
    ~XDumbSetupCmd() override;

    int32_t CountryId() const { return fields_[0]; }
    int32_t UnitId() const { return fields_[1]; }
    int32_t UnitType() const { return fields_[2]; }
    XPOS Hex() const { return {fields_[3], fields_[4]}; }
    int32_t Strip() const { return fields_[5]; }

    int32_t GetActiveUnit() const override { return fields_[1]; }
    // Unit types 0..99, countries 0..254 and hexes a map could hold: the type table and the
    // country table are indexed by what a frame carries.
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;

private:
    void SetupPlane(bool show);
    void SetupGround(bool show);
    // Puts the new unit into the store and remembers that this command made it.
    XUnit& Keep(std::unique_ptr<XUnit> unit);

    bool created_ = false;
};
