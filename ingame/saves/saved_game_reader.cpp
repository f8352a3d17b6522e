/*
 * Turns a save file's bytes into a checked XSavedGameRecord. ReadSavedGameFile gets the bytes from
 * ReadSavedGameBytes and hands them to ReadSavedGame, which unpacks them through a memory stream
 * into an XPacket and pops the items in file order. The order is the format: the small pop helpers
 * check each item's type before taking it, and the flags read early decide which later items are
 * expected. Optional blocks are recognised by the type of the next item alone.
 */
#include <cmath>
#include <cstring>
#include <optional>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/user_data/log.h"
#include "ingame/saves/saved_game_record.h"
#include "model/game_phases.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/files.h"

namespace {

constexpr int32_t kSavedCameraSize = 64;
constexpr int32_t kPlayerNameSize = 64;

// Returns false so that a failed check can log its reason and leave the reader in one statement.
bool RefuseSave(const char* what) {
    LogError("Saved game: %s; the file is not loaded", what);
    return false;
}

// The length is checked after the pop, so on false the string may already hold the overlong name.
bool PopSavedName(XPacket& packet, std::string* out) {
    int32_t type = -1;
    if (!packet.PeekType(&type) || type != kPacketText || !packet.PopText(out)) return false;
    return out->size() <= XSavedGameRecord::kMaxNameLength;
}

bool PopSavedInt(XPacket& packet, int32_t* out) {
    int32_t type = -1;
    return packet.PeekType(&type) && type == kPacketInt && packet.PopInt(out);
}

// A block item of exactly the given size.
bool PopSavedFixed(XPacket& packet, void* out, int32_t size) {
    int32_t type = -1;
    // Starts as the room in the buffer and is compared after the pop, so a block that reports
    // another length is refused.
    int32_t length = size;
    return packet.PeekType(&type) && type == kPacketRaw && packet.Pop(kPacketRaw, out, size, &length) &&
           length == size;
}

// Takes a block of whatever length, empty included; callers that need content test for it
// themselves.
bool PopSavedBlock(XPacket& packet, std::vector<uint8_t>* out) {
    int32_t type = -1;
    return packet.PeekType(&type) && type == kPacketRaw && packet.PopBuffer(out);
}

bool NextIs(XPacket& packet, int32_t wanted) {
    int32_t type = -1;
    return packet.PeekType(&type) && type == wanted;
}

// A 64-byte UTF-16LE name: up to its terminator, at most 32 characters.
std::wstring DecodePlayerName(const uint8_t* field) {
    std::wstring name;
    // 32 units of 2 bytes span exactly the 64-byte field: the last one is read at offset 62.
    for (size_t i = 0; i < XSavedGameRecord::kMaxPlayerName; ++i) {
        const uint16_t unit = plat::LoadLe16(field + 2 * i);
        if (unit == 0) break;
        name.push_back(static_cast<wchar_t>(unit));
    }
    return name;
}

}  // namespace

bool XSavedGameRecord::HasCamera() const {
    // A first float of 0.10105 is about 0.00004 off the marker and means no camera; 0.102 is about
    // 0.00099 off and counts as a real one.
    return !(std::fabs(camera[0] - kNoCameraMarker) < 0.0001f);
}

bool IsPlainCampaignName(const std::string& name) {
    // More than four characters are required, so a bare ".msl" with no stem is refused.
    if (name.size() <= 4 || name.size() > XSavedGameRecord::kMaxNameLength) return false;
    if (name.find("..") != std::string::npos) return false;
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and fail the
    // test against 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    const std::string ext = name.substr(name.size() - 4);
    return ext == ".msl" || ext == ".MSL";
}

std::string XSavedGameRecord::CampaignStateName() const {
    if (!IsPlainCampaignName(campaignName)) return {};
    // "north.msl" becomes "north.st".
    return campaignName.substr(0, campaignName.size() - 4) + ".st";
}

