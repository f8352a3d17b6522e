#pragma once
// Asks the in-game screen to take back a unit's commands, one of its fires or the whole phase.
// The history applies it once and deletes it; it never stays among the applied commands.
#include "model/commands/basic_cmd.h"
#include "model/commands/command_types.h"

class XCmdUndo : public XCmdOf<XCmdUndo> {
public:
    XCmdUndo(int32_t unitId = 0, int32_t weapon = -1)
        : XCmdOf(cmdtype::kUndo, kCommandVersion), unitId_(unitId), weapon_(weapon) {}
    int32_t UnitId() const { return unitId_; }
    int32_t Weapon() const { return weapon_; }
    // The weapon field exists above version 4 only.
    int Read(XStream& body) override;
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }

protected:
    bool WriteBody(XStream& body) const override;

private:
    int32_t unitId_;
    int32_t weapon_;
};
