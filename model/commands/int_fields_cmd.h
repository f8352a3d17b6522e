#pragma once
// Commands whose body is a fixed row of int32 fields, written and read in order. The concrete
// classes name the fields; the row keeps serial form, comparison and cloning in one place.
#include <array>
#include <cstdint>

#include "model/commands/basic_cmd.h"
#include "model/serial_io.h"

template <class Derived, int N>
class XIntFieldsCmd : public XCmdOf<Derived> {
public:
    XIntFieldsCmd(int32_t typeId, int32_t version, const std::array<int32_t, N>& fields)
        : XCmdOf<Derived>(typeId, version), fields_(fields) {}

    // Every field is read; 0 as soon as one is missing (the fields read before it stay).
    int Read(XStream& body) override {
        for (int32_t& f : fields_) {
            if (!serial::ReadI32(body, f)) return 0;
        }
        return 1;
    }
    const std::array<int32_t, N>& Fields() const { return fields_; }

protected:
    bool WriteBody(XStream& body) const override {
        for (int32_t f : fields_) {
            if (!serial::WriteI32(body, f)) return false;
        }
        return true;
    }
    std::array<int32_t, N> fields_;
};
