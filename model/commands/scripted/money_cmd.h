#pragma once
// A script's direct setting of one money value of a country (slot 7: conquest by the enemy).
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XMoneyCmd : public XIntFieldsCmd<XMoneyCmd, 3> {
public:
    XMoneyCmd(int32_t countryId = 0, int32_t slot = 0, int32_t value = 0)
        : XIntFieldsCmd(cmdtype::kMoney, kCommandVersion, {countryId, slot, value}) {}
    int32_t CountryId() const { return fields_[0]; }
    int32_t Slot() const { return fields_[1]; }
    int32_t Value() const { return fields_[2]; }

    // A country id without a country changes nothing and reports 0.
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }
};
