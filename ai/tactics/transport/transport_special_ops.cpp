/*
 * Searches, turn by turn, for the best chain of moves, loads and landings of a single transport,
 * and turns the chosen chain into record changes and commands. SearchPickUp and SearchDelivery set
 * up shared grids through Begin and then run a depth-first search that writes those grids, goes
 * deeper and puts them back; the lowest score wins and its steps land in best_. IsPossible tests
 * whether the remaining ground units can still find places and works out who must make room.
 * TakeBestVariant copies best_ to pending_, ApplyToUnits writes pending_ into the records and
 * files it under a number, and IssueVariant sends the list with that number as commands.
 * IsPossible and TakeBestVariant work on the record list of the last search that got through
 * Begin.
 */
#include "ai/tactics/transport/transport_special_ops.h"

#include <algorithm>

#include "ai/base/ai_constants.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"
#include "model/units/unit.h"

namespace {

constexpr int32_t kSpecAirKind = 12;
constexpr int32_t kSpecRingTransportKind = 16;
constexpr int32_t kSpecOpenTransportKind = 18;
constexpr int32_t kSpecUnloaded = 4;
// A variant must gain more than this to be worth taking.
constexpr double kSpecWorthTaking = -1.0;
// Far below ordinary hex values, so a unit ending on such a hex shows that it found no better
// place; IsPossible then rejects the variant.
constexpr double kSpecPenalty = -3000.0;
// Marks a hex that a displaced unit will move into. It is also below kSpecPenaltyEps, so whoever
// stands there now counts as displaced in turn.
constexpr double kSpecMakeRoom = -1000.0;
constexpr double kSpecPenaltyEps = -0.0001;
// Hex values of the search: plain ground, hexes where units stand, hexes of the taken variant.
constexpr double kSpecPlainHex = -1.0;
// Scores are costs, so moving onto a hex adds its value with the sign turned: 3 for a hex with a
// unit, 1 for plain ground, 0.1 for a hex of the taken variant.
constexpr double kSpecUnitHex = -3.0;
constexpr double kSpecOperationHex = -0.1;
// Entering a hex again costs this instead of its value, so a bonus such as a capital's counts once
// per path and going to and fro gains nothing.
constexpr double kSpecRevisit = 0.1;
constexpr double kSpecCapitalBonus = 15.0;
constexpr double kSpecBomberOnCapital = 20.0;
constexpr int32_t kSpecDeliveryPassengerPoints = 20;
constexpr double kSpecStrongTarget = 4.0;
constexpr double kSpecTargetStrength = 3.0;

size_t SpecSlot(int32_t step) {
    return static_cast<size_t>(ai2TacticUnit::Clamp(step));
}

bool IsAirRecord(const ai2TacticUnit& u) {
    return u.Kind() == kSpecAirKind;
}

}  // namespace

ai2TrnSpecOpp::ai2TrnSpecOpp(XGameData& game, ai2CommandSink sink)
    : game_(game), grid_(game.GetGrid()), sink_(std::move(sink)) {
    Reset();
}

ai2TrnSpecOpp::~ai2TrnSpecOpp() = default;

// Resizes a grid only when the map size differs. Begin calls this before every search, and the
// occupancy and operation hexes left by TakeBestVariant must survive that call.
void ai2TrnSpecOpp::SizeGrids() {
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    if (!occupancy_.HasSize(w, h)) occupancy_.Resize(w, h, 0);
    if (!operationHexes_.HasSize(w, h)) operationHexes_.Resize(w, h, 0);
    if (!reserved_.HasSize(w, h)) reserved_.Resize(w, h, 0);
    if (!visited_.HasSize(w, h)) visited_.Resize(w, h, 0);
    if (!penalty_.HasSize(w, h)) penalty_.Resize(w, h, 0.0);
}

// nextVariant_ and recorded_ must be reset together, because variant n is looked up at index n -
// 1. visited_ and penalty_ are not cleared here, as Begin and SetPenaltyHexes fill them before
// use.
void ai2TrnSpecOpp::Reset() {
    SizeGrids();
    nextVariant_ = 1;
    operationHexes_.Fill(0);
    reserved_.Fill(0);
    occupancy_.Fill(0);
    stack_.clear();
    best_.clear();
    pending_.clear();
    forced_.clear();
    recorded_.clear();
}

// The index is a hint that counts only if the record there still holds the same unit; otherwise
// the list is scanned, so operations stay usable after records change places. A null unit, as in
// the carrier field of a move, gives null. The result points into the vector and is void once the
// vector reallocates.
ai2TacticUnit* ai2TrnSpecOpp::FindRecord(std::vector<ai2TacticUnit>& records, int32_t index,
                                         const ai2RealUnit* unit) const {
    if (unit == nullptr) return nullptr;
    if (index >= 0 && static_cast<size_t>(index) < records.size() &&
        records[static_cast<size_t>(index)].resource == unit)
        return &records[static_cast<size_t>(index)];
    for (ai2TacticUnit& r : records) {
        if (r.resource == unit) return &r;
    }
    return nullptr;
}

int32_t ai2TrnSpecOpp::MoveCost(XPOS hex, int32_t moveClass) const {
    return grid_.GetMoveCostChecked(hex.x, hex.y, moveClass);
}

