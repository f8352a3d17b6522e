#pragma once
// The clan-war store's files: plain sequences of fixed-size records, no header, count or
// checksum. A partial record at the end of a file is not read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Every complete record of the bytes, in file order.
template <class R>
std::vector<R> ParseClanWarRecords(std::span<const uint8_t> bytes) {
    std::vector<R> records(bytes.size() / R::kSize);
    for (size_t i = 0; i < records.size(); ++i)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * R::kSize), R::kSize, records[i].bytes.begin());
    return records;
}

template <class R>
std::vector<uint8_t> SerializeClanWarRecords(std::span<const R> records) {
    std::vector<uint8_t> bytes;
    bytes.reserve(records.size() * R::kSize);
    for (const R& r : records) bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
    return bytes;
}
