/*
 * Turns a saved-game record into packet items, then into bytes, then into a file. WriteSavedGame
 * pushes the items in a fixed order, WriteSavedGameBytes sends that packet through a memory stream
 * to collect its bytes, and WriteSavedGameFile hands them to an atomic file write. A false from
 * one step stops the later ones, so the path is not touched before the whole byte image exists.
 */
#include <cstring>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/user_data/log.h"
#include "ingame/saves/saved_game_record.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/files.h"

namespace {

bool PushSavedBlock(XPacket& packet, const std::vector<uint8_t>& block) {
    // The bound is checked on the size_t, before the cast, so an oversized block is refused rather
    // than narrowed to a wrong length.
    if (block.size() > static_cast<size_t>(XPacket::kMaxItemLength)) return false;
    return packet.PushBuffer(block.data(), static_cast<int32_t>(block.size()), false);
}

bool PushSavedName(XPacket& packet, const std::string& name) {
    // PushText gets a C string, which would end at an embedded NUL, so such a name is refused
    // instead of being cut short.
    return name.size() <= XSavedGameRecord::kMaxNameLength && name.find('\0') == std::string::npos &&
           packet.PushText(name.c_str());
}

}  // namespace

bool WriteSavedGame(const XSavedGameRecord& r, XPacket& packet) {
    uint8_t camera[64];
    for (size_t i = 0; i < 16; ++i) {
        uint32_t bits = 0;
        // Copies the raw bits, so StoreLe32 fixes only the byte order and no number is converted;
        // element 3 lands in bytes 12 to 15.
        std::memcpy(&bits, &r.camera[i], sizeof bits);
        plat::StoreLe32(camera + 4 * i, bits);
    }
    uint8_t flags[4];
    plat::StoreLe32(flags, r.flags);
    if (!packet.PushBuffer(camera, sizeof camera, false) || !PushSavedName(packet, r.mapName) ||
        !PushSavedName(packet, r.scenarioFile) || !packet.PushInt(r.sideOneFlag) ||
        !packet.PushBuffer(flags, sizeof flags, false) || !PushSavedBlock(packet, r.countries) ||
        !PushSavedBlock(packet, r.previousHistory) || !PushSavedBlock(packet, r.currentHistory))
        return false;
    if (r.HasPlayerNames()) {
        for (const std::wstring& name : r.playerNames) {
            uint8_t field[64] = {};
            // Longer names are cut silently; the zeroed field supplies the terminator.
            for (size_t i = 0; i < name.size() && i < XSavedGameRecord::kMaxPlayerName - 1; ++i)
                plat::StoreLe16(field + 2 * i, static_cast<uint32_t>(name[i]) & 0xFFFF);
            if (!packet.PushBuffer(field, sizeof field, false)) return false;
        }
    }
    if (r.hasComputerPlayer && !PushSavedBlock(packet, r.computerState)) return false;
    if (!packet.PushInt(r.phase) || !PushSavedName(packet, r.campaignName) || !packet.PushInt(0)) return false;
    // A campaign game with a campaign file carries its state, never empty; nothing else carries
    // one (the block names the file that loading writes).
    const bool withState = r.IsCampaign() && IsPlainCampaignName(r.campaignName);
    // Refuses both mismatches: a state that is due but empty, and one present but not due. The
    // packet already holds the earlier items by then.
    if (withState != !r.campaignState.empty()) return false;
    if (withState && !PushSavedBlock(packet, r.campaignState)) return false;
    if (r.hasComputerPlayer && !packet.PushInt(r.computerLevel)) return false;
    return true;
}

bool WriteSavedGameBytes(const XSavedGameRecord& record, std::vector<uint8_t>* bytes) {
    XPacket packet;
    if (!WriteSavedGame(record, packet)) return false;
    XMemoryStream serial(kDefaultMemoryBlockSize);
    if (!packet.Send(serial)) return false;
    const int32_t size = serial.Size();
    bytes->assign(static_cast<size_t>(size), 0);
    serial.Seek(0, 0);
    // An empty stream succeeds without a Read, whose 0 would count as failure.
    return size == 0 || serial.Read(bytes->data(), size) != 0;
}

bool WriteSavedGameFile(const XSavedGameRecord& record, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!WriteSavedGameBytes(record, &bytes)) {
        LogError("Saved game: the game cannot be written as a save");
        return false;
    }
    if (!plat::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        LogError("Saved game: \"%s\" cannot be written; the old file stays", path.c_str());
        return false;
    }
    return true;
}
