#pragma once
// The country list an opponent-joined notice carries: the game's country list in its serial form,
// as one compressed buffer of a packet.
#include <cstdint>
#include <span>
#include <vector>

// From the game's folder; false when the game has no readable country list.
bool ReadGameCountryPacket(int32_t gameId, std::vector<uint8_t>& out);
// The country list's serial form out of a peer's packet: false for a packet without a non-empty
// buffer, or one whose buffer is no readable country list (a peer must not plant a broken one).
bool ParseCountryPacket(std::span<const uint8_t> packet, std::vector<uint8_t>& serial);
// Into the game's folder; false (nothing written) when ParseCountryPacket refuses the packet.
bool StoreGameCountryPacket(int32_t gameId, std::span<const uint8_t> packet);
