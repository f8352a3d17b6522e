/*
 * Runs the plan against one group of enemy ships. BuildTargetGrids finds, for each naval kind, the
 * hexes from which it can fire at the group and fills a cost field toward them. ChooseMode must
 * follow, because it reads those fields to estimate how soon the own ships arrive, and in defence
 * it may raise their costs where the opponent can strike. The resulting mode then scales lust and
 * fear in the header. Purchase weights and the choice between kinds 9 and 10 depend on the
 * strength sums instead.
 */
#include "ai/plans/naval_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "ai/plans/firing_hexes.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"

namespace {

constexpr int32_t kNavalNoPurchase = 1000;
// Money is rated as the first of these kinds the side may buy.
constexpr int32_t kNavalMoneyKinds[] = {9, 10, 15, 20, 7};

}  // namespace

// Both factors work on the ratio r. The second sets in as soon as mine exceeds theirs, the first
// only beyond t: 15 against 10 gives r = 1.5 and e^-0.25, about 0.78, while 25 against 10 also
// passes t = 1.80 and falls to about 0.17. The caller must rule out theirs being zero.
double ai2NavalWeight(double mine, double theirs) {
    const double r = mine / theirs;
    const double t = std::exp(-0.3 * theirs) + 1.75;
    const double w = r <= t ? 1.0 : std::exp(-1.5 * (r - t));
    return r <= 1.0 ? w : w * std::exp(-0.5 * (r - 1.0));
}

ai2NavalPlan::ai2NavalPlan(ai2PlanBoard& board, int32_t id) : ai2SeaPlan(board), id_(id) {
    ownPriority = 10.0;
    enemyPriority = 10.0;
}

std::span<const int32_t> ai2NavalPlan::MoneyKinds() const {
    return kNavalMoneyKinds;
}

double ai2NavalPlan::KindShare(int32_t kind) const {
    return ai2CoefNaval(kind);
}

// The extra strengths count here although they are not part of the held resources. Sides below
// 0.0002 are handled first, which also keeps the division in ai2NavalWeight away from zero.
void ai2NavalPlan::PreparePurchaseWeights() {
    const double e = GetEnemyStrength() + enemyExtraStrength;
    const double o = GetOwnStrength() + ownExtraStrength;
    if (e < 0.0002) {
        // While own strength is below two per enemy ship, buying keeps full weight whatever the
        // ratio: three ships against a strength of 5 give 6 > 5.
        ownKindWeight = 0.0;
    } else if (2.0 * static_cast<double>(enemyUnits.size()) > o) {
        ownKindWeight = 1.0;
    } else {
        ownKindWeight = ai2NavalWeight(o, e);
    }
    enemyKindWeight = o < 0.0002 ? 0.0 : ai2NavalWeight(e, o);
}

// Kind 9 sets the price when it may be bought, otherwise kind 10; with neither, the plan asks for
// no money.
int32_t ai2NavalPlan::GetMinPurchasePrice() const {
    const ai2ScriptPolicy& policy = board_.policy;
    if (!policy.IsKindUnavailable(9, true)) return ai2KindValue(9);
    if (policy.IsKindUnavailable(10, true)) return kNavalNoPurchase;
    return ai2KindValue(10);
}

const ai2Grid* ai2NavalPlan::GetTargetGrid(const ai2Resource& resource) {
    // Money has no kind of its own and uses the field of kind 9.
    const ai2GenericUnit* unit = resource.AsGenericUnit();
    return GetKindGrid(unit ? unit->GetKind() : 9);
}

