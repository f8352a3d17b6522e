#pragma once
// A script hands a country's capital to a side.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XChangeCapColorCmd : public XIntFieldsCmd<XChangeCapColorCmd, 2> {
public:
    XChangeCapColorCmd(int32_t countryId = 0, int32_t side = 0)
        : XIntFieldsCmd(cmdtype::kChangeCapColor, kCommandVersion, {countryId, side}) {}
    int32_t CountryId() const { return fields_[0]; }
    int32_t Side() const { return fields_[1]; }
    // A country id without a country changes nothing and reports 0.
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }
};
