/*
 * Both message commands carry a fixed block of camera bytes followed by a text, and hand the two
 * to the game view as one event. Read and WriteBody must keep that order, since the block has no
 * length of its own in the body. Apply leaves the game data alone, so it logs the text and
 * succeeds without a view too.
 */
#include "model/commands/turns/message_cmd.h"

#include <cstring>

#include "core/base/log.h"
#include "model/commands/text_field.h"
#include "model/game_view.h"
#include "model/serial_io.h"
#include "model/view_event.h"

int XMessageCmd::Read(XStream& body) {
    if (!body.Read(cameraVectors_.data(), static_cast<int32_t>(cameraVectors_.size()))) return 0;
    return cmdtext::Read(body, text_) ? 1 : 0;
}

bool XMessageCmd::WriteBody(XStream& body) const {
    return body.Write(cameraVectors_.data(), static_cast<int32_t>(cameraVectors_.size())) &&
           cmdtext::Write(body, text_);
}

int XMessageCmd::Apply(bool show) {
    XGameView* view = GetGameView();
    if (show && view) {
        // The event names the command's two vectors: slot 0 in its column, slot 1 in its row.
        XViewEvent e(20, text_, 0, 1, 100.0f);
        // The 24 stored bytes hold six values of four bytes, slot 5 being bytes 20 to 23, so the
        // event's array must not have more than six slots.
        for (size_t i = 0; i < e.cameraVectors.size(); ++i) {
            const uint32_t bits = static_cast<uint32_t>(serial::GetI32(cameraVectors_.data() + 4 * i));
            // Copies the bit pattern; an assignment would convert the integer to a number.
            std::memcpy(&e.cameraVectors[i], &bits, sizeof bits);
        }
        view->ShowEvent(e);
    }
    LogDebug("MESSAGE: %s", text_.c_str());
    return 1;
}

// The text is clipped here, when the command is built from outside.
XMessageCmd2::XMessageCmd2(const std::array<uint8_t, 64>& camera, const std::string& text)
    : XCmdOf(cmdtype::kMessage2, kCommandVersion), camera_(camera), text_(cmdtext::Clip(text)) {}

int XMessageCmd2::Read(XStream& body) {
    if (!body.Read(camera_.data(), static_cast<int32_t>(camera_.size()))) return 0;
    return cmdtext::Read(body, text_) ? 1 : 0;
}

bool XMessageCmd2::WriteBody(XStream& body) const {
    return body.Write(camera_.data(), static_cast<int32_t>(camera_.size())) && cmdtext::Write(body, text_);
}

int XMessageCmd2::Apply(bool show) {
    XGameView* view = GetGameView();
    if (show && view) {
        XViewEvent e(cmdtype::kMessage2, text_);
        e.block = camera_;
        view->ShowEvent(e);
    }
    LogDebug("MESSAGE: %s", text_.c_str());
    return 1;
}
