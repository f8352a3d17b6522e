#pragma once
// A script's setting of a country's alliance state (kinds 0..9), creating the country if needed.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XAllianceCmd : public XIntFieldsCmd<XAllianceCmd, 2> {
public:
    XAllianceCmd(int32_t countryId = 0, int32_t kind = 0)
        : XIntFieldsCmd(cmdtype::kAlliance, kCommandVersion, {countryId, kind}) {}
    int32_t CountryId() const { return fields_[0]; }
    int32_t Kind() const { return fields_[1]; }

    int Apply(bool show) override;
    // Only country ids 1..254 and kinds 0..9: a frame must not create a country anywhere else.
    int CanBeMade() const override;
};
