#pragma once
// The description of one avatar picture: 44 bytes, exchanged with the server when pictures are
// synchronised.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct AVATAR_INFO {
    static constexpr size_t kSize = 44;

    int32_t size = 0;     // bytes of the picture file; 0 when there is none
    int32_t byteSum = 0;  // every byte of the file added as 0..255
    uint32_t crc = 0;     // CRC-32 of the file
    char alias[32] = {};
};
static_assert(offsetof(AVATAR_INFO, byteSum) == 4);
static_assert(offsetof(AVATAR_INFO, crc) == 8);
static_assert(offsetof(AVATAR_INFO, alias) == 12);
static_assert(sizeof(AVATAR_INFO) == AVATAR_INFO::kSize);

std::array<uint8_t, AVATAR_INFO::kSize> SerializeAvatarInfo(const AVATAR_INFO& record);
bool ParseAvatarInfo(std::span<const uint8_t> bytes, AVATAR_INFO& out);
