/*
 * Gives commands their default behaviour and their framing. Write lets the derived class fill a
 * memory stream through WriteBody, then WriteFramed puts id, version and size in front of it.
 */
#include "model/commands/basic_cmd.h"

#include <string>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "model/serial_io.h"

int XBasicCmd::Write(XStream& out) const {
    XMemoryStream body(256);
    // The base WriteBody returns false, so a class without a serial form puts nothing into the
    // output.
    if (!WriteBody(body)) return 0;
    return WriteFramed(out, body);
}

int XBasicCmd::WriteFramed(XStream& out, XMemoryStream& body) const {
    const int32_t size = body.Size();
    // Checked before the first write, so a refused command leaves the stream untouched; exactly
    // 2000 bytes still pass.
    if (size > kMaxCommandBody) {
        LogError("XBasicCmd::WriteFramed: command %d body of %d bytes is too large", typeId_, size);
        return 0;
    }
    if (!serial::WriteI32(out, typeId_)) return 0;
    if (!serial::WriteI32(out, version_)) return 0;
    if (!serial::WriteI32(out, size)) return 0;
    // An empty body is valid: the frame is then just its 12 header bytes.
    if (size == 0) return 1;
    return body.CopyTo(out) ? 1 : 0;
}

int XBasicCmd::Read(XStream& body) {
    int32_t type = 0;
    int32_t version = 0;
    // Both values go into locals first, so a failed read leaves the command unchanged.
    if (!serial::ReadI32(body, type) || !serial::ReadI32(body, version)) return 0;
    typeId_ = type;
    version_ = version;
    return 1;
}

int XBasicCmd::Apply(bool) {
    return 0;
}

std::unique_ptr<XBasicCmd> XBasicCmd::Clone() const {
    // Built anew, so the copy has no owner.
    return std::unique_ptr<XBasicCmd>(new XBasicCmd(typeId_, version_));
}

int XBasicCmd::ToScript(XStream& out) const {
    const std::string line =
        "\r\n--Command " + std::to_string(typeId_) + " doesn't have the appropriate script command\r\n";
    return out.Write(line.data(), static_cast<int32_t>(line.size()));
}
