// "chl2.bin" of the profile's online folder: written by this program, but anyone may have put
// bytes there. Parses them as the challenge cache, evaluates every record's predicates and checks
// that the records written back are the bytes that were read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "net/files/profile_files.h"
#include "net/rules/lobby_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::vector<XChallengeRecord> records;
    const bool read = ParseChallengeCache(bytes, records);
    if (!read && !records.empty()) std::abort();
    if (!read) return 0;
    if (records.size() != (size - 4) / XChallengeRecord::kSize) std::abort();
    for (const XChallengeRecord& r : records) {
        std::string opponent;
        r.GetOpponentAlias(opponent);
        if (opponent.size() >= 32) std::abort();
        r.IsRated();
        r.IsMentorOffer();
        r.IsStudentRequest();
        IsOpenPublicForOwn(r);
        HasPendingChange(r);
    }
    const auto written = SerializeChallengeCache(records);
    if (std::memcmp(written.data(), data, written.size()) != 0) std::abort();
    return 0;
}