bool ReadSavedGame(std::span<const uint8_t> bytes, XSavedGameRecord* record) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(XPacket::kMaxPacketBytes))
        return RefuseSave("the file is empty or too large");
    XMemoryStream serial(kDefaultMemoryBlockSize);
    if (!serial.Write(bytes.data(), static_cast<int32_t>(bytes.size())))
        return RefuseSave("the file cannot be buffered");
    serial.Seek(0, 0);
    XPacket packet;
    if (!packet.Receive(serial)) return RefuseSave("the packet does not read");

    // Filled locally and moved out at the very end, so a refusal at any step leaves the caller's
    // record as it was.
    XSavedGameRecord r;
    uint8_t camera[kSavedCameraSize];
    if (!PopSavedFixed(packet, camera, kSavedCameraSize)) return RefuseSave("the camera block is missing");
    for (size_t i = 0; i < 16; ++i) {
        // The floats are stored little-endian; going through the bits gives the same value on any
        // host byte order.
        const uint32_t bits = plat::LoadLe32(camera + 4 * i);
        std::memcpy(&r.camera[i], &bits, sizeof bits);
        if (!std::isfinite(r.camera[i])) return RefuseSave("the camera is not finite");
    }
    if (!PopSavedName(packet, &r.mapName)) return RefuseSave("the map name is missing or too long");
    if (!PopSavedName(packet, &r.scenarioFile)) return RefuseSave("the scenario name is missing or too long");
    if (!PopSavedInt(packet, &r.sideOneFlag)) return RefuseSave("the player's side is missing");
    if (r.sideOneFlag < 0 || r.sideOneFlag > XSavedGameRecord::kMaxFaction)
        return RefuseSave("the player's side is out of range");
    uint8_t flags[4];
    if (!PopSavedFixed(packet, flags, 4)) return RefuseSave("the game flags are missing");
    // Must be known before the items below: HasPlayerNames and IsCampaign both test these flags.
    r.flags = plat::LoadLe32(flags);
    // The country table may not be empty, while either history may be.
    if (!PopSavedBlock(packet, &r.countries) || r.countries.empty())
        return RefuseSave("the country table is missing");
    if (!PopSavedBlock(packet, &r.previousHistory)) return RefuseSave("the previous turns' history is missing");
    if (!PopSavedBlock(packet, &r.currentHistory)) return RefuseSave("the current turn's history is missing");
    // The flags must equal 0x20: with 0x28 no names are expected here, and a name block would be
    // taken for the next optional item.
    if (r.HasPlayerNames()) {
        for (std::wstring& name : r.playerNames) {
            uint8_t field[kPlayerNameSize];
            if (!PopSavedFixed(packet, field, kPlayerNameSize)) return RefuseSave("a player name is missing");
            name = DecodePlayerName(field);
        }
    }
    // The computer player's state is the one block between the histories (or names) and the phase.
    if (NextIs(packet, kPacketRaw)) {
        r.hasComputerPlayer = true;
        if (!PopSavedBlock(packet, &r.computerState)) return RefuseSave("the computer player's state does not read");
    }
    if (!PopSavedInt(packet, &r.phase) || !IsValidPhase(r.phase))
        return RefuseSave("the phase is missing or unknown");
    if (!PopSavedName(packet, &r.campaignName)) return RefuseSave("the campaign name is missing or too long");
    int32_t reserved = 0;
    // The value is dropped, but the item has to be popped to reach what follows it.
    if (!PopSavedInt(packet, &reserved)) return RefuseSave("the reserved item is missing");
    // The only other item that can follow is the computer player's level, an integer, so a raw
    // block here is the campaign state.
    if (NextIs(packet, kPacketRaw)) {
        // Loading writes this block to a file named after the campaign: only a campaign game with
        // a plain campaign file name may carry it.
        if (!r.IsCampaign() || !IsPlainCampaignName(r.campaignName))
            return RefuseSave("a campaign state comes without a plain campaign name");
        if (!PopSavedBlock(packet, &r.campaignState) || r.campaignState.empty())
            return RefuseSave("the campaign state is empty");
    } else if (r.IsCampaign() && IsPlainCampaignName(r.campaignName)) {
        // With flags 0x08 and "north.msl" the state is required. Without a state block, an empty
        // name passes, and so does a plain name in a game that is no campaign.
        return RefuseSave("the campaign game's state is missing");
    } else if (!r.campaignName.empty() && !IsPlainCampaignName(r.campaignName)) {
        return RefuseSave("the campaign name is not a plain campaign file name");
    }
    if (r.hasComputerPlayer) {
        if (!PopSavedInt(packet, &r.computerLevel)) return RefuseSave("the computer player's level is missing");
    }
    // A game without player names, computer player or campaign state has eleven items, one with
    // all of them sixteen; anything beyond its own set refuses the file.
    if (packet.ItemCount() != 0) return RefuseSave("items follow the last one");
    *record = std::move(r);
    return true;
}

std::optional<std::vector<uint8_t>> ReadSavedGameBytes(const std::string& path) {
    plat::ReadRefusal why = plat::ReadRefusal::kNone;
    std::optional<std::vector<uint8_t>> bytes =
        plat::ReadRegularFile(path, static_cast<size_t>(XPacket::kMaxPacketBytes), &why);
    if (!bytes) LogError("Saved game: \"%s\" cannot be read (%s)", path.c_str(), plat::ReadRefusalText(why));
    return bytes;
}

bool ReadSavedGameFile(const std::string& path, XSavedGameRecord* record) {
    std::optional<std::vector<uint8_t>> bytes = ReadSavedGameBytes(path);
    // The parse runs only when the bytes were read, so a failure is logged once, by the step that
    // failed.
    return bytes && ReadSavedGame(*bytes, record);
}