// A hex outside the grid counts as not blocked, and an empty grid blocks nothing, so callers check
// for a valid hex themselves.
bool ai2TrnSpecOpp::Blocked(const XByteGrid& blocked, XPOS hex) const {
    return blocked.Contains(hex.x, hex.y) && blocked.At(hex) != 0;
}

ai2TrnSpecOpp::Cells ai2TrnSpecOpp::Save(XPOS hex) const {
    return {hex, visited_.At(hex), occupancy_.At(hex), value_.At(hex)};
}

void ai2TrnSpecOpp::Restore(const Cells& c) {
    visited_.At(c.hex) = c.visited;
    occupancy_.At(c.hex) = c.occupied;
    value_.At(c.hex) = c.value;
}

// Lower is better. The comparison is strict, so among equal scores the variant found first stays,
// and because Begin starts at 0 a variant must score below zero to be kept at all.
void ai2TrnSpecOpp::Record(double score) {
    if (!(score < bestScore_)) return;
    bestScore_ = score;
    best_ = stack_;
}

// Cuts off branches whose remaining points do not cover the bound at this hex. The second bound
// counts only with mode_ set, and meeting either one is enough.
bool ai2TrnSpecOpp::WithinReach(const State& state) const {
    if (!reach1_.Contains(state.hex.x, state.hex.y)) return false;
    return state.points >= reach1_.At(state.hex) || (mode_ && state.points >= reach2_.At(state.hex));
}

// Tries every move open to the transport from this hex and calls next on the resulting state. The
// two flags tell next whether that child may move again, one for ring moves and one for single
// steps. Grids and stack_ are put back after each call, so next must leave them as it found them.
template <class Next>
void ai2TrnSpecOpp::TryMoves(const State& state, const XByteGrid& blocked, bool pickUp, bool ringChildStops,
                             bool stepChildStops, Next next) {
    const ai2TacticUnit& t = (*records_)[static_cast<size_t>(transport_)];
    const int32_t mc = t.MovementClass();
    const auto tryHex = [&](XPOS h, int32_t cost, bool childStops) {
        if (!grid_.IsValidPos(h) || Blocked(blocked, h) || Occupied(h)) return;
        // While picking up, the transport stops beside a waiting passenger and does not enter its
        // hex.
        if (pickUp && loadable_.At(h) >= 0) return;
        if (cost >= kImpassable || cost > state.points) return;
        const XPOS p = state.hex;
        const Cells saved = Save(p);
        State child = state;
        child.hex = h;
        child.points -= cost;
        // A hex worth 14 lowers the score by 14 on the first visit; coming back to it raises the
        // score by 0.1.
        child.score += visited_.At(h) != 0 ? kSpecRevisit : -value_.At(h);
        occupancy_.At(p) = 0;
        // It is the hex being left that is marked, so the new hex still counts as unvisited until
        // the transport leaves it or loads there.
        visited_.At(p) = 1;
        stack_.push_back({t.resource, transport_, -1, nullptr, h, kTrnMove});
        next(child, childStops);
        stack_.pop_back();
        Restore(saved);
    };
    const int32_t side = t.resource->GetUnit()->side;
    if (t.Kind() == kSpecRingTransportKind && grid_.IsFreeForSide(state.hex.x, state.hex.y, side)) {
        XPosList ring;
        // Ten points per ring: 45 points give rings 1 to 4. The price is the distance times the
        // cost of the landing hex alone, so a hex three away with cost 10 takes 30 and leaves 15.
        grid_.CollectRings(state.hex, 1, state.points / 10, ring);
        for (const XPOS h : ring) {
            if (!grid_.IsValidPos(h)) continue;
            const int32_t c = MoveCost(h, mc);
            tryHex(h, c >= kImpassable ? kImpassable : HexDistanceBetween(state.hex, h) * c, ringChildStops);
        }
        return;
    }
    for (int d = 0; d < kHexDirections; ++d) {
        const XPOS h = HexNeighbour(state.hex, d);
        if (grid_.IsValidPos(h)) tryHex(h, MoveCost(h, mc), stepChildStops);
    }
}

