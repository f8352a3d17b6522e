#pragma once
// The lobby's estimate of the rating points the own player would win in a game, from the two
// players' records in the online data store. Two systems, chosen by [network] "RatingSystem": 0
// the classic system of ranks and a points table, 1 a Glicko-style system.
#include <cstdint>
#include <string>

inline constexpr int32_t kRatingClassic = 0;
inline constexpr int32_t kRatingGlicko = 1;
// An estimate that cannot be made (an unknown player, a rank outside 1..11).
inline constexpr int32_t kNoEstimate = -1;

struct GlickoState {
    double deviation = 350.0;
    double rating = 1500.0;
    int32_t unused1 = 1;
    int32_t unused2 = 0;
    int32_t unused3 = 1;
};

// 0 or 1; any other stored value is written back as 0.
int32_t RatingSystemSetting();
int32_t RatingGainEstimate(const std::string& ownAlias, const std::string& opponentAlias, int32_t sizeIndex,
                           int32_t sizeFactor, float scenarioFactor);
int32_t ClassicRatingEstimate(const std::string& ownAlias, const std::string& opponentAlias, int32_t sizeIndex,
                              int32_t sizeFactor);
// Kind 1 a win, kind 3 the other result the server counts; any other kind gives 0. A rank outside
// 1..11 gives no estimate.
int32_t ClassicRatingPoints(int32_t kind, int32_t ownRank, int32_t opponentRank, int32_t sizeIndex, bool againstAI,
                            int32_t sizeFactor);
int32_t GlickoGainEstimate(const std::string& ownAlias, const std::string& opponentAlias, double score,
                           float scenarioFactor);
void GlickoUpdate(double rating, double deviation, double opponentRating, double opponentDeviation, double score,
                  uint32_t elapsedSeconds, float scenarioFactor, GlickoState& out);
// The factor of the scenario's row (its name compared in lower case); 1.0 for another scenario.
float ScenarioRatingFactor(const std::string& scenario);
// Map size minus one; an index outside 0..4 counts as 2.
int32_t SizeFactor(int32_t index);
float SizeScale(int32_t index, int32_t value);
// Points needed for the rank; 0 outside 1..11.
int32_t RankThreshold(int32_t rank);
bool IsNovice(int32_t games);
