#pragma once
// A plane changes its base: a country's capital or a carrier. New commands name the plane by its
// unit id; bodies older than version 4 name it by its cargo slot in the source base and carry
// the strips and the side.
#include <cstdint>

#include "model/commands/command_types.h"
#include "model/commands/int_fields_cmd.h"

inline constexpr int32_t kTransferVersion = 4;

class XTransferCmd : public XIntFieldsCmd<XTransferCmd, 5> {
public:
    // Serial fields: source base, destination, plane (slot below version 4, else unit id),
    // destination strip, side.
    XTransferCmd(int32_t destination = 0, int32_t plane = 0)
        : XIntFieldsCmd(cmdtype::kTransfer, kTransferVersion, {0, destination, plane, 0, 1}),
          planeId_(plane) {}

    int32_t SourceBase() const { return fields_[0]; }
    int32_t Destination() const { return fields_[1]; }
    int32_t PlaneField() const { return fields_[2]; }
    int32_t DestinationStrip() const { return fields_[3]; }
    int32_t Side() const { return fields_[4]; }
    // The plane's unit id: the serial field from version 4, else the id learnt when applied.
    int32_t PlaneId() const { return version_ >= kTransferVersion ? fields_[2] : planeId_; }
    // The stored source base below version 4, else the plane's current base.
    int32_t GetSourceBaseId() const;

    int Read(XStream& body) override;
    int32_t GetActiveUnit() const override { return PlaneId(); }
    int32_t GetPassiveUnit() const override { return fields_[0]; }
    int CanBeMade() const override;
    int Apply(bool show) override;
    int ToScript(XStream& out) const override;

private:
    // Only kept in memory: a legacy command stores the plane found by its slot here.
    int32_t planeId_ = 0;
};
