#pragma once
// A plane bombs a unit with its first weapon. New commands name the bomber by its unit id;
// bodies older than version 4 name it by the base it sits in and its strip there.
#include <cstdint>

#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

inline constexpr int32_t kBombVersion = 4;

class XBombCmd : public XIntFieldsCmd<XBombCmd, 4> {
public:
    // Serial fields: base, strip, target, bomber.
    XBombCmd(int32_t bomber = 0, int32_t target = 0)
        : XIntFieldsCmd(cmdtype::kBomb, kBombVersion, {0, 0, target, bomber}) {}

    int32_t Base() const { return fields_[0]; }
    int32_t Strip() const { return fields_[1]; }
    int32_t Target() const { return fields_[2]; }
    int32_t Bomber() const { return fields_[3]; }
    // The stored base below version 4, else the bomber's current base (which is then stored).
    int32_t GetBaseId();

    int32_t GetActiveUnit() const override { return fields_[3]; }
    int32_t GetPassiveUnit() const override { return fields_[2]; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;

private:
    // The bomber: by base and strip below version 4, else the stored id.
    int32_t FindBomber() const;
};