// Needs the enemy ships to be in place. The masks are scratch storage shared through the board, so
// their content holds only until the next user overwrites it.
void ai2NavalPlan::BuildTargetGrids() {
    XGameData& game = board_.game;
    XHexGrid& grid = game.GetGrid();
    XByteGrid& forbidden = board_.scratch.mask;
    game.MarkForbiddenHexes(forbidden, game.GetLocalSide());
    ai2ResizeArray(kindGrids, kAiKindCount, grid, 0);
    XByteGrid& marks = board_.scratch.marks;
    const std::vector<XIntGrid>& danger = board_.situation.GetDangerCosts();
    XPosList around;
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        XPosList& firing = firingHexes[static_cast<size_t>(k)];
        firing.clear();
        if (!ai2KindIsNaval(k)) continue;
        // Ranges and passable hexes differ by kind, so the marks start afresh for each; within a
        // kind they keep a hex reached from several enemy ships from being listed twice.
        ai2SizeToMap(marks, grid, 0);
        const int32_t moveClass = ai2KindMovementClass(k);
        for (const ai2RealUnit* u : enemyUnits) {
            around.clear();
            ai2CollectRangeHexes(grid, board_.situation, u->GetPosition(), ai2KindWR(k), around);
            for (XPOS h : around) {
                // The validity test has to come first, as the marks may only be read on the map.
                if (!grid.IsValidPos(h) || marks.At(h) || !ai2CanEnter(grid, h, moveClass)) continue;
                marks.At(h) = 1;
                firing.push_back(h);
            }
        }
        if (!firing.empty())
            ai2CostToward(grid, kindGrids[static_cast<size_t>(k)], firing, k, forbidden,
                          static_cast<size_t>(k) < danger.size() ? &danger[static_cast<size_t>(k)] : nullptr);
    }
}

void ai2NavalPlan::ChooseMode() {
    const ai2ScriptPolicy& policy = board_.policy;
    // A script rule settles the mode before any strength is compared; a ban on defence wins over
    // an order to defend.
    if (policy.MustNot(ai2ScriptPolicy::kDefence, nullptr)) {
        attackMode = 1;
        return;
    }
    if (policy.Must(ai2ScriptPolicy::kDefence, nullptr)) {
        attackMode = 0;
        return;
    }
    // The strike level a ship is held to tolerate grows with own strength: 12 gives the root of 3,
    // about 1.73. Up to a strength of 4.5 the floor applies, about 0.71.
    const double t = std::sqrt(std::max(GetOwnStrength() / 3.0 - 1.0, 0.5));
    const XIntGrid& strike = board_.situation.GetOpponentStrikeFree();
    XHexGrid& grid = board_.game.GetGrid();
    auto strikeAt = [&](XPOS p) { return strike.Contains(p.x, p.y) ? strike.At(p) : 0; };
    double a = 0.0;
    double b = 0.0;
    XPosList reach;
    for (const ai2RealUnit* u : ownUnits) {
        const ai2Grid* field = GetKindGrid(u->GetKind());
        const XPOS p = u->GetPosition();
        const double g = field->Contains(p.x, p.y) ? field->At(p) : kAiUnreached;
        // Sums the worth that can arrive, discounted by turns: a cost of 8 at 4 move points is two
        // turns, so the ship counts about 0.61 of its worth. The lower bound of 1 prevents a
        // division by zero.
        a += ai2TurnDiscount(g / std::max(1, u->GetTypeMP())) * u->GetWorth();
        reach.clear();
        grid.FindReachableHexes(reach, u->GetMovementClass(), p, u->GetTypeMP(), u->GetMovePoints(), false,
                                &board_.situation.GetForbiddenMask(true), true, false);
        // Adds ships that cannot get away: no hex in reach has a strike value below t. A ship with
        // no reachable hex at all counts as well.
        if (std::none_of(reach.begin(), reach.end(), [&](XPOS h) { return strikeAt(h) < t; })) b += u->GetWorth();
    }
    // Attacks when the arriving strength beats three quarters of the armed enemy, or when at least
    // a fifth of the own strength is trapped anyway. Against 20 armed, more than 15 is needed; of
    // a strength of 10, a trapped worth of 2 is enough.
    attackMode = ownExtraStrength + a > 0.75 * enemyArmedStrength || b >= 0.2 * GetOwnStrength() ? 1 : 0;
    if (attackMode) return;
    const XDoubleGrid opponent = board_.situation.GetOpponentPressure();
    const XDoubleGrid own = board_.situation.GetOwnPressure();
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        if (!ai2KindIsNaval(k)) continue;
        ai2Grid& field = kindGrids[static_cast<size_t>(k)];
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = y & 1; x < field.GetWidth(); x += 2) {
                if (strikeAt({x, y}) == 0) continue;
                const double px = opponent.Contains(x, y) ? opponent.At(x, y) : 0.0;
                const double py = own.Contains(x, y) ? own.At(x, y) : 0.0;
                // Hexes under strike become costly, more so with opponent pressure and less with
                // own: pressures of 3 and 2 add 1000 + 60 - 20 = 1040. The change is made in
                // place, so a second run on the same fields would add it again.
                field.At(x, y) = static_cast<int32_t>(field.At(x, y) + 1000.0 + 20.0 * px - 10.0 * py);
            }
        }
    }
}