// Node of the first search phase, in which the transport moves and takes passengers aboard. In
// delivery each node also branches into SearchUnload, which never comes back here, so loads come
// before landings. noMoreMoves bars further movement but not loading.
void ai2TrnSpecOpp::SearchMoveAndLoad(const State& state, const XByteGrid& blocked, bool noMoreMoves,
                                      bool pickUp) {
    if (nodes_ >= kMaxNodes) return;  // the search keeps the best variant found so far
    ++nodes_;
    ai2TacticUnit& t = (*records_)[static_cast<size_t>(transport_)];
    // In a pickup the variant may end at any node where the threat on the hex is below the
    // transport's hit points, even before anything is loaded; a path without a load only adds cost
    // and so does not beat the starting score of 0.
    if (pickUp && threat_ != nullptr && threat_->Contains(state.hex.x, state.hex.y) &&
        threat_->At(state.hex) < t.resource->GetHP()) {
        Record(state.score);
    }
    // This comes after the recording, so a hex from which no target can be reached any more still
    // counts as an end of the path.
    if (!WithinReach(state)) return;
    // In delivery a stepping transport makes at most one step in this phase; longer ways are
    // walked inside SearchUnload, which is entered from the start hex with movement still allowed.
    if (!pickUp) SearchUnload(state, blocked, noMoreMoves);
    if (!noMoreMoves && state.points > 0) {
        // A ring mover ends its way where it lands; a stepping transport goes on while picking up.
        TryMoves(state, blocked, pickUp, true, !pickUp,
                 [&](const State& child, bool stops) { SearchMoveAndLoad(child, blocked, stops, pickUp); });
    }

    const int32_t capacity = std::min(t.resource->GetTransport(), kAiCargoSlots);
    if (capacity <= 0) return;
    int32_t free = -1;
    for (int32_t s = 0; s < capacity && free < 0; ++s) {
        if (state.slot[static_cast<size_t>(s)] < 0) free = s;
    }
    if (free < 0) return;
    for (int d = 0; d < kHexDirections; ++d) {
        const XPOS h = HexNeighbour(state.hex, d);
        if (!grid_.IsValidPos(h) || Occupied(h)) continue;
        const int32_t k = loadable_.At(h);
        if (k < 0) continue;
        ai2TacticUnit& cargo = (*records_)[static_cast<size_t>(k)];
        // A pickup rewards the passenger's worth plus 20 and a tenth of the points left, which
        // favours early loads: worth 5 with 30 points left gives 28, and after two plain hexes the
        // score is 2 - 28 = -26. In delivery the passenger first gives up the value of the hex it
        // stands on, and SearchUnload credits the landing hex: from value 3 to 8 gains 5 before
        // the hex values of the search.
        const double gain =
            pickUp ? cargo.resource->GetWorth() + 20.0 + 0.1 * state.points
                   : -(cargo.valueGrid && cargo.valueGrid->Contains(h.x, h.y) ? cargo.valueGrid->At(h) : 0.0);
        const Cells atTransport = Save(state.hex);
        const Cells atCargo = Save(h);
        occupancy_.At(state.hex) = 0;
        occupancy_.At(h) = 0;
        visited_.At(state.hex) = 1;
        visited_.At(h) = 1;
        State child = state;
        child.slot[static_cast<size_t>(free)] = k;
        // Boarding is paid from the passenger's own points, and what is left decides later whether
        // and where it can land. ApplyToUnits takes off the same amount.
        child.slotPoints[static_cast<size_t>(free)] = cargo.PointsNow() - kBoardingCost;
        child.score -= gain;
        // Takes the passenger off the map for this branch, otherwise deeper nodes could load it a
        // second time. It is put back below for the next branch.
        loadable_.At(h) = -1;
        stack_.push_back({cargo.resource, k, transport_, t.resource, state.hex, kTrnLoad});
        ++loadsInProgress_;
        // Loading lets a transport that is picking up move again. In delivery the flag is passed
        // on, so cargo taken after a move is landed from this same hex before the transport can go
        // further.
        SearchMoveAndLoad(child, blocked, pickUp ? false : noMoreMoves, pickUp);
        --loadsInProgress_;
        stack_.pop_back();
        loadable_.At(h) = k;
        Restore(atCargo);
        Restore(atTransport);
        if (pickUp) break;  // picking up takes the first passenger beside it each time
    }
}

