/*
 * Carries a country id, a column and a row, and leaves the map change to Apply.
 */
#pragma once
// A script draws a hex into a country.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XCmdAddHexToCountry : public XIntFieldsCmd<XCmdAddHexToCountry, 3> {
public:
    XCmdAddHexToCountry(int32_t countryId = 0, int32_t x = 0, int32_t y = 0)
        : XIntFieldsCmd(cmdtype::kAddHexToCountry, kCommandVersion, {countryId, x, y}) {}
    int32_t CountryId() const { return fields_[0]; }
    int Read(XStream& body) override {
        // The result is ignored: a short body is accepted, and fields after the missing one keep
        // their earlier values.
        XIntFieldsCmd::Read(body);
        return 1;
    }
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }
};
