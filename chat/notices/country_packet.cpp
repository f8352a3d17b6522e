/*
 * Carries a game's country list between its folder and a peer. Outgoing, the list is loaded,
 * serialised, pushed into a packet and copied out as wire bytes. Incoming, the packet is opened
 * and its buffer must load as a list before those same bytes are saved.
 */
#include "chat/notices/country_packet.h"

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/user_data/log.h"
#include "model/countries/country_list.h"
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
    // Read returns 0 on failure, so an empty result is accepted without calling it.
    return out.empty() || wire.Read(out.data(), static_cast<int32_t>(out.size())) != 0;
}

bool ParseCountryPacket(std::span<const uint8_t> bytes, std::vector<uint8_t>& serial) {
    XMemoryStream wire;
    if (!bytes.empty()) wire.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    wire.Seek(0, 0);
    XPacket packet;
    if (!packet.Receive(wire)) return false;
    // The buffer is filled before the list check, so use serial only when the result is true.
    serial.clear();
    if (!packet.PopBuffer(&serial) || serial.empty()) return false;
    XMemoryStream stream;
    stream.Write(serial.data(), static_cast<int32_t>(serial.size()));
    stream.Seek(0, 0);
    XCountryList list;
    if (!list.Read(stream)) {
        LogWarning("Opponent-joined notice: the country list does not read; not stored");
        return false;
    }
    return true;
}

bool StoreGameCountryPacket(int32_t gameId, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> serial;
    // The order matters: a refused packet creates no folder.
    return ParseCountryPacket(bytes, serial) && MakeGameFolder(gameId) && SaveGameCountryList(gameId, serial);
}