// Node of the second phase, in which the transport moves on and lands its cargo. Each landing
// allows movement again, so one variant can serve several landing places. It shares the node count
// with SearchMoveAndLoad.
void ai2TrnSpecOpp::SearchUnload(const State& state, const XByteGrid& blocked, bool noMoreMoves) {
    if (nodes_ >= kMaxNodes) return;  // the search keeps the best variant found so far
    ++nodes_;
    const ai2TacticUnit& t = (*records_)[static_cast<size_t>(transport_)];
    int32_t first = -1;
    for (int32_t s = 0; s < kAiCargoSlots && first < 0; ++s) {
        if (state.slot[static_cast<size_t>(s)] >= 0) first = state.slot[static_cast<size_t>(s)];
    }
    // Only a transport that may stay loaded ends a variant with cargo aboard; its cargo is then
    // worth what it is worth on the transport's hex.
    if (t.Kind() == kSpecOpenTransportKind && first >= 0) {
        // Only the cargo in the first filled slot is credited here; further passengers aboard add
        // nothing to the score.
        const XDoubleGrid* g = (*records_)[static_cast<size_t>(first)].valueGrid;
        Record(state.score - (g && g->Contains(state.hex.x, state.hex.y) ? g->At(state.hex) : 0.0));
    } else if (first < 0) {
        Record(state.score);
    }
    if (!WithinReach(state)) return;
    if (!noMoreMoves && state.points > 0) {
        TryMoves(state, blocked, false, true, false,
                 [&](const State& child, bool stops) { SearchUnload(child, blocked, stops); });
    }
    for (int32_t s = 0; s < kAiCargoSlots; ++s) {
        const int32_t k = state.slot[static_cast<size_t>(s)];
        const int32_t points = state.slotPoints[static_cast<size_t>(s)];
        // A passenger with 9 points or fewer left stays aboard.
        if (k < 0 || points <= 9) continue;
        const ai2TacticUnit& cargo = (*records_)[static_cast<size_t>(k)];
        XPOS landing = kNoPos;
        double best = 0.0;
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS h = HexNeighbour(state.hex, d);
            if (!grid_.IsValidPos(h) || Blocked(blocked, h) || Occupied(h)) continue;
            if (MoveCost(h, cargo.MovementClass()) > points) continue;
            const double own =
                cargo.valueGrid && cargo.valueGrid->Contains(h.x, h.y) ? cargo.valueGrid->At(h) : 0.0;
            // The passenger's own value for the hex is added to the search value: 8 on plain
            // ground gives 7. A hex the transport has already been on adds -0.1 instead of its
            // value.
            const double v = own + (visited_.At(h) != 0 ? -kSpecRevisit : value_.At(h));
            // One landing hex is chosen per passenger, the best neighbour, rather than a branch
            // for each of the six. Testing for kNoPos first lets a hex with a negative value be
            // chosen when nothing better is open.
            if (landing == kNoPos || v > best) {
                landing = h;
                best = v;
            }
        }
        if (landing == kNoPos) continue;
        const Cells atTransport = Save(state.hex);
        const Cells atLanding = Save(landing);
        // Both hexes are now held, so the next passenger landed from here gets a different
        // neighbour.
        occupancy_.At(state.hex) = 1;
        occupancy_.At(landing) = 1;
        State child = state;
        child.score -= best;
        child.slot[static_cast<size_t>(s)] = -1;
        child.slotPoints[static_cast<size_t>(s)] = -1;
        stack_.push_back({cargo.resource, k, transport_, t.resource, landing, kTrnUnload});
        SearchUnload(child, blocked, false);
        stack_.pop_back();
        Restore(atLanding);
        Restore(atTransport);
    }
}

// Sets up the state shared by both searches and refuses a transport that already belongs to a
// variant in its current step. occupancy_ and operationHexes_ are left as they are, since the new
// search has to respect the variant taken before.
bool ai2TrnSpecOpp::Begin(int32_t t, std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies) {
    if (t < 0 || static_cast<size_t>(t) >= records.size() || records[static_cast<size_t>(t)].resource == nullptr)
        return false;
    const ai2TacticUnit& tr = records[static_cast<size_t>(t)];
    if (tr.VariantAt(tr.currentStep) != 0) return false;
    if (!grid_.IsValidPos(tr.Hex())) return false;
    // The address of the caller's list is kept beyond this call: TakeBestVariant and IsPossible
    // read it later, so the vector must still exist then.
    records_ = &records;
    enemies_ = &enemies;
    transport_ = t;
    SizeGrids();
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    bestScore_ = 0.0;
    best_.clear();
    stack_.clear();
    nodes_ = 0;
    loadsInProgress_ = 0;
    mode_ = false;
    slotFree_.fill(0);
    visited_.Fill(0);
    value_.Resize(w, h, kSpecPlainHex);
    loadable_.Resize(w, h, -1);
    reach1_.Resize(w, h, kImpassable);
    reach2_.Resize(w, h, kImpassable);
    return true;
}

// Puts passengers that are loaded or due to load into the start state, looking at the first limit
// slots. It returns true if at least one of these stayed empty; with a limit of 0 it returns
// false.
bool ai2TrnSpecOpp::FillSlots(State& start, int32_t limit, bool markFree) {
    const ai2TacticUnit& t = (*records_)[static_cast<size_t>(transport_)];
    bool allFilled = true;
    for (int32_t j = 0; j < limit && j < kAiCargoSlots; ++j) {
        const auto js = static_cast<size_t>(j);
        for (size_t i = 0; i < records_->size() && j < t.cargoCount; ++i) {
            const ai2TacticUnit& r = (*records_)[i];
            if (r.resource == nullptr || r.resource != t.cargoResource[js] || r.carrier != t.resource) continue;
            const int32_t action = r.ActionAt(r.currentStep);
            if (action == kActionToLoad || action == kActionLoaded) {
                start.slot[js] = static_cast<int32_t>(i);
                start.slotPoints[js] = r.PointsNow();
            }
            break;
        }
        if (start.slot[js] < 0) {
            allFilled = false;
            if (markFree) slotFree_[js] = 1;
        }
    }
    return !allFilled;
}

void ai2TrnSpecOpp::LogVariants() const {
    aiLog("SPEC OPP VARIANTS: " + std::to_string(nodes_));
}

