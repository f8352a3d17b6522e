#include "chat/notices/country_packet.h"

#include "core/base/memory_stream.h"
#include "core/base/packet.h"
#include "model/country_list.h"
#include "net/files/game_files.h"

bool ReadGameCountryPacket(int32_t gameId, std::vector<uint8_t>& out) {
    XCountryList list;
    if (!LoadGameCountryList(gameId, list)) return false;
    XMemoryStream serial;
    if (!list.Write(serial)) return false;
    serial.Seek(0, 0);
    XPacket packet;
    if (!packet.PushStream(serial, true)) return false;
    XMemoryStream wire;
    if (!packet.Send(wire)) return false;
    out.resize(static_cast<size_t>(wire.Size()));
    wire.Seek(0, 0);
    return out.empty() || wire.Read(out.data(), static_cast<int32_t>(out.size())) != 0;
}

bool StoreGameCountryPacket(int32_t gameId, std::span<const uint8_t> bytes) {
    XMemoryStream wire;
    if (!bytes.empty()) wire.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    wire.Seek(0, 0);
    XPacket packet;
    if (!packet.Receive(wire)) return false;
    std::vector<uint8_t> buffer;
    if (!packet.PopBuffer(&buffer) || buffer.empty()) return false;
    return SaveGameCountryList(gameId, buffer);
}
