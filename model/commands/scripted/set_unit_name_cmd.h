#pragma once
// A script names a unit and gives it an icon.
#include <array>
#include <string>

#include "model/commands/basic_cmd.h"
#include "model/commands/command_types.h"
#include "model/commands/text_field.h"

class XCmdSetUnitName : public XCmdOf<XCmdSetUnitName> {
public:
    XCmdSetUnitName(int32_t unitId = 0, const std::string& name = "", const std::string& icon = "");
    int32_t UnitId() const { return unitId_; }
    std::string Name() const { return cmdtext::FromField(name_.data()); }
    std::string Icon() const { return cmdtext::FromField(icon_.data()); }

    int Read(XStream& body) override;
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }

protected:
    bool WriteBody(XStream& body) const override;

private:
    int32_t unitId_;
    // Kept as received (bytes after the terminator included) so the frame writes back unchanged;
    // always terminated (a field received without a terminator is cut to 255 characters).
    std::array<uint8_t, kCommandTextBytes> name_{};
    std::array<uint8_t, kCommandTextBytes> icon_{};
};