// Finds a way for the transport to fetch members of its own group that are not yet aboard. Returns
// false if the group has nothing left to load or the best score is above -1.0; a score of exactly
// -1.0 is accepted. The result is left in best_.
bool ai2TrnSpecOpp::SearchPickUp(int32_t t, std::vector<ai2TacticUnit>& records,
                                 std::vector<ai2TacticEnemy>& enemies, const XByteGrid& blocked) {
    if (!Begin(t, records, enemies)) return false;
    ai2TacticUnit& tr = records[static_cast<size_t>(t)];
    // A grid of zeros, so the threat test in SearchMoveAndLoad passes on every hex as long as the
    // transport has hit points.
    ownThreat_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    threat_ = &ownThreat_;
    for (const ai2TacticUnit& r : records) {
        if (r.resource != nullptr && grid_.IsValidPos(r.Hex())) value_.At(r.Hex()) = kSpecUnitHex;
    }
    State start;
    start.hex = tr.Hex();
    start.points = tr.PointsNow();
    if (!FillSlots(start, tr.cargoCount, false)) return false;
    mode_ = true;

    XByteGrid targets(grid_.GetWidth(), grid_.GetHeight(), 0);
    for (size_t i = 0; i < records.size(); ++i) {
        const ai2TacticUnit& r = records[i];
        if (r.resource == nullptr || r.carrier != tr.resource || r.resource->IsAboard() ||
            ai2KindIsTransport(r.Kind()) || IsAirRecord(r) || r.PointsNow() <= 9 || r.VariantAt(r.currentStep) != 0 ||
            r.ActionAt(r.currentStep) == kSpecUnloaded || !grid_.IsValidPos(r.Hex())) {
            continue;
        }
        loadable_.At(r.Hex()) = static_cast<int32_t>(i);
        // The transport loads from a neighbouring hex, so the goals of the reach search are the
        // hexes around the passenger, not its own.
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS n = HexNeighbour(r.Hex(), d);
            if (grid_.IsValidPos(n)) targets.At(n) = 1;
        }
    }
    // stay blocks the hexes of units with no points left, which cannot clear the way; the search
    // uses it and may plan through units that can still move. held blocks the hexes of all other
    // ground units and serves only to cut the finished variant.
    XByteGrid stay = blocked;
    XByteGrid held = blocked;
    if (!stay.HasSize(grid_.GetWidth(), grid_.GetHeight())) {
        stay.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
        held.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    }
    for (const ai2TacticUnit& r : records) {
        if (r.resource == nullptr || IsAirRecord(r) || !grid_.IsValidPos(r.Hex()) || r.PointsNow() > 0) continue;
        stay.At(r.Hex()) = 1;
        held.At(r.Hex()) = 1;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const ai2TacticUnit& r = records[i];
        if (static_cast<int32_t>(i) == t || r.resource == nullptr || IsAirRecord(r) || !grid_.IsValidPos(r.Hex()))
            continue;
        held.At(r.Hex()) = 1;  // every other unit stands there now, the transport's own cargo too
    }
    const int32_t points = tr.PointsNow();
    grid_.SearchVariantB(reach1_, tr.MovementClass(), targets, points, points, true, &stay);
    reach2_.Fill(kImpassable);

    SearchMoveAndLoad(start, stay, false, true);
    LogVariants();
    if (bestScore_ > kSpecWorthTaking) return false;
    // The variant stops before the transport would move onto a hex another unit holds.
    for (size_t i = 0; i < best_.size(); ++i) {
        if (best_[i].type == kTrnMove && Blocked(held, best_[i].hex)) {
            // Everything from that move on is dropped, later loads included, because they depend
            // on the transport having arrived. If the very first operation is cut, best_ ends up
            // empty, and ApplyToUnits then does nothing with it.
            best_.resize(i);
            break;
        }
    }
    return true;
}

