#pragma once
// Fire commands: XFireCmd (a unit fires at another, once a turn), XFire2Cmd (with a chosen one
// of its two weapons, once a turn per weapon) and XDumbFireCmd (a scripted shot without rule
// checks). Damage goes through XBasicCmd::ApplyDamage.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

class XFireCmd : public XIntFieldsCmd<XFireCmd, 3> {
public:
    XFireCmd(int32_t attacker = 0, int32_t target = 0)
        : XIntFieldsCmd(cmdtype::kFire, kCommandVersion, {attacker, target, -1}) {}
    int32_t Weapon() const { return fields_[2]; }
    int32_t GetActiveUnit() const override { return fields_[0]; }
    int32_t GetPassiveUnit() const override { return fields_[1]; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};

class XFire2Cmd : public XIntFieldsCmd<XFire2Cmd, 3> {
public:
    XFire2Cmd(int32_t attacker = 0, int32_t target = 0, int32_t weapon = 0)
        : XIntFieldsCmd(cmdtype::kFire2, kCommandVersion, {attacker, target, weapon}) {}
    int32_t Weapon() const { return fields_[2]; }
    int32_t GetActiveUnit() const override { return fields_[0]; }
    int32_t GetPassiveUnit() const override { return fields_[1]; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};

class XDumbFireCmd : public XIntFieldsCmd<XDumbFireCmd, 3> {
public:
    XDumbFireCmd(int32_t attacker = 0, int32_t target = 0, int32_t weapon = -1)
        : XIntFieldsCmd(cmdtype::kDumbFire, kCommandVersion, {attacker, target, weapon}) {}
    int32_t Weapon() const { return fields_[2]; }
    int32_t GetActiveUnit() const override { return fields_[0]; }
    int32_t GetPassiveUnit() const override { return fields_[1]; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};
