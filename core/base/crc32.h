#pragma once
// CRC-32 of ISO-HDLC / IEEE 802.3 (reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF,
// final complement): recognises damaged avatar pictures and game data files.
#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t length);
