/*
 * Answers questions about the whole map by walking its hexes, its country list or the result of a
 * grid search. The two marking methods share one walk and differ only in the countries they pass
 * over. The reach methods hand sources, move points and barred hexes to the grid's search and turn
 * its costs into entry costs per hex or a list of capitals. Nothing is cached here, so each call
 * sees the game as it stands.
 */
#include "ai/analysis/map_helpers.h"

#include <algorithm>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/path_step.h"

bool ai2MapHelpers::IsGuerillaSource(const XCountry& country) const {
    return !game_.IsLocalAlly(&country) && !country.HasInvader() && country.guerillaMoney > 0;
}

template <class Skip>
void ai2MapHelpers::MarkQualifying(XByteGrid& mask, Skip skip) const {
    const XHexGrid& grid = game_.GetGrid();
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        for (int32_t x = 0; x < mask.GetWidth(); ++x) {
            // The loop runs over the mask's own size, so this check also drops cells that are no
            // hex of the map before the grid is asked for a country.
            if (!grid.IsValidHex(x, y)) continue;
            const XCountry* country = game_.GetCountry(grid.GetCountryId(x, y));
            if (country && !skip(*country) && IsGuerillaSource(*country)) mask.At(x, y) = 1;
        }
    }
}

void ai2MapHelpers::MarkCountryHexes(XByteGrid& mask, const XCountry* except) const {
    MarkQualifying(mask, [except](const XCountry& c) { return &c == except; });
}

void ai2MapHelpers::MarkCountryHexesExcept(XByteGrid& mask, const std::array<uint8_t, 256>& skip) const {
    // The & 0xFF keeps the index inside the 256 entries whatever the id holds.
    MarkQualifying(mask, [&skip](const XCountry& c) { return skip[static_cast<size_t>(c.id & 0xFF)] != 0; });
}

double ai2MapHelpers::RateCountry(const XCountry& country) const {
    const int32_t opponent = game_.GetOpponentSide();
    // For a country whose standing is already settled in one of these ways there is nothing to
    // estimate.
    if (game_.IsLocalDisclosedEnemy(&country) || country.IsInvadedBy(opponent) || game_.IsLocalAlly(&country)) {
        return 0.0;
    }
    XCountryPtrList all;
    game_.GetCountries().CollectAll(all);
    int32_t allies = 0;
    int32_t open = 0;
    for (const XCountry* c : all) {
        if (c->sizeClass != country.sizeClass) continue;
        if (c->IsSecretAllyOf(opponent)) ++allies;
        if (!c->IsInvadedBy(opponent) && !game_.IsLocalAlly(c) && !game_.IsLocalDisclosedEnemy(c)) ++open;
    }
    // With one secret ally and four open countries in the size class the result is 0.25. The test
    // for 0 avoids a division by zero, and the cast keeps the fraction.
    return open == 0 ? 0.0 : static_cast<double>(allies) / open;
}

void ai2MapHelpers::ComputeReachTurns(XIntGrid& out, int32_t kind, XPosSpan sources, int32_t turnOffset,
                                      const XByteGrid& mask) const {
    XHexGrid& grid = game_.GetGrid();
    const int32_t width = grid.GetWidth();
    const int32_t height = grid.GetHeight();
    out.Resize(width, height, kAiUnreached);
    const int32_t points = ai2KindMovePoints(kind);
    const int64_t base = static_cast<int64_t>(turnOffset) * points;
    XPathStepList reach;
    // A mask that is not of the map's size bars nothing, both in the search and in the loop below.
    const XByteGrid* block = mask.HasSize(width, height) ? &mask : nullptr;
    grid.ComputeReachableCosts(reach, ai2KindMovementClass(kind), sources, points, points * 10, false, block, true,
                               false);
    for (const XPathStep& step : reach) {
        const int64_t f = step.cost + base;
        int64_t g = f;
        // A kind that cannot move has no turn boundary to wait for.
        if (points > 0) {
            // If the next step of 10 would run past the turn's points, the unit waits for the new
            // turn. With 60 points, f = 50 stays 50 and the hex costs 60; f = 55 gives q = 0 but
            // (55 + 9) / 60 = 1, so g becomes 60 and the hex costs 70.
            const int64_t q = (f - 1) / points;
            if (q < (f + 9) / points) g = static_cast<int64_t>(points) * (q + 1);
        }
        // The sum is kept in 64 bits and capped here, so the cast to int32_t below cannot overflow
        // and no cost exceeds the unreached mark.
        const int64_t cost = std::min<int64_t>(g + 10, kAiUnreached);
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS n = HexNeighbour(step.pos, d);
            if (n.x <= 0 || n.y <= 0 || n.x >= width || n.y >= height) continue;
            if (block && block->At(n) != 0) continue;
            int32_t& cell = out.At(n);
            // Several reached hexes can border the same one; the cheapest approach wins.
            cell = std::min(cell, static_cast<int32_t>(cost));
        }
    }
}

void ai2MapHelpers::PrepareDummyPlan(std::vector<int32_t>& out, const std::vector<ai2RealUnit*>& units) const {
    XHexGrid& grid = game_.GetGrid();
    XByteGrid blocked;
    game_.MarkBlockedHexes(blocked, game_.GetOpponentSide());
    XCountryPtrList all;
    game_.GetCountries().CollectAll(all);
    std::vector<uint8_t> reached(all.size(), 0);
    XIntGrid costs;
    for (const ai2RealUnit* u : units) {
        if (u->GetKind() == 12 || u->GetHP() <= 0) continue;
        XPosList starts{u->GetPosition()};
        const XUnit* base = u->IsAboard() ? game_.GetUnit(u->GetBaseId()) : nullptr;
        // A unit aboard starts from every hex its base can reach with full move points. If the
        // base id finds no unit, the unit's own hex remains the start.
        if (base) {
            starts.clear();
            grid.FindReachableHexes(starts, base->GetMoveClass(), u->GetPosition(), base->type.MP, base->type.MP,
                                    false, &blocked, true, false);
        }
        const int32_t mp = u->GetTypeMP();
        grid.ComputeCostMap(costs, u->GetMovementClass(), starts, mp, mp, false, &blocked);
        for (size_t i = 0; i < all.size(); ++i) {
            const XPOS capital = all[i]->capital;
            if (costs.Contains(capital.x, capital.y) && costs.At(capital) != kAiUnreached) reached[i] = 1;
        }
    }
    // Going through the flags afterwards keeps the list's order and names a country once, however
    // many units reach its capital.
    for (size_t i = 0; i < all.size(); ++i) {
        if (reached[i]) out.push_back(all[i]->id);
    }
}

void ai2MapHelpers::CollectOwnRealUnits(std::vector<std::unique_ptr<ai2RealUnit>>& out) const {
    ai2CollectRealUnits(game_, true, out);
}

void ai2MapHelpers::CollectOpponentRealUnits(std::vector<std::unique_ptr<ai2RealUnit>>& out) const {
    ai2CollectRealUnits(game_, false, out);
}
