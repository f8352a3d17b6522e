/*
 * Estimates the points a player would gain from a game, by a table of ranks or by a Glicko-style
 * update. The stored setting picks the system, both players' records come from the data store, and
 * the arithmetic sits in functions that take plain numbers. kNoEstimate reports missing data and
 * must be kept apart from 0, which is a real result. The Glicko path also reads, and may raise,
 * the shared gMaxPlayerRating.
 */
#include "net/rules/rating_estimates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/settings.h"
#include "model/player.h"
#include "net/records/player_record.h"
#include "net/store/net_data_store.h"
#include "net/store/server_time.h"

namespace {

constexpr int32_t kSizeFactors[5] = {5, 6, 7, 8, 10};
constexpr int32_t kSizeBonus[5] = {0, 40, 80, 150, 250};

// The row of a rank is at index rank - 1, so RankKnown has to be checked before the table is read.
struct XRankRow {
    int32_t opponentBonus;
    int32_t playerBonus;
    int32_t aiPoints;
    int32_t threshold;
};
// Ranks 1 to 11.
constexpr XRankRow kRankTable[11] = {
    {0, 0, 40, 0},           {10, 10, 35, 280},      {20, 20, 30, 680},   {30, 30, 25, 1650},
    {70, 40, 20, 4000},      {110, 50, 16, 9000},    {150, 75, 12, 17000}, {300, 100, 8, 30000},
    {450, 125, 4, 55000},    {600, 150, 1, 100000},  {1000, 200, 1, 200000},
};

struct XScenarioFactor {
    const char* name;
    int32_t sizeClass;  // kept with the row, not used by the estimate
    float factor;
};
constexpr XScenarioFactor kScenarioFactors[] = {
    {"islands4", 2, 2.0f},     {"antarcticus", 2, 2.0f},  {"islands7", 2, 3.5f},      {"anubis", 2, 3.5f},
    {"aurora", 3, 3.5f},       {"ridavezu", 2, 3.0f},     {"islands5", 0, 1.3f},      {"bizarria", 0, 1.3f},
    {"islands8", 1, 1.7f},     {"brimstone", 1, 1.7f},    {"butterfly", 1, 1.2f},     {"islands18", 2, 2.6f},
    {"crateus", 2, 2.6f},      {"eden", 2, 2.9f},         {"islands10", 1, 1.8f},     {"emerald", 1, 1.8f},
    {"inferno", 3, 3.6f},      {"iron", 1, 1.7f},         {"lions eye", 1, 1.7f},     {"newmap4", 1, 1.7f},
    {"micronesia", 0, 1.0f},   {"midgard", 2, 2.4f},      {"islands2", 3, 4.5f},      {"new paradise", 3, 4.5f},
    {"islands3", 2, 3.1f},     {"noble rust", 2, 3.1f},   {"san fernando", 1, 1.7f},  {"newmap3", 1, 1.7f},
    {"switzerland", 4, 5.9f},  {"swamp", 3, 3.7f},        {"island", 1, 2.6f},        {"trinity", 3, 5.1f},
    {"twin islands", 2, 4.7f}, {"twin_islands", 2, 4.7f}, {"v6", 1, 1.6f},            {"newmap1", 1, 1.6f},
    {"v6 demo", 1, 1.6f},      {"islands6", 3, 3.7f},     {"wasserland", 3, 3.7f},
};

// ln 10 / 400, and the growth of a rating deviation per second without rated games.
constexpr double kGlickoQ = 0.005756462732485115;
// Added to the squared deviation for each second, so uncertainty grows with idle time: from 90 it
// reaches the cap of 350 after about 183 days.
constexpr double kDeviationAgeing = 0.007250234491849823;
constexpr double kMaxDeviation = 350.0;
constexpr double kMinDeviation = 90.0;
constexpr double kMinRatingScale = 800.0;

bool RankKnown(int32_t rank) {
    return rank >= 1 && rank <= 11;
}

// An index outside 0..4 is treated as the middle size here, while SizeBonus gives it no bonus.
int32_t SizeIndexClamped(int32_t index) {
    return index < 0 || index > 4 ? 2 : index;
}

int32_t SizeBonus(int32_t index) {
    return index < 0 || index > 4 ? 0 : kSizeBonus[index];
}

}  // namespace

