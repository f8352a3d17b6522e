// Questions every screen and the computer player ask of a game: viewpoint, turns, units, money,
// balance, deathmatch rules, capture state and threats.
#include <algorithm>
#include <cstdint>

#include "core/base/streams/memory_stream.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/serial_io.h"
#include "model/sides.h"

namespace {

// Saturates instead of wrapping, so a 64-bit total of 3,000,000,000 comes back as INT32_MAX and
// not as a negative amount.
int32_t ClampQueryValue32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

}  // namespace

XPlayer& XGameData::GetPlayerBySide(int32_t side) const {
    // A number that is not the local player's side yields the opponent, so an invalid side such as
    // 0 is not detected here.
    return localPlayer_->GetSide() == side ? *localPlayer_ : *opponent_;
}

XPlayer& XGameData::GetUnitOwner(const XUnit& unit) const {
    return unit.side == GetLocalSide() ? *localPlayer_ : *opponent_;
}

void XGameData::CollectLocalUnits(XUnitPtrList& list) const {
    units_->CollectUnits(list, GetLocalSide());
}

void XGameData::CollectOpponentUnits(XUnitPtrList& list) const {
    // Gathers into a temporary list so that units without hit points can be dropped; the survivors
    // are appended behind whatever the caller's list already holds.
    XUnitPtrList all;
    units_->CollectUnits(all, GetOpponentSide());
    for (XUnit* unit : all) {
        if (unit->hitPoints > 0) list.push_back(unit);
    }
}

bool XGameData::IsContested(const XCountry* c) const {
    // Touched, yet controlled by neither side. A null country is not contested.
    return c && !c->IsUntouched() && !IsControlledByLocal(c) && !IsControlledByOpponent(c);
}

// --- Turns ---

int32_t XGameData::CountEndTurns(int32_t side, bool includeMain, bool appliedOnly) const {
    // The previous-turn history always counts; includeMain adds the main history. With appliedOnly
    // false, end turns that are recorded but not yet applied count too.
    int32_t count = previousHistory_->CountEndTurns(side, appliedOnly);
    if (includeMain) count += mainHistory_->CountEndTurns(side, appliedOnly);
    return count;
}

bool XGameData::IsLocalTurn() const {
    // Passes appliedOnly as false, so an end turn changes the side to move as soon as it is
    // recorded. With 3 and 3 ended turns side 1 moves, with 4 and 3 side 2.
    return IsSideToMove(GetLocalSide(), CountEndTurns(1, true, false), CountEndTurns(2, true, false));
}

bool XGameData::HasSurrendered(int32_t side) const {
    return previousHistory_->IsSurrendered(side) || mainHistory_->IsSurrendered(side);
}

// --- Units and positions ---

XPOS XGameData::GetObjectPos(int32_t id) const {
    // Country uids are tried before unit ids, because a capital also has an object in the unit
    // store under its country's uid; the country's own capital position wins.
    if (const XCountry* c = countries_->FindByUid(id)) return c->capital;
    const XUnit* unit = GetUnit(id);
    return unit ? unit->pos : kNoPos;
}

int32_t XGameData::CountUnitsInCapital(int32_t countryId) const {
    // The capital's object in the unit store is found by the country's uid, and its cargo is what
    // gets counted. An invalid country id or a capital without such an object gives 0.
    const XUnit* capital = IsValidCountryId(countryId) ? GetUnit(CountryUid(countryId)) : nullptr;
    return capital ? capital->GetCargoCount() : 0;
}

int32_t XGameData::CountCarriedUnits(int32_t unitId) const {
    const XUnit* unit = GetUnit(unitId);
    return unit ? unit->GetCargoCount() : 0;
}

int32_t XGameData::FindPath(XPathStepList& steps, const XUnit& unit, XPOS destination, int32_t budget,
                            const XByteGrid* mask, int32_t approach) const {
    // Checked before the grid's search. The step list is emptied so that a caller reusing it can't
    // follow the steps of an earlier path.
    if (!grid_->IsValidPos(destination)) {
        steps.clear();
        LogError("XGameData::FindPath: destination (%d, %d) is not a hex of the map; no path", destination.x,
                 destination.y);
        return kImpassable;
    }
    return grid_->FindUnitPath(steps, unit, destination, budget, mask, approach);
}

