#pragma once
// A saved game (".svg") as one record: every item of the file, read and checked before anything
// of the running game is touched, so that a broken or hostile file is refused whole and the game
// on screen stays. The file is a typed packet of sixteen items in a fixed order: the camera, the
// map and scenario names, the local player's side, the game flags, the initial country table, the
// previous and current turn's histories, the hot-seat names, the computer player's state, the
// phase, the campaign script and its state file, and the computer player's level.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class XPacket;

struct XSavedGameRecord {
    // A first camera float within 0.0001 of this marks a game that has no camera yet.
    static constexpr float kNoCameraMarker = 0.1010101f;
    static constexpr uint32_t kHotSeatFlags = 0x20;
    static constexpr uint32_t kCampaignFlag = 0x08;
    // Longest map, scenario and campaign names the file may carry.
    static constexpr size_t kMaxNameLength = 255;
    // Characters of a hot-seat player name (a 64-byte UTF-16 field with its terminator).
    static constexpr size_t kMaxPlayerName = 32;
    // The local player's faction: 1 plays side 1, 0 side 2, 2 is what a scenario that chooses
    // the sides itself gives; nothing else is ever written.
    static constexpr int32_t kMaxFaction = 2;

    std::array<float, 16> camera{};
    std::string mapName;
    std::string scenarioFile;
    int32_t sideOneFlag = 0;
    uint32_t flags = 0;
    std::vector<uint8_t> countries;
    std::vector<uint8_t> previousHistory;
    std::vector<uint8_t> currentHistory;
    // Side 1's and side 2's names; stored only for games whose flags are exactly the hot seat's.
    std::array<std::wstring, 2> playerNames;
    // The computer player's state and level: both or neither.
    bool hasComputerPlayer = false;
    std::vector<uint8_t> computerState;
    int32_t computerLevel = 0;
    int32_t phase = 0;
    std::string campaignName;
    // The campaign's state file: never empty for a campaign game with a plain campaign name, and
    // present for no other game.
    std::vector<uint8_t> campaignState;

    bool HasCamera() const;
    bool HasPlayerNames() const { return flags == kHotSeatFlags; }
    bool IsCampaign() const { return (flags & kCampaignFlag) != 0; }
    // The state file's name: the campaign name with its ".msl" (or ".MSL") made ".st"; empty when
    // the campaign name is not a plain file name of that kind.
    std::string CampaignStateName() const;
};

// Whether a campaign script name is a plain file name ending ".msl" or ".MSL": no folder
// separators, no "..", no control characters, not too long. Only such names may name a file
// that loading writes.
bool IsPlainCampaignName(const std::string& name);

// Appends the record's items in file order. False, with the packet holding part of them, when a
// name is too long or the campaign state does not fit the campaign name (see campaignState).
bool WriteSavedGame(const XSavedGameRecord& record, XPacket& packet);
// The whole file's bytes.
bool WriteSavedGameBytes(const XSavedGameRecord& record, std::vector<uint8_t>* bytes);
// Writes the file through a temporary file in the same folder, renamed over the old one, so that
// a failed write leaves the old save whole. One log line on failure.
bool WriteSavedGameFile(const XSavedGameRecord& record, const std::string& path);

// Fills the record from a file's bytes. False, with one log line naming the first fault, for a
// packet that does not read, an item missing or of the wrong type or size, names too long, a
// hot-seat name without its terminator inside 64 bytes... The record is complete only on true.
bool ReadSavedGame(std::span<const uint8_t> bytes, XSavedGameRecord* record);
// The file's bytes: only a regular file of at most one packet's size (XPacket::kMaxPacketBytes)
// is read, so that a FIFO, a device or a huge sparse file under a save's name is refused at once.
// Nothing, with one log line, otherwise.
std::optional<std::vector<uint8_t>> ReadSavedGameBytes(const std::string& path);
// Reads the file; false (one log line) when it cannot be read or does not parse.
bool ReadSavedGameFile(const std::string& path, XSavedGameRecord* record);
