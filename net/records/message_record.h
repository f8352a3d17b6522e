#pragma once
// One message between players: 556 bytes, the unit of "msgl.bin" and of the message request.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct XNetMessageRecord {
    static constexpr size_t kSize = 556;

    int32_t id = 0;  // 0 in a message the client sends
    int32_t server1 = 0;
    int32_t server2 = 0;
    char alias[32] = {};  // the sender of a received message, the addressee of a sent one
    char text[512] = {};

    std::string Alias() const;
    std::string Text() const;
};
static_assert(offsetof(XNetMessageRecord, alias) == 12);
static_assert(offsetof(XNetMessageRecord, text) == 44);
static_assert(sizeof(XNetMessageRecord) == XNetMessageRecord::kSize);

std::array<uint8_t, XNetMessageRecord::kSize> SerializeMessageRecord(const XNetMessageRecord& record);
bool ParseMessageRecord(std::span<const uint8_t> bytes, XNetMessageRecord& out);