int32_t XGameData::NextUnitId(int32_t side) const {
    // One above the highest id in the setup commands of both histories: 12 in the previous and 15
    // in the main give 16. The unit store is not consulted, so a second call before the first
    // setup is recorded returns the same id.
    return 1 +
           std::max(previousHistory_->GetHighestSetupUnitId(side), mainHistory_->GetHighestSetupUnitId(side));
}

void XGameData::LogUnit(int32_t id) const {
    const XUnit* unit = GetUnit(id);
    if (!unit) {
        LogDebug("Unit %d not found in the list", id);
        return;
    }
    LogDebug("Unit %d, %s, HP = %d, MP = %d, x = %d, y = %d", id,
             WStringToString(unit->GetDisplayName()).c_str(), unit->hitPoints, unit->GetMovePoints(0),
             unit->pos.x, unit->pos.y);
}

// --- Money, balance, statistics ---

int32_t XGameData::GetAvailableMoney(const XCountry* country, int32_t phase, int32_t side) const {
    if (!country) return 0;
    if (phase == 0) phase = phase_;
    if (side == 0) side = GetLocalSide();
    // Each spending phase has its own purse and its own condition on the side; a country failing
    // the condition counts as having 0, as does every country in the remaining phases.
    switch (phase) {
        case kPhaseGuerilla:
            return country->CanRaiseGuerilla(side) ? country->guerillaMoney : 0;
        case kPhaseDisclose:
            return country->IsDisclosedAllyOf(side) ? country->disclosureMoney : 0;
        case kPhaseDeployment:
            return country->IsControlledBy(side, *grid_) ? country->bank : 0;
        default:
            return 0;
    }
}

void XGameData::PayIncome(int32_t side) {
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = countries_->Get(id);
        if (!c || !c->IsControlledBy(side, *grid_)) continue;
        if (c->totalRevenue != 0) c->PayRevenue();
        // Comes on top of the revenue step, not instead of it: a controlled country disclosed for
        // the other side also pays a contribution, but only while it has no conqueror.
        if (c->IsDisclosedEnemyOf(side) && !c->HasConqueror()) c->PayContribution(side);
    }
}

void XGameData::SumStrength(int32_t side, int32_t& own, int32_t& other) const {
    own = other = 0;
    const int32_t opposite = OppositeSide(side);
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = countries_->Get(id);
        if (!c) continue;
        // The weight is counted once for control and again for a secret alliance, independently.
        // Control -1 splits it between both sides with integer halves, so a weight of 5 adds 2 to
        // each.
        const int32_t w = SizeClassWeight(c->sizeClass);
        const int32_t control = c->GetCountryControl(*grid_);
        if (control == side) {
            own += w;
        } else if (control == opposite) {
            other += w;
        } else if (control == -1) {
            own += w / 2;
            other += w / 2;
        }
        if (c->IsSecretAllyOf(side)) own += w;
        if (c->IsSecretAllyOf(opposite)) other += w;
    }
}

int32_t XGameData::GetBalance(int32_t side) const {
    // Scales the strength ratio to -100..100, positive when the given side is stronger. A ratio of
    // 2 gives (2 - 1) / 2.5 * 100 = 40, and 3.5 or more gives 100. Equal sums, including 0 and 0,
    // give 0.
    int32_t s1 = 0;
    int32_t s2 = 0;
    SumStrength(side, s1, s2);
    if (s1 > s2) {
        if (s2 == 0) return 100;
        const double r = (static_cast<double>(s1) / s2 - 1.0) / 2.5 * 100.0;
        // The limit is tested on the double, before the cast, so a very large ratio can't overflow
        // the integer.
        return r < 100.0 ? static_cast<int32_t>(r) : 100;
    }
    if (s1 < s2) {
        if (s1 == 0) return -100;
        const double r = (static_cast<double>(s2) / s1 - 1.0) / 2.5 * 100.0;
        return r < 100.0 ? -static_cast<int32_t>(r) : -100;
    }
    return 0;
}

