#pragma once
// A script allows or forbids a unit type to a side in one country (country 0: every country).
#include "model/commands/basic_cmd.h"
#include "model/commands/command_types.h"

class XCmdRestrictPurchase : public XCmdOf<XCmdRestrictPurchase> {
public:
    XCmdRestrictPurchase(uint8_t allowed = 0, int32_t side = 0, int32_t unitType = 0, int32_t countryId = 0)
        : XCmdOf(cmdtype::kRestrictPurchase, kCommandVersion),
          side_(side),
          countryId_(countryId),
          unitType_(unitType),
          allowed_(allowed) {}
    int32_t Side() const { return side_; }
    int32_t CountryId() const { return countryId_; }
    int32_t UnitType() const { return unitType_; }
    uint8_t Allowed() const { return allowed_; }

    int Read(XStream& body) override;
    // Side 0 (the human's) and -1 (the computer's) are resolved and stored before use.
    int Apply(bool show) override;
    // Unit types 0..99 and countries 0..254 only.
    int CanBeMade() const override;

protected:
    bool WriteBody(XStream& body) const override;

private:
    int32_t side_;
    int32_t countryId_;
    int32_t unitType_;
    uint8_t allowed_;
};
