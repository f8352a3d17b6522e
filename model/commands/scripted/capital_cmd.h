#pragma once
// A script moves a country's capital, changes its model or opens and closes its airport.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XCmdCapital : public XIntFieldsCmd<XCmdCapital, 5> {
public:
    XCmdCapital(int32_t countryId = 0, int32_t x = -1, int32_t y = -1, int32_t model = -1,
                int32_t airport = -1)
        : XIntFieldsCmd(cmdtype::kCapital, kCommandVersion, {countryId, x, y, model, airport}) {}
    int32_t CountryId() const { return fields_[0]; }
    int Read(XStream& body) override {
        XIntFieldsCmd::Read(body);
        return 1;
    }
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }
};
