// The eight hex lists per country and land kind that the country plans aim at: where each side
// would engage and where it would occupy, plain and for a plan that discloses or invades.
#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "model/countries/country.h"
#include "model/game_data.h"

// Gathers target hexes for both sides from unit positions, borders, capitals and country land.
// BuildHexCategories sizes the shared seen_ grid and then runs BuildCategoriesOf, whose helpers
// end in AddHex, where a hex must be on the map, enterable for the kind and not yet marked in
// seen_. ClearSeen therefore decides what is deduplicated together: without it between two lists,
// the second gets just the hexes the first did not take. The unit index by country has to be
// filled beforehand, because the ranges start from it.
void ai2Situation::AddHex(XPosList& list, XPOS p, int32_t kind) {
    if (!grid_.IsValidPos(p) || seen_.At(p) != 0) return;
    if (grid_.GetMoveCostChecked(p.x, p.y, ai2KindMovementClass(kind)) >= kAiUnreached) return;
    seen_.At(p) = 1;
    list.push_back(p);
}

// The limit is ten times the kind's WR, so a WR of 2 searches up to 20; a WR of zero or less
// offers p alone. The search is not told the kind, which counts only for the limit and for the
// filter in AddHex.
void ai2Situation::AddRange(XPosList& list, XPOS p, int32_t kind) {
    if (!grid_.IsValidPos(p)) return;
    const int32_t limit = 10 * ai2KindWR(kind);
    XPosList hexes;
    if (limit > 0) {
        grid_.ComputeReachableList(hexes, 4, XPosSpan(&p, 1), limit, limit, false, &openMask_, true, false);
    } else {
        hexes.push_back(p);
    }
    for (XPOS h : hexes) AddHex(list, h, kind);
}

void ai2Situation::AddLand(XPosList& list, const XCountry& country, int32_t kind) {
    for (XPOS p : country.landHexes) AddHex(list, p, kind);
}

