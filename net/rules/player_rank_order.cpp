/*
 * Ranks players for a sort by classic score, with the number of games as tie-break.
 */
#include "net/rules/player_rank_order.h"

#include <cmath>

int32_t gPlayerSortColumn = 5;
bool gPlayerSortDescending = false;

namespace {

int64_t GamesOf(const XNetPlayerRecord& r) {
    // Widening the first term makes the whole sum 64-bit, so three large counts cannot overflow.
    return int64_t{r.victories} + r.counter2 + r.counter3;
}

}  // namespace

bool PlayerRankLess(const XNetPlayerRecord& a, const XNetPlayerRecord& b) {
    const bool aNumber = !std::isnan(a.classicScore);
    const bool bNumber = !std::isnan(b.classicScore);
    if (aNumber != bNumber) return aNumber;
    if (aNumber && a.classicScore != b.classicScore) return a.classicScore > b.classicScore;
    return GamesOf(a) < GamesOf(b);
}