// Each loop walks a copy because RemoveResource erases from the original. The enemy kind totals
// are not cleared, since the enemy ships still count in them.
void ai2NavalPlan::ReleaseOwnResources() {
    for (ai2RealUnit* u : std::vector<ai2RealUnit*>(ownUnits)) RemoveResource(*u);
    for (ai2MoneyResource* m : std::vector<ai2MoneyResource*>(ownMoney)) RemoveResource(*m);
    for (ai2MyVirtualUnit* p : std::vector<ai2MyVirtualUnit*>(purchases)) RemoveResource(*p);
    for (ai2MoneyResource* m : std::vector<ai2MoneyResource*>(enemyMoney)) RemoveResource(*m);
    ownKindTotals.fill(0.0);
    ownExtraStrength = 0.0;
    enemyExtraStrength = 0.0;
}

// Exactly one of kinds 9 and 10 is needed at a time. Kind 9 is wanted while its held worth, scaled
// by the strength ratio, stays below that of kind 10 plus the value of one more such ship.
bool ai2NavalPlan::NeedsKind(int32_t kind) const {
    const bool nine = GetOwnKindWorth(9) * (ai2Saturate(GetOwnStrength() / GetEnemyStrength()) + 0.2) <
                      ai2KindValue(10) + GetOwnKindWorth(10);
    if (kind == 9) return nine;
    if (kind == 10) return !nine;
    return false;
}

void ai2NavalPlan::Dump() const {
    char buffer[128];
    const char* mark = attackMode ? " A" : "";
    std::snprintf(buffer, sizeof buffer, "%d%s : %.1f vs %.1f", id_, mark, GetOwnStrength(), GetEnemyStrength());
    aiLog(buffer);
    std::snprintf(buffer, sizeof buffer, "[%.1f - %.1f]", ownPriority + ownPriorityBonus, enemyPriority + enemyPriorityBonus);
    aiLog(buffer);
    std::snprintf(buffer, sizeof buffer, "%d%s", id_, mark);
    // The label is copied out because unitText reuses the buffer.
    const std::string label = buffer;
    auto unitText = [&](const ai2RealUnit& u) {
        std::snprintf(buffer, sizeof buffer, "%s(%d) ", ai2KindTag(u.GetKind()).c_str(), u.GetUnitId());
        return std::string(buffer);
    };
    if (!ownUnits.empty() || !enemyUnits.empty()) {
        std::string line;
        for (const ai2RealUnit* u : ownUnits) line += unitText(*u);
        line += "vs ";
        for (const ai2RealUnit* u : enemyUnits) line += unitText(*u);
        for (const auto* list : {&ownUnits, &enemyUnits})
            for (const ai2RealUnit* u : *list) u->ShowLabel(label);
        aiLog(line);
    }
    if (!purchases.empty() || !ownMoney.empty() || !enemyMoney.empty()) {
        std::string line;
        for (const ai2MyVirtualUnit* u : purchases) {
            std::snprintf(buffer, sizeof buffer, "V-%s%d ", ai2KindTag(u->GetKind()).c_str(),
                          u->GetCountry() ? u->GetCountry()->id : 0);
            line += buffer;
        }
        for (const ai2MoneyResource* m : ownMoney) {
            std::snprintf(buffer, sizeof buffer, "M(%d) ", m->GetCountry() ? m->GetCountry()->id : 0);
            line += buffer;
        }
        line += "vs ";
        for (const ai2MoneyResource* m : enemyMoney) {
            std::snprintf(buffer, sizeof buffer, "M(%d) ", m->GetCountry() ? m->GetCountry()->id : 0);
            line += buffer;
        }
        aiLog(line);
    }
}