void ai2Situation::BuildCategoriesOf(const XCountry& z, int32_t kind) {
    const int32_t id = z.id;
    // Lists lie flat per category: kind 1 of country 5 is at kIds + 5. The reference stays valid
    // because nothing here resizes the outer vectors.
    auto list = [&](HexCategory c) -> XPosList& {
        XPosList& l = hexLists_[static_cast<size_t>(c)][static_cast<size_t>(kind) * kIds + id];
        return l;
    };
    for (int32_t c = 0; c < kHexCategories; ++c) list(static_cast<HexCategory>(c)).clear();
    auto ranges = [&](XPosList& out, UnitIndex index) {
        for (const ai2RealUnit* u : unitIndex_[static_cast<size_t>(index)][id]) AddRange(out, u->GetPosition(), kind);
    };
    // The border hexes of z toward neighbours the side controls that still have money to spend.
    auto borders = [&](XPosList& out, bool ownSide) {
        for (const XCountry* n : helpers_.GetNeighbours(id)) {
            if (!n) continue;
            const bool controlled = ownSide ? game_.IsControlledByLocal(n) : game_.IsControlledByOpponent(n);
            // The sum is taken in 64 bits. Revenue 5 with a bank of -5 gives 0, which already
            // excludes the neighbour.
            if (!controlled || static_cast<int64_t>(n->totalRevenue) + n->bank <= 0) continue;
            for (XPOS p : helpers_.GetPairHexes(id, n->id)) AddHex(out, p, kind);
        }
    };
    // Whether z's capital is a goal for the side: z's default control side is not the other
    // side's, and the script has not ruled out taking it.
    auto capitalGoal = [&](int32_t otherSide) {
        return z.capitalOwnerSide != otherSide && !policy_.MustNot(ai2ScriptPolicy::kCapitalCapture, &z);
    };
    const int32_t own = game_.GetLocalSide();
    const int32_t opponent = game_.GetOpponentSide();
    const bool secretAlly = game_.IsLocalSecretAlly(&z);

    if (z.IsUntouched()) {
        ClearSeen();
        // No ClearSeen follows before the occupation list, so land within this range goes to
        // engagement and the rest to occupation. With an invalid guerilla hex the engagement list
        // stays empty and occupation gets the enterable land.
        AddRange(list(kOwnEngagement), ownGuerillaHex_[id], kind);
        AddLand(list(kOwnOccupation), z, kind);
        ClearSeen();
        AddRange(list(kOpponentEngagement), opponentGuerillaHex_[id], kind);
        AddLand(list(kOpponentOccupation), z, kind);
        // A secret ally is left out because the block near the end fills its variant lists; doing
        // both would append to the same lists twice.
        if (!secretAlly) {
            ClearSeen();
            AddLand(list(kVariantOwnEngagement), z, kind);
            // Clearing here lets the variant occupation repeat the engagement hexes, unlike the
            // plain lists above.
            ClearSeen();
            AddLand(list(kVariantOwnOccupation), z, kind);
            ClearSeen();
            AddRange(list(kVariantOpponentEngagement), opponentGuerillaHex_[id], kind);
            AddLand(list(kVariantOpponentOccupation), z, kind);
        }
    } else if (game_.IsControlledByLocal(&z)) {
        ClearSeen();
        ranges(list(kOwnEngagement), kOwnStanding);
        AddLand(list(kOwnEngagement), z, kind);
        ClearSeen();
        AddLand(list(kOwnOccupation), z, kind);
        ClearSeen();
        ranges(list(kOpponentEngagement), kOpponentReachingFull);
        borders(list(kOpponentEngagement), false);
        ClearSeen();
        AddLand(list(kOpponentOccupation), z, kind);
    } else if (game_.IsControlledByOpponent(&z)) {
        ClearSeen();
        ranges(list(kOwnEngagement), kOwnReachingFull);
        borders(list(kOwnEngagement), true);
        ClearSeen();
        AddLand(list(kOwnOccupation), z, kind);
        ClearSeen();
        ranges(list(kOpponentEngagement), kOpponentStanding);
        AddLand(list(kOpponentEngagement), z, kind);
        ClearSeen();
        AddLand(list(kOpponentOccupation), z, kind);
    } else {
        ClearSeen();
        ranges(list(kOwnEngagement), kOwnStanding);
        // The argument is the other side, so the own list asks with the opponent and the
        // opponent's list with own.
        if (capitalGoal(opponent)) AddHex(list(kOwnEngagement), z.capital, kind);
        ClearSeen();
        ranges(list(kOwnOccupation), kOwnStanding);
        AddLand(list(kOwnOccupation), z, kind);
        ClearSeen();
        ranges(list(kOpponentEngagement), kOpponentStanding);
        if (capitalGoal(own)) AddHex(list(kOpponentEngagement), z.capital, kind);
        ClearSeen();
        ranges(list(kOpponentOccupation), kOpponentStanding);
        AddLand(list(kOpponentOccupation), z, kind);
    }
    if (secretAlly) {
        ClearSeen();
        AddLand(list(kVariantOwnEngagement), z, kind);
        // Both lists would hold the same land, so the finished one is copied instead of walking
        // the land again.
        list(kVariantOwnOccupation) = list(kVariantOwnEngagement);
        ClearSeen();
        ranges(list(kVariantOpponentEngagement), kOpponentReachingFull);
        if (z.IsUntouched()) borders(list(kVariantOpponentEngagement), false);
        ClearSeen();
        AddLand(list(kVariantOpponentOccupation), z, kind);
    }
    for (int32_t c = 0; c < 4; ++c) {
        XPosList& variant = list(static_cast<HexCategory>(c + 4));
        // Runs last, since it needs the finished plain lists. Category 2 fills category 6 if that
        // is empty, whether no branch wrote to it or its hexes were all filtered out.
        if (variant.empty()) variant = list(static_cast<HexCategory>(c));
    }
}

void ai2Situation::BuildHexCategories() {
    // AddHex indexes seen_ directly, so the grid must have the map's size before the first
    // country.
    SizeToMap(seen_);
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* z = Present(id);
        if (!z) continue;
        for (int32_t kind = 0; kind < kAiKindCount; ++kind) {
            if (ai2KindIsLand(kind)) BuildCategoriesOf(*z, kind);
        }
    }
}
