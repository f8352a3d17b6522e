#pragma once
// A side discloses a secret ally: the country shows its colours and may get disclosure money.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XDiscloseCountryCmd : public XIntFieldsCmd<XDiscloseCountryCmd, 2> {
public:
    XDiscloseCountryCmd(int32_t countryId = 0, int32_t side = 0)
        : XIntFieldsCmd(cmdtype::kDiscloseCountry, kCommandVersion, {countryId, side}) {}
    int32_t CountryId() const { return fields_[0]; }
    int32_t Side() const { return fields_[1]; }
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
    int CanBeMade() const override { return 1; }
};