void XGameData::SumMoney(int32_t side, int32_t& own, int32_t& other) const {
    // Summed in 64 bits because many large banks could exceed 32 bits; the totals are limited only
    // at the end.
    int64_t mine = 0;
    int64_t theirs = 0;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = countries_->Get(id);
        if (!c) continue;
        const int32_t control = c->GetCountryControl(*grid_);
        // Needed because the next line credits anything that is not the given side to the other
        // one. Countries with control -1 are left out here, while SumStrength splits them.
        if (control != 1 && control != 2) continue;
        (control == side ? mine : theirs) += static_cast<int64_t>(c->bank) + c->totalRevenue;
    }
    own = ClampQueryValue32(mine);
    other = ClampQueryValue32(theirs);
}

void XGameData::CountCountriesBySize(int32_t side, int32_t counters[3][4]) const {
    for (int i = 0; i < 3; ++i) std::fill(counters[i], counters[i] + 4, 0);
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = countries_->Get(id);
        // The size class indexes the rows below, so a country with an invalid one must be skipped
        // first.
        if (!c || !IsValidSizeClass(c->sizeClass)) continue;
        int32_t* row = counters[c->sizeClass];
        // Columns: controlled, secret allies, disclosed allies without another conqueror,
        // disclosed allies with one. The last two exclude each other, but column 0 is counted
        // independently, so one country may appear in two columns.
        if (c->GetCountryControl(*grid_) == side) ++row[0];
        if (c->IsSecretAllyOf(side)) ++row[1];
        if (c->IsDisclosedAllyOf(side) && !c->HasOtherConqueror(side)) ++row[2];
        if (c->IsDisclosedAllyOf(side) && c->HasOtherConqueror(side)) ++row[3];
    }
}

// --- Deathmatch rules ---

bool XGameData::CheckDisclosureRule(const XCountry* country) const {
    if (!IsDeathmatch() || !country || country->disabled || country->IsNeutral()) return false;
    if (country->IsDisclosed()) return true;
    int32_t own = 0, other = 0, free = 0;
    // Counted from the viewpoint of the side opposite the country's own, within its size class. An
    // undisclosed country passes only when both figures match: 2 and 2 pass, 2 and 3 don't.
    countries_->CountSecretAllies(OppositeSide(country->allianceSide), country->sizeClass, own, other, free);
    return other == free;
}

bool XGameData::CheckInvasionRule(const XCountry* country, int32_t side) const {
    if (!IsDeathmatch() || !country || !country->IsNeutral()) return false;
    int32_t own = 0, other = 0, free = 0;
    countries_->CountSecretAllies(OppositeSide(side), country->sizeClass, own, other, free);
    // Exactly one more free than other is required, and other must not be 0: 2 and 3 pass, 0 and 1
    // don't.
    return other != 0 && other + 1 == free;
}

// --- Capture state ---

bool XGameData::IsLostToEnemy(int32_t countryId) const {
    const XCountry* c = GetCountry(countryId);
    if (!c || !c->IsDisclosed() || c->CanRaiseGuerilla(GetLocalSide())) return false;
    // The enemy here is the side opposite the country's own alliance, not the local player's
    // opponent; a conqueror or plain control is enough.
    return c->HasOtherConqueror(c->allianceSide) ||
           c->GetCountryControl(*grid_) == OppositeSide(c->allianceSide);
}

bool XGameData::IsCapturable(int32_t countryId) const {
    const XCountry* c = GetCountry(countryId);
    // Narrows IsLostToEnemy to countries that the opposite side has not yet conquered, so that a
    // finished conquest is not offered again.
    return c && IsLostToEnemy(countryId) && !c->IsConqueredBy(OppositeSide(c->allianceSide));
}

// --- Threats ---

