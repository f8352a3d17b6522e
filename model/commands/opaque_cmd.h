#pragma once
// A command of a known type whose class does not act on the game yet: it keeps its frame body
// byte for byte, so that reading and writing a history never loses it, and cannot be made.
#include <cstdint>
#include <vector>

#include "model/basic_cmd.h"

class XOpaqueCmd : public XCmdOf<XOpaqueCmd> {
public:
    XOpaqueCmd(int32_t typeId, int32_t version) : XCmdOf(typeId, version) {}
    int Read(XStream& body) override;
    const std::vector<uint8_t>& Body() const { return body_; }

protected:
    bool WriteBody(XStream& body) const override;

private:
    std::vector<uint8_t> body_;
};
