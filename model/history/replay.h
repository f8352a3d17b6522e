#pragma once
// Replays: everything needed to watch a game again from the start of its scenario. The record is
// a typed packet of thirteen items (scenario type, title, map, AI level, the two computer flags,
// the local faction, the start-of-game country table, every command frame of the game, the two
// players' names by side, the mode flags and the game type), stored in the scrambled container.
// Replays written before the last two items existed read with mode flags 16 and game type 32.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/base/streams/packet.h"
#include "core/base/streams/stream.h"

class XGameData;

struct XReplayRecord {
    // Texts longer than this cannot be read back: the reader's buffers hold 256 characters.
    static constexpr size_t kMaxTextLength = 255;
    static constexpr int32_t kNameBytes = 64;
    static constexpr int32_t kOldModeFlags = 16;
    static constexpr int32_t kOldGameType = 32;

    int32_t scenarioType = 0;
    std::string title;
    std::string mapName;
    int32_t aiLevel = -1;
    int32_t localComputer = 0;
    int32_t opponentComputer = 0;
    int32_t localFaction = 1;
    std::vector<uint8_t> countries;
    std::vector<uint8_t> commands;
    std::wstring side1Name;
    std::wstring side2Name;
    int32_t modeFlags = kOldModeFlags;
    int32_t gameType = kOldGameType;
};

// The path with ".rep" appended, unless it already contains ".rep" anywhere.
std::string ReplayPathWithExtension(const std::string& path);

// The thirteen items in order. Mode flags with bit 0x100 are stored as 16; a scenario type of 2
// stores "deathmatch" as its title; names are cut to 31 characters and texts to kMaxTextLength,
// so that every replay written can be read back.
bool BuildReplayPacket(XPacket& packet, const std::string& title, int32_t scenarioType,
                       const std::string& mapName, int32_t aiLevel, int32_t localFaction,
                       int32_t localComputer, int32_t opponentComputer, XStream& countries, XStream& commands,
                       const std::wstring& side1Name, const std::wstring& side2Name, int32_t modeFlags,
                       int32_t gameType);

// Builds the packet and stores it in the scrambled container at the path (through a temporary
// file renamed over the old one). True when the file was written.
bool WriteReplay(const std::string& path, const std::string& title, int32_t scenarioType,
                 const std::string& mapName, int32_t aiLevel, int32_t localFaction, int32_t localComputer,
                 int32_t opponentComputer, XStream& countries, XStream& commands,
                 const std::wstring& side1Name, const std::wstring& side2Name, int32_t modeFlags,
                 int32_t gameType);

// The running game's replay: both histories one after the other, the names ordered by side.
bool SaveReplay(XGameData& game, const std::string& path);

// The record from a packet's serial form (the container already removed). Refused with one log
// line when an item is missing or of the wrong kind, a text is too long, or the map name is not a
// plain file name (a replay must not reach files outside the maps folder). Missing names are the
// texts "default_pl1name" and "default_pl2name".
bool ParseReplay(std::span<const uint8_t> bytes, XReplayRecord& out);
// The file (scrambled or plain) through ParseReplay.
bool ReadReplay(const std::string& path, XReplayRecord& out);

// A game for playback built from the record: the map, the start countries and every command
// pending; the record's mode flags are added to the replay mode, its game type taken over. Null
// with one log line when the countries cannot be read or the map cannot be loaded.
std::unique_ptr<XGameData> BuildReplayGame(const XReplayRecord& record);
