// "pll.bin": the cached player list. Parses any bytes as player records, checks that they write
// back to the same bytes and that the ranking order sorts them without a fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "net/files/profile_files.h"
#include "net/rules/player_rank_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<XNetPlayerRecord> players = ParsePlayerList(std::span<const uint8_t>(data, size));
    if (players.size() != size / XNetPlayerRecord::kSize) std::abort();
    const auto written = SerializePlayerList(players);
    if (written.size() > size || (!written.empty() && std::memcmp(written.data(), data, written.size()) != 0)) std::abort();
    for (const XNetPlayerRecord& p : players) {
        if (p.Alias().size() >= sizeof p.alias + 1) std::abort();
    }
    std::sort(players.begin(), players.end(), PlayerRankLess);
    if (!std::is_sorted(players.begin(), players.end(), PlayerRankLess)) std::abort();
    return 0;
}