// Finds a way to land the cargo where it is worth most, picking up further passengers if a slot is
// free. It first prices the hexes, then marks the goals and computes the reach bounds from them,
// and only then searches; the bounds depend on the finished prices.
bool ai2TrnSpecOpp::SearchDelivery(int32_t t, std::vector<ai2TacticUnit>& records,
                                   std::vector<ai2TacticEnemy>& enemies, const XByteGrid& blocked,
                                   const XByteGrid& avoid, const XIntGrid& threat,
                                   const std::vector<ai2AssignCell>& output) {
    if (!Begin(t, records, enemies)) return false;
    ai2TacticUnit& tr = records[static_cast<size_t>(t)];
    const int32_t side = tr.resource->GetUnit()->side;
    if (tr.Kind() == kSpecRingTransportKind && !grid_.IsFreeForSide(tr.Hex().x, tr.Hex().y, side)) return false;
    threat_ = &threat;
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();

    // What each hex is worth to the search: less where other units would stand, less where the
    // other units were assigned, more on capitals of the other side (more still with its bombers).
    for (size_t i = 0; i < records.size(); ++i) {
        const ai2TacticUnit& r = records[i];
        if (static_cast<int32_t>(i) == t || r.resource == nullptr || IsAirRecord(r) || !grid_.IsValidPos(r.Hex()))
            continue;
        // Cargo aboard this transport is what the search will land, so it must not lower the hexes
        // around the transport.
        if (r.resource->IsAboard() && r.resource->GetBaseId() == tr.UnitId()) continue;
        const double strength = r.resource->GetWorth();
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS n = HexNeighbour(r.Hex(), d);
            if (!grid_.IsValidPos(n) || Blocked(blocked, n)) continue;
            if (MoveCost(n, r.MovementClass()) > r.PointsNow()) continue;
            // Reductions add up: a plain hex that units of worth 4 and 3 can both step onto falls
            // from -1 to -8.
            value_.At(n) -= strength;
        }
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!grid_.IsValidHex(x, y)) continue;
            const size_t cell = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
            if (cell < output.size() && output[cell].record >= 0) value_.At(x, y) -= output[cell].value;
            // Replaces whatever was worked out so far, so it must follow the deductions and
            // precede the capital bonus, which is added on top.
            if (operationHexes_.At(x, y) != 0) value_.At(x, y) = kSpecOperationHex;
            if (Blocked(avoid, {x, y})) continue;
            const XCountry* c = game_.GetCountry(grid_.GetCountryId(x, y));
            if (c == nullptr || !c->IsCapitalAt(x, y) || c->capitalOwnerSide == game_.GetLocalSide()) continue;
            // A capital on a plain hex comes to -1 + 15 = 14, and with one enemy unit of
            // kSpecAirKind on it to 34.
            double bonus = kSpecCapitalBonus;
            for (const ai2TacticEnemy& e : enemies) {
                if (e.unit != nullptr && e.Kind() == kSpecAirKind && e.unit->GetPosition() == XPOS{x, y})
                    bonus += kSpecBomberOnCapital;
            }
            value_.At(x, y) += bonus;
        }
    }

    State start;
    start.hex = tr.Hex();
    start.points = tr.PointsNow();
    const int32_t capacity = std::min(tr.resource->GetTransport(), kAiCargoSlots);
    // From here on mode_ means that a slot is free, which also switches on the second reach bound.
    mode_ = FillSlots(start, capacity, true);

    XByteGrid targets(w, h, 0);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (grid_.IsValidHex(x, y) && value_.At(x, y) > 0.0) targets.At(x, y) = 1;
        }
    }
    XIntGrid cargoReach;
    for (size_t s = 0; s < kAiCargoSlots; ++s) {
        const int32_t k = start.slot[s];
        if (k < 0) continue;
        const ai2TacticUnit& cargo = records[static_cast<size_t>(k)];
        if (cargo.valueGrid == nullptr) continue;
        // Works backwards from the hexes this passenger values above 0.1: first where it could
        // start walking and still arrive with its points, then the neighbours of those hexes, from
        // which the transport can land it there.
        XByteGrid good(w, h, 0);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (grid_.IsValidHex(x, y) && cargo.valueGrid->Contains(x, y) && cargo.valueGrid->At(x, y) > 0.1)
                    good.At(x, y) = 1;
            }
        }
        const int32_t points = start.slotPoints[s];
        grid_.SearchVariantB(cargoReach, cargo.MovementClass(), good, points, points, true, &blocked);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (!grid_.IsValidHex(x, y) || !cargoReach.Contains(x, y) || cargoReach.At(x, y) > points) continue;
                for (int d = 0; d < kHexDirections; ++d) {
                    const XPOS n = HexNeighbour({x, y}, d);
                    if (grid_.IsValidPos(n) && !Blocked(blocked, n)) targets.At(n) = 1;
                }
            }
        }
    }

    if (mode_) {
        for (size_t i = 0; i < records.size(); ++i) {
            const ai2TacticUnit& r = records[i];
            if (r.resource == nullptr || r.resource->IsAboard() || ai2KindIsTransport(r.Kind()) || IsAirRecord(r) ||
                !ai2KindCanCarry(tr.Kind(), r.Kind()) || r.PointsNow() < kSpecDeliveryPassengerPoints ||
                r.VariantAt(r.currentStep) != 0 || !grid_.IsValidPos(r.Hex())) {
                continue;
            }
            if (r.evalFireTarget >= 0 && static_cast<size_t>(r.evalFireTarget) < enemies.size()) {
                const ai2TacticEnemy& e = enemies[static_cast<size_t>(r.evalFireTarget)];
                // A unit whose chosen fire target is worth 4 or more stays where it is instead of
                // being carried off.
                if (e.unit != nullptr && e.unit->GetWorth() >= kSpecStrongTarget) continue;
            }
            if (defenceHold_ && defenceHold_(r)) continue;
            loadable_.At(r.Hex()) = static_cast<int32_t>(i);
        }
        // Passengers picked up on the way strike near the other side's strong units: the second
        // reach bound leads there.
        XByteGrid strike(w, h, 0);
        XPosList around;
        for (const ai2TacticEnemy& e : enemies) {
            if (e.unit == nullptr || e.hpAfterFire <= 0 || e.unit->GetWorth() < kSpecTargetStrength) continue;
            around.clear();
            // Rings 0 to 2 and then their neighbours mark hexes up to three away from the enemy
            // unit.
            grid_.CollectRings(e.unit->GetPosition(), 0, 2, around);
            for (const XPOS a : around) {
                if (!grid_.IsValidPos(a)) continue;
                for (int d = 0; d < kHexDirections; ++d) {
                    const XPOS n = HexNeighbour(a, d);
                    if (grid_.IsValidPos(n) && !Blocked(blocked, n)) strike.At(n) = 1;
                }
            }
        }
        grid_.SearchVariantB(reach2_, tr.MovementClass(), strike, start.points, start.points, true, &blocked);
    }
    grid_.SearchVariantB(reach1_, tr.MovementClass(), targets, start.points, start.points, true, &blocked);

    SearchMoveAndLoad(start, blocked, false, false);
    LogVariants();
    return bestScore_ <= kSpecWorthTaking;
}

