/*
 * Copies bytes into a block the container owns; a negative size counts as zero and leaves the
 * cursor where it was.
 */
#include "core/files/resource_file.h"

#include <cstring>
#include <memory>

void enResourceFileContainer::fill(const uint8_t*& cursor, int32_t size) {
    if (size < 0) size = 0;
    auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(size) + 1);
    if (size > 0) std::memcpy(block.get(), cursor, static_cast<size_t>(size));
    block[size] = 0;
    data = std::move(block);
    byteCount = size;
    cursor += size;
}
