#pragma once
// The files of one network game's folder ("/save/<alias>/net/<id in nine digits>"): its record,
// the history of accepted turns, the opponent's turn not yet played ("packet.in"), the own turn
// waiting for the server ("packet.out": its CRC-32, then the turn data), the computer opponent's
// turn waiting for the server ("mentor.out"), the chess clocks, the country list and the camera.
// These are the plain file operations; the store adds its rules about which game may use them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/streams/packet.h"
#include "core/base/streams/stream.h"
#include "model/games/chess_clock.h"
#include "net/files/file_io.h"
#include "net/records/game_record.h"

class XCountryList;

inline constexpr size_t kGameClockFileSize = 56;

// Creates the game's folder (and the profile folder above it); an existing folder is no failure.
bool MakeGameFolder(int32_t id);
// Deletes the game's own files in a fixed order and then the folder when nothing else is left in it.
bool DeleteGameFolder(int32_t id);
// The camera file of a game of an alias, for the game screen; empty for an alias or id that may
// not name a path.
std::string GameCameraPath(const std::string& alias, int32_t id);

// "info.bin": false unless it holds exactly one record.
bool ReadGameRecordBytes(int32_t id, XNetGameRecord& out);
bool WriteGameRecordBytes(int32_t id, const XNetGameRecord& record);

// "packet.out": false, nothing changed, when it exists already.
bool WriteGamePacketOut(int32_t id, XStream& turn);
bool HasGamePacketOutFile(int32_t id);
// The whole file (checksum first) into the stream; false when missing or empty.
bool ReadGamePacketOutFile(int32_t id, XStream& out);
bool DeleteGamePacketOut(int32_t id);
XDeleteResult DeleteGamePacketOutResult(int32_t id);

// "mentor.out": the same without a checksum.
bool WriteGameAITurn(int32_t id, XStream& turn);
bool HasGameAITurnFile(int32_t id);
bool ReadGameAITurnFile(int32_t id, XStream& out);
XDeleteResult DeleteGameAITurnResult(int32_t id);

// "packet.in": one packet in its stream form, the turn data its first block.
bool HasGamePacketIn(int32_t id);
// Creates the file; false when it exists.
bool WriteGamePacketInFile(int32_t id, XPacket& packet);
// False when missing; with a packet, the file's packet appended to it (true when it read whole).
bool ReadGamePacketIn(int32_t id, XPacket* packet);
// The packet of a file's bytes.
bool ParseGamePacketIn(std::span<const uint8_t> bytes, XPacket& packet);
// The turn data of a received packet: its first block, refused (one log line naming the game)
// when it is beyond the bounds of a received turn.
bool PopTurnBlock(XPacket& packet, XStream& out, int32_t gameId);
bool DeleteGamePacketIn(int32_t id);

// "history.bin".
bool AppendGameHistory(int32_t id, XStream& turn);
bool AppendGameHistoryBytes(int32_t id, std::span<const uint8_t> bytes);
bool WriteGameHistory(int32_t id, std::span<const uint8_t> bytes);
// False when missing or empty.
bool ReadGameHistory(int32_t id, XStream& out);

// "clock.bin": value 1, time 1, value 2, time 2.
bool ParseGameClock(std::span<const uint8_t> bytes, XChessClock& out);
std::array<uint8_t, kGameClockFileSize> SerializeGameClock(const XChessClock& clock);
bool ReadGameClock(int32_t id, XChessClock& out);
bool WriteGameClock(int32_t id, const XChessClock& clock);
// The chess-clock block of a server reply, four items in the wire's order: time 1 (raw 24
// bytes), value 1, time 2, value 2.
bool PopChessClockBlock(XPacket& packet, XChessClock& out);
void PushChessClockBlock(XPacket& packet, const XChessClock& clock);

// "cl.bin": the country list block in the scrambled container.
bool SaveGameCountryList(int32_t id, std::span<const uint8_t> bytes);
bool LoadGameCountryList(int32_t id, XCountryList& list);

// "script.bin".
bool WriteGameScript(int32_t id, std::span<const uint8_t> bytes);
bool HasGameScript(int32_t id);
