#pragma once
// The records of the protocol as packet items: each travels as one raw block of exactly its size,
// and lists travel as a packet nested in a block. A pop takes the front item and refuses any other
// size, so a reply can never fill a record partly.
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/streams/packet.h"
#include "net/records/avatar_info.h"
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/message_record.h"
#include "net/records/net_account_record.h"
#include "net/records/player_record.h"

// A raw item of exactly `size` bytes into out (resized); false, status set, otherwise.
bool PopExactRaw(XPacket& packet, size_t size, std::vector<uint8_t>& out);

bool PopGameRecord(XPacket& packet, XNetGameRecord& out);
bool PopChallengeRecord(XPacket& packet, XChallengeRecord& out);
bool PopPlayerRecord(XPacket& packet, XNetPlayerRecord& out);
bool PopAccountRecord(XPacket& packet, XNetAccountRecord& out);
bool PopAvatarInfo(XPacket& packet, AVATAR_INFO& out);
bool PopMessageRecord(XPacket& packet, XNetMessageRecord& out);

void PushGameRecord(XPacket& packet, const XNetGameRecord& record);
void PushChallengeRecord(XPacket& packet, const XChallengeRecord& record);
void PushPlayerRecord(XPacket& packet, const XNetPlayerRecord& record);
void PushAccountRecord(XPacket& packet, const XNetAccountRecord& record);
void PushAvatarInfo(XPacket& packet, const AVATAR_INFO& record);
void PushMessageRecord(XPacket& packet, const XNetMessageRecord& record);

// The next block (plain or compressed) read as a packet in its stream form; false when the block
// is missing or does not hold one whole good packet.
bool PopNestedPacket(XPacket& outer, XPacket& nested);
// The same, telling the two failures apart for the handlers that log them differently: the block
// itself missing or not unpacking, or its bytes not being one whole good packet.
enum class XNestedPop { kRead, kNoBlock, kNotAPacket };
XNestedPop PopNestedPacketStep(XPacket& outer, XPacket& nested);
// The nested packet's stream form as one block, compressed or plain.
void PushNestedPacket(XPacket& outer, XPacket& nested, bool compress);
// A block of bytes, plain.
void PushBlock(XPacket& packet, std::span<const uint8_t> bytes);
