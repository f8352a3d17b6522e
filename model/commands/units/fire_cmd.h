#pragma once
// Fire commands: XFireCmd (a unit fires at another, once a turn), XFire2Cmd (with a chosen one
// of its two weapons, once a turn per weapon) and XDumbFireCmd (a scripted shot without rule
// checks). Damage goes through XBasicCmd::ApplyDamage.
#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

// The body the fire commands share: attacker id, target id, weapon.
template <class Derived>
class XShotCmd : public XIntFieldsCmd<Derived, 3> {
public:
    XShotCmd(int32_t typeId, int32_t attacker, int32_t target, int32_t weapon)
        : XIntFieldsCmd<Derived, 3>(typeId, kCommandVersion, {attacker, target, weapon}) {}
    int32_t Weapon() const { return this->fields_[2]; }
    int32_t GetActiveUnit() const override { return this->fields_[0]; }
    int32_t GetPassiveUnit() const override { return this->fields_[1]; }
};

class XFireCmd : public XShotCmd<XFireCmd> {
public:
    XFireCmd(int32_t attacker = 0, int32_t target = 0) : XShotCmd(cmdtype::kFire, attacker, target, -1) {}
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};

class XFire2Cmd : public XShotCmd<XFire2Cmd> {
public:
    XFire2Cmd(int32_t attacker = 0, int32_t target = 0, int32_t weapon = 0)
        : XShotCmd(cmdtype::kFire2, attacker, target, weapon) {}
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};

class XDumbFireCmd : public XShotCmd<XDumbFireCmd> {
public:
    XDumbFireCmd(int32_t attacker = 0, int32_t target = 0, int32_t weapon = -1)
        : XShotCmd(cmdtype::kDumbFire, attacker, target, weapon) {}
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;
};