// Reading the setting can also write it: an unknown value is replaced in the store, so later reads
// find a valid one.
int32_t RatingSystemSetting() {
    const int32_t value = GetSettingInt("network", "RatingSystem", kRatingClassic);
    if (value == kRatingClassic || value == kRatingGlicko) return value;
    SetSettingInt("network", "RatingSystem", kRatingClassic);
    return kRatingClassic;
}

int32_t RatingGainEstimate(const std::string& ownAlias, const std::string& opponentAlias, int32_t sizeIndex,
                           int32_t sizeFactor, float scenarioFactor) {
    // The score 1.0 asks for the gain of a win. This path ignores the size arguments, and the
    // classic path ignores scenarioFactor.
    if (RatingSystemSetting() == kRatingGlicko) return GlickoGainEstimate(ownAlias, opponentAlias, 1.0, scenarioFactor);
    return ClassicRatingEstimate(ownAlias, opponentAlias, sizeIndex, sizeFactor);
}

int32_t ClassicRatingEstimate(const std::string& ownAlias, const std::string& opponentAlias, int32_t sizeIndex,
                              int32_t sizeFactor) {
    XNetDataStore* store = GetNetDataStore();
    XNetPlayerRecord own, opponent;
    if (!store || !store->GetPlayer(ownAlias, own) || !store->GetPlayer(opponentAlias, opponent)) return kNoEstimate;
    return ClassicRatingPoints(1, own.rank, opponent.rank, sizeIndex, IsAIOpponentName(opponentAlias), sizeFactor);
}

// Scales a base weight by map size and by a percentage built from the bonuses. For a win by rank 3
// over rank 5 with size index 2 and size factor 7, the scale is 100 and the bonus 80 + 70 + 20 +
// 100 = 270, which gives 40 * 2.7 = 108 points.
int32_t ClassicRatingPoints(int32_t kind, int32_t ownRank, int32_t opponentRank, int32_t sizeIndex, bool againstAI,
                            int32_t sizeFactor) {
    if (kind != 1 && kind != 3) return 0;
    if (!RankKnown(ownRank)) return kNoEstimate;
    // Must precede the check of the opponent's rank, because computer opponents carry rank 12,
    // outside the table. Own rank 3 at size index 2 gives 180 * 30 / 100 = 54; the integer
    // division drops any fraction.
    if (againstAI) return (SizeBonus(sizeIndex) + 100) * kRankTable[ownRank - 1].aiPoints / 100;
    if (!RankKnown(opponentRank)) return kNoEstimate;
    const double weight = kind == 1 ? 40.0 : 15.0;
    const double bonus = SizeBonus(sizeIndex) + kRankTable[opponentRank - 1].opponentBonus +
                         kRankTable[ownRank - 1].playerBonus + 100;
    return static_cast<int32_t>(std::trunc(SizeScale(sizeIndex, sizeFactor) * weight / 100.0 * bonus / 100.0));
}