// Makes the result of the last search the pending variant and plays it through on the grids, so
// that later searches see its hexes. The records get a variant number and a forced hex here; their
// positions and points change only in ApplyToUnits.
void ai2TrnSpecOpp::TakeBestVariant() {
    pending_ = best_;
    if (records_ == nullptr) return;
    std::vector<ai2TacticUnit>& records = *records_;
    // Old numbers go first, so a variant that was taken but never applied leaves no mark.
    // nextVariant_ is not raised here, and the next variant taken would use the same number.
    for (ai2TacticUnit& r : records) r.stepRecord[SpecSlot(r.currentStep)].variant = 0;
    for (const ai2TrnOperation& op : pending_) {
        if (ai2TacticUnit* u = FindRecord(records, op.record, op.unit))
            u->stepRecord[SpecSlot(u->currentStep)].variant = nextVariant_;
        if (ai2TacticUnit* c = FindRecord(records, op.carrierRecord, op.carrier))
            c->stepRecord[SpecSlot(c->currentStep)].variant = nextVariant_;
    }
    SizeGrids();
    operationHexes_.Fill(0);
    reserved_.Fill(0);
    occupancy_.Fill(0);
    stack_ = pending_;
    for (size_t i = 0; i < records.size(); ++i) {
        ai2TacticUnit& r = records[i];
        if (IsAirRecord(r)) continue;
        // forced_ comes from the last IsPossible and may be shorter than the list or empty, in
        // which case the unit has no forced hex.
        r.forcedHex = i < forced_.size() ? forced_[i] : kNoPos;
        if (grid_.IsValidPos(r.forcedHex)) reserved_.At(r.forcedHex) = 1;
    }
    // Play the operations on where the units stand now.
    std::vector<XPOS> at(records.size());
    // Positions are played on a copy, because a later operation starts where an earlier one ended
    // while the records still show the old hexes.
    for (size_t i = 0; i < records.size(); ++i) at[i] = records[i].Hex();
    const auto mark = [&](XPOS p) {
        if (grid_.IsValidPos(p)) operationHexes_.At(p) = 1;
    };
    const auto place = [&](size_t i, XPOS to) {
        if (grid_.IsValidPos(at[i])) occupancy_.At(at[i]) = 0;
        at[i] = to;
        if (grid_.IsValidPos(to)) occupancy_.At(to) = 1;
    };
    for (const ai2TrnOperation& op : pending_) {
        ai2TacticUnit* u = FindRecord(records, op.record, op.unit);
        ai2TacticUnit* c = FindRecord(records, op.carrierRecord, op.carrier);
        if (u == nullptr) continue;
        const auto ui = static_cast<size_t>(u - records.data());
        mark(at[ui]);
        if (c != nullptr) mark(at[static_cast<size_t>(c - records.data())]);
        mark(op.hex);
        if (op.type == kTrnLoad && c != nullptr) {
            // A loaded unit goes to its carrier's hex as played so far, not to where the carrier
            // stood at the start.
            place(ui, at[static_cast<size_t>(c - records.data())]);
        } else if (op.type == kTrnUnload || op.type == kTrnMove) {
            place(ui, op.hex);
        }
    }
}

void ai2TrnSpecOpp::SetPenaltyHexes(const ai2TrnOpList& operations) {
    SizeGrids();
    penalty_.Fill(0.0);
    for (const ai2TrnOperation& op : operations) {
        if (grid_.IsValidPos(op.hex)) penalty_.At(op.hex) = kSpecPenalty;
    }
}

// The returned grid belongs to this object and is overwritten by the next call here or to
// IsPossible.
const XDoubleGrid* ai2TrnSpecOpp::PreparePenalty() {
    SetPenaltyHexes(pending_);
    return &penalty_;
}

// Tests whether the ground units not named in the operations can still be placed when the
// variant's hexes are penalised. On success forced_ holds the new hex for each unit that has to
// make room, ready for TakeBestVariant; a failed call leaves the earlier forced_ in place.
bool ai2TrnSpecOpp::IsPossible(const ai2TrnOpList& operations, const XByteGrid& blocked, const XDoubleGrid* context,
                               ai2MoveStorage& store) {
    if (records_ == nullptr) return false;
    std::vector<ai2TacticUnit>& records = *records_;
    SetPenaltyHexes(operations);
    std::vector<uint8_t> named(records.size(), 0);
    for (const ai2TrnOperation& op : operations) {
        for (const ai2TacticUnit* r :
             {FindRecord(records, op.record, op.unit), FindRecord(records, op.carrierRecord, op.carrier)}) {
            if (r == nullptr) continue;
            named[static_cast<size_t>(r - records.data())] = 1;
            if (grid_.IsValidPos(r->Hex())) penalty_.At(r->Hex()) = kSpecPenalty;
        }
    }
    ai2Move move(grid_, blocked, store);
    std::vector<size_t> index;
    for (size_t i = 0; i < records.size(); ++i) {
        if (named[i] || records[i].resource == nullptr || IsAirRecord(records[i])) continue;
        // The evaluation runs on copies, so records[i] keeps the present hex while move.open[j]
        // shows the planned one. index leads from j back to i, which requires that the order of
        // open stays the same.
        move.open.push_back(records[i]);
        index.push_back(i);
    }
    if (!move.Evaluate(context, false, false, &penalty_)) return false;
    const auto penalised = [&](XPOS p) { return grid_.IsValidPos(p) && penalty_.At(p) < kSpecPenaltyEps; };
    // Must run before the loop below, which puts penalties on planned hexes and would make this
    // test fail.
    for (const ai2TacticUnit& u : move.open) {
        if (penalised(u.Hex())) return false;
    }
    forced_.assign(records.size(), kNoPos);
    // Displacement spreads: if A stands on an operation hex and is planned onto B's hex, that hex
    // gets the penalty and B must take its own planned hex as well. A later record can displace an
    // earlier one, hence the repeated passes.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t j = 0; j < move.open.size(); ++j) {
            const size_t i = index[j];
            if (forced_[i] != kNoPos || !penalised(records[i].Hex())) continue;
            forced_[i] = move.open[j].Hex();
            if (grid_.IsValidPos(forced_[i])) penalty_.At(forced_[i]) = kSpecMakeRoom;
            changed = true;
        }
    }
    aiLog("possible");
    return true;
}

