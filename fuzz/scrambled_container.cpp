// Stored files may be scrambled containers or plain files; decoding must accept any bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/base/streams/scrambled_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const std::vector<uint8_t> plain = DecodeScrambled(bytes);
    if (IsScrambled(bytes)) {
        if (plain.size() != size - kScrambledHeaderSize) std::abort();
        // Scrambling the result again with the file's own key restores its body.
        XScrambleHeader header;
        header.key = data[12];
        const std::vector<uint8_t> again = EncodeScrambled(plain, header);
        for (size_t i = kScrambledHeaderSize; i < size; ++i) {
            if (again[i] != data[i]) std::abort();
        }
    } else if (plain.size() != size || !std::equal(plain.begin(), plain.end(), data)) {
        std::abort();
    }
    // Any bytes survive a trip through a fresh container.
    XScrambleHeader header;
    header.key = size > 0 ? data[0] : 0;
    if (DecodeScrambled(EncodeScrambled(bytes, header)) != std::vector<uint8_t>(bytes.begin(), bytes.end())) {
        std::abort();
    }
    return 0;
}
