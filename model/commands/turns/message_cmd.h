#pragma once
// Messages shown with a camera position: XMessageCmd with two camera vectors, XMessageCmd2 with
// a stored camera (a player's message in a network game, shown with the sender's name).
#include <array>
#include <string>

#include "model/commands/basic_cmd.h"
#include "model/commands/command_types.h"

class XMessageCmd : public XCmdOf<XMessageCmd> {
public:
    XMessageCmd() : XCmdOf(cmdtype::kMessage, kCommandVersion) {}
    const std::string& Text() const { return text_; }
    int Read(XStream& body) override;
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }

protected:
    bool WriteBody(XStream& body) const override;

private:
    std::array<uint8_t, 24> cameraVectors_{};  // the engine camera's own data, kept unchanged
    std::string text_;
};

class XMessageCmd2 : public XCmdOf<XMessageCmd2> {
public:
    XMessageCmd2(const std::array<uint8_t, 64>& camera = {}, const std::string& text = "");
    const std::string& Text() const { return text_; }
    const std::array<uint8_t, 64>& Camera() const { return camera_; }
    int Read(XStream& body) override;
    int Apply(bool show) override;
    int CanBeMade() const override { return 1; }

protected:
    bool WriteBody(XStream& body) const override;

private:
    std::array<uint8_t, 64> camera_{};
    std::string text_;
};