// Writes the pending operations into the current step of the records, in list order, because a
// later one builds on the hex and points left by an earlier one.
void ai2TrnSpecOpp::ApplyToUnits(std::vector<ai2TacticUnit>& records) {
    if (pending_.empty()) return;  // nothing taken: no variant number is spent
    for (const ai2TrnOperation& op : pending_) {
        ai2TacticUnit* u = FindRecord(records, op.record, op.unit);
        if (u == nullptr) continue;
        const size_t s = SpecSlot(u->currentStep);
        switch (op.type) {
            case kTrnLoad: {
                const ai2TacticUnit* c = FindRecord(records, op.carrierRecord, op.carrier);
                if (c != nullptr) u->path[s] = c->Hex();
                u->movePoints[s] -= kBoardingCost;
                u->stepRecord[s].action = kActionLoaded;
                u->stepCode[s] = kCodeBoard;
                break;
            }
            case kTrnUnload:
                u->movePoints[s] -= MoveCost(op.hex, u->MovementClass());
                u->path[s] = op.hex;
                u->stepRecord[s].action = kActionToUnload;
                u->stepCode[s] = kCodeApplied;
                break;
            case kTrnMove: {
                const int32_t mc = u->MovementClass();
                // The distance is measured from the old path entry, so this must come before path
                // is overwritten. Classes 5 and 6 pay 10 per hex, 30 for three hexes; the others
                // pay the cost of the hex they enter.
                u->movePoints[s] -= (mc == 5 || mc == 6) ? 10 * HexDistanceBetween(u->path[s], op.hex)
                                                         : MoveCost(op.hex, mc);
                u->stepRecord[s].action = ai2KindIsTransport(u->Kind()) ? kActionNone : kActionUnloaded;
                u->path[s] = op.hex;
                u->stepCode[s] = kCodeApplied;
                break;
            }
            default:
                break;
        }
    }
    // Filing the list and raising the number belong together: variant n sits at index n - 1, which
    // IssueVariant relies on.
    recorded_.push_back(pending_);
    pending_.clear();
    ++nextVariant_;
}

// Variant numbers start at 1; 0 means no variant, and a number not yet filed is ignored.
void ai2TrnSpecOpp::IssueVariant(int32_t variant) {
    if (variant <= 0 || static_cast<size_t>(variant) > recorded_.size()) return;
    // Works on a copy, so the loop does not depend on recorded_ staying unchanged while commands
    // are handed to the sink.
    const ai2TrnOpList ops = recorded_[static_cast<size_t>(variant - 1)];
    for (const ai2TrnOperation& op : ops) {
        if (op.unit == nullptr) continue;
        XBasicCmdPtr command;
        const int32_t carrierId = op.carrier ? op.carrier->GetUnitId() : 0;
        switch (op.type) {
            case kTrnLoad:
                command = std::make_unique<XLoadCmd>(carrierId, op.unit->GetUnitId());
                break;
            case kTrnUnload:
                command = std::make_unique<XUnloadCmd>(carrierId, op.unit->GetUnitId(), op.hex.x, op.hex.y);
                break;
            case kTrnMove:
                // The start hex is read when the command is built, after the earlier ones were
                // offered, so it is the unit's position at that moment and not the one from
                // planning.
                command = std::make_unique<XMoveCmd>(op.unit->GetUnitId(), op.unit->GetPosition(), op.hex);
                break;
            default:
                continue;
        }
        ai2OfferCommand(game_, sink_, std::move(command), ai2IssueError::kSpecialOperation);
    }
}

// Only sets cells to 1 and clears none, so the caller can collect marks from several sources in
// one grid.
void ai2TrnSpecOpp::MarkRecordedHexes(XByteGrid& grid) const {
    for (const ai2TrnOpList& ops : recorded_) {
        for (const ai2TrnOperation& op : ops) {
            if (grid.Contains(op.hex.x, op.hex.y)) grid.At(op.hex) = 1;
        }
    }
}
