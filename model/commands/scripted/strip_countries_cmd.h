#pragma once
// A scenario script's first step when it draws its own countries: every hex loses its country
// and the country table is emptied.
#include "model/commands/basic_cmd.h"
#include "model/commands/command_types.h"

class XCmdStripCountries : public XCmdOf<XCmdStripCountries> {
public:
    XCmdStripCountries() : XCmdOf(cmdtype::kStripCountries, kCommandVersion) {}
    int Read(XStream&) override { return 1; }
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }

protected:
    bool WriteBody(XStream&) const override { return true; }
};
