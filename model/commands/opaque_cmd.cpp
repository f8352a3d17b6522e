/*
 * Keeps the rest of a frame body as raw bytes and writes the same bytes back.
 */
#include "model/commands/opaque_cmd.h"

int XOpaqueCmd::Read(XStream& body) {
    const int64_t left = body.Remaining();
    // Checked before the resize, so a refused length leaves body_ unchanged.
    if (left < 0 || left > kMaxCommandBody) return 0;
    body_.resize(static_cast<size_t>(left));
    if (left == 0) return 1;
    return body.Read(body_.data(), static_cast<int32_t>(left)) ? 1 : 0;
}

bool XOpaqueCmd::WriteBody(XStream& body) const {
    if (body_.empty()) return true;
    return body.Write(body_.data(), static_cast<int32_t>(body_.size())) != 0;
}