bool XGameData::IsHexThreatened(XPOS hex) {
    XPosList hexes;
    const int32_t capitalId = GetCapitalAt(hex.x, hex.y);
    // A capital is judged by the rings around it, any other hex by the reach of the unit standing
    // there. A hex with neither leaves the list empty and the answer false.
    if (const XCountry* capital = GetCountry(capitalId)) {
        // Unit type 11 sets the radius: with 200 MP it is 200 / 20 = 10 rings, unless the grid's
        // larger dimension is smaller.
        const UNIT* fighter = GetUnitDesc(11);
        // The radius comes from the unit script: nothing beyond the grid is worth a ring.
        const int32_t radius = std::min(fighter->MP / 20, std::max(grid_->GetWidth(), grid_->GetHeight()));
        grid_->CollectRings(hex, 1, radius, hexes);
        const int32_t airClass = capital->capitalOwnerSide == 1 ? kMoveClassFlight1 : kMoveClassFlight2;
        if (!grid_->IsFreeOfAura(hex.x, hex.y, airClass)) return false;
        std::erase_if(hexes, [&](const XPOS& p) { return !grid_->IsFreeOfAura(p.x, p.y, airClass); });
    } else if (XUnit* unit = GetUnitAt(hex)) {
        // The mask lives in the game's scratch data, so this query overwrites shared state and
        // must not run on two threads for the same game.
        MarkForbiddenHexes(scratch_.threatenedMask, GetOpponentSide());
        FindReachableHexes(hexes, *unit, &scratch_.threatenedMask, 0, true);
    }
    for (const XPOS& p : hexes) {
        const XUnit* other = GetUnitAt(p);
        if (other && other->IsNotOwnedBy(*localPlayer_) && other->hitPoints > 0) return true;
    }
    return false;
}

bool XGameData::CanUnitStillAttack(XUnit& unit, const XByteGrid* mask) {
    const int32_t moveClass = unit.GetMoveClass();
    // A flying unit whose own hex is not free of aura can't attack, so the costlier reach search
    // is skipped.
    if (IsFlightClass(moveClass) && !grid_->IsFreeOfAura(unit.pos.x, unit.pos.y, moveClass)) return false;
    XPosList hexes;
    // A unit that fired stays where it is.
    FindReachableHexes(hexes, unit, mask, HasAppliedFire(unit.id) ? -1 : 0, true);
    for (const XPOS& p : hexes) {
        const XUnit* other = GetUnitAt(p);
        // Compares with the side of the given unit, so this works for both sides, whereas
        // IsHexThreatened looks for units not owned by the local player.
        if (other && other->side != unit.side && other->hitPoints > 0) return true;
    }
    return false;
}

void XGameData::CollectNeighbourCountries(int32_t countryId, std::vector<int32_t>& list) const {
    const XCountry* c = GetCountry(countryId);
    if (!c) return;
    for (const XPOS& p : c->landHexes) {
        const int32_t own = grid_->GetCountryIdAt(p);
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS n = HexNeighbour(p, d);
            if (!grid_->IsValidPos(n)) continue;
            const int32_t neighbour = grid_->GetCountryIdAt(n);
            // A long border adds the same neighbour many times, and country 0 is left out on
            // either side of it.
            if (own != 0 && neighbour != 0 && own != neighbour) list.push_back(neighbour);
        }
    }
    // Sorting brings duplicates together for unique. Entries the caller already had in the list
    // are sorted and merged as well.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

bool XGameData::WriteSyncHistory(XStream& stream, bool appliedOnly) const {
    // The length must precede the turns but is known only once they are written, hence the
    // temporary stream. A length of 0 is still written, so the reader finds the main history at a
    // known place.
    XMemoryStream scratch(kDefaultMemoryBlockSize);
    // The caller's appliedOnly reaches only the main history; the previous turns are written with
    // false.
    if (!previousHistory_->WriteRecentTurns(scratch, false)) return false;
    if (!serial::WriteI32(stream, scratch.Size())) return false;
    if (scratch.Size() > 0 && !scratch.CopyTo(stream)) return false;
    return mainHistory_->WriteRecentTurns(stream, appliedOnly);
}