// Runs the update on copies of both records and returns the rounded rise in the own rating;
// nothing is stored. A loss of points, or a result that is not a number, shows as 0.
int32_t GlickoGainEstimate(const std::string& ownAlias, const std::string& opponentAlias, double score,
                           float scenarioFactor) {
    if (ownAlias.empty() || opponentAlias.empty()) return kNoEstimate;
    if (IsAIOpponentName(ownAlias) || IsAIOpponentName(opponentAlias)) return 0;
    XNetDataStore* store = GetNetDataStore();
    XNetPlayerRecord own, opponent;
    if (!store || !store->GetPlayer(ownAlias, own) || !store->GetPlayer(opponentAlias, opponent)) return kNoEstimate;
    // The time since the own player's last rated game ages both deviations in the update.
    const int64_t elapsed = SecondsSince(own.lastRatedGame);
    GlickoState state;
    GlickoUpdate(own.rating, own.deviation, opponent.rating, opponent.deviation, score,
                 static_cast<uint32_t>(elapsed), scenarioFactor, state);
    // Adding 0.5 before truncating rounds a positive rating to the nearest whole number: 1512.5
    // becomes 1513.
    const double rounded = std::trunc(static_cast<double>(static_cast<float>(state.rating)) + 0.5);
    // A rating far outside an int32 (a hostile record) shows as no gain rather than overflowing.
    if (!(rounded - own.rating > 0) || rounded - own.rating > INT32_MAX) return 0;
    return static_cast<int32_t>(rounded - own.rating);
}

// Ages both deviations, derives the expected score e from the rating gap, then moves the rating by
// the difference between score and e. The step is larger when the own deviation is large, and g
// shrinks it when the opponent's rating is uncertain.
void GlickoUpdate(double rating, double deviation, double opponentRating, double opponentDeviation, double score,
                  uint32_t elapsedSeconds, float scenarioFactor, GlickoState& out) {
    const double t = static_cast<double>(elapsedSeconds);
    const double rd = std::min(kMaxDeviation, std::sqrt(deviation * deviation + kDeviationAgeing * t));
    const double rdj = std::min(kMaxDeviation, std::sqrt(opponentDeviation * opponentDeviation + kDeviationAgeing * t));
    const double pi2 = std::numbers::pi * std::numbers::pi;
    const double g = 1.0 / std::sqrt(1.0 + 3.0 * kGlickoQ * kGlickoQ * rdj * rdj / pi2);
    // The raised value stays in the shared variable. The floor also keeps the divisor m / 2 at 400
    // or more; a higher maximum flattens the curve, so the same rating gap counts for less.
    if (gMaxPlayerRating < kMinRatingScale) gMaxPlayerRating = kMinRatingScale;
    const double m = gMaxPlayerRating;
    double e = 1.0 / (1.0 + std::pow(10.0, g * (opponentRating - rating) / (m / 2.0)));
    // The clamp leaves even a sure winner 0.05 to gain, and keeps e * (1 - e) above zero. Equal
    // ratings give 0.5.
    e = std::clamp(e, 0.05, 0.95);
    const double d = 2.0 * kGlickoQ * kGlickoQ * g * g * e * (1.0 - e);
    const double s = 1.0 / (rd * rd) + d;
    // Only the reported deviation has the floor of 90; the rating step below uses s as computed.
    out.deviation = std::max(kMinDeviation, std::sqrt(1.0 / s));
    // A scenario factor of 3.0 leaves the step unscaled, and 1.0 cuts it to a third.
    out.rating = rating + (scenarioFactor / 3.0) * kGlickoQ * g * (score - e) / s;
}

float ScenarioRatingFactor(const std::string& scenario) {
    std::string lower = scenario;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const XScenarioFactor& row : kScenarioFactors) {
        // The whole name must match, so "Eden" gives 2.9 but "Eden 2" falls through to 1.0.
        if (lower == row.name) return row.factor;
    }
    return 1.0f;
}

int32_t SizeFactor(int32_t index) {
    return kSizeFactors[SizeIndexClamped(index)];
}

// Returns a percentage of the size's full factor, from 0 to 100. Index 4 with value 5 gives 50,
// value 12 is capped at 100, and a negative value counts as 0.
float SizeScale(int32_t index, int32_t value) {
    const double scaled = static_cast<double>(std::max(value, 0)) * 100.0 / SizeFactor(index);
    return std::min(100.0f, static_cast<float>(scaled));
}

int32_t RankThreshold(int32_t rank) {
    return RankKnown(rank) ? kRankTable[rank - 1].threshold : 0;
}

bool IsNovice(int32_t games) {
    // A player with 9 games is still a novice; the tenth ends it.
    return games < 10;
}
