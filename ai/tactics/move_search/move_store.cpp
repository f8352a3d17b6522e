/*
 * Does the bookkeeping of a search over unit moves. A move makes at most one successor per call
 * and offers it to the store when its evaluation accepts it. The store passes moves from the
 * frontier of unexplored ones to the current list and then to the done list. A search round trims
 * the frontier with KeepBest, empties it with TakeFrontier, expands what it took and hands that
 * back through EndPass. The moves are taken out first because expanding them adds to the same
 * frontier.
 */
#include "ai/tactics/move_search/move_store.h"

#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

ai2Move::ai2Move(XHexGrid& grid, const XByteGrid& blocked, ai2MoveStorage& store)
    : grid_(grid), blocked_(blocked), store_(store) {}

ai2Move::~ai2Move() = default;

void ai2Move::FreeVariants() {
    variants.clear();
    variantGridsReady = 0;
}

void ai2Move::Expand(bool advance) {
    auto child = std::make_unique<ai2Move>(grid_, blocked_, store_);
    child->specialOps = specialOps;
    child->score = score;
    if (placed.empty()) {
        child->open = open;
        const XDoubleGrid* penalty = specialOps ? specialOps->PreparePenalty() : nullptr;
        if (child->Evaluate(nullptr, advance, true, penalty)) store_.Add(std::move(child));
        return;
    }
    // One turn of the odometer over the placed records' directions (6 stands still).
    if (directions_.size() != placed.size()) directions_.assign(placed.size(), 0);
    // The first digit below 6 goes up and those before it return to 0, so {6, 2} becomes {0, 3}.
    // With no digit below 6 the combinations are used up and no successor is added. The counter
    // stays in the move, so a later call goes on from there.
    size_t turn = 0;
    while (turn < directions_.size() && directions_[turn] >= 6) ++turn;
    if (turn == directions_.size()) return;
    directions_[turn] += 1;
    for (size_t i = 0; i < turn; ++i) directions_[i] = 0;

    child->placed = placed;
    for (size_t i = 0; i < child->placed.size(); ++i) {
        ai2TacticUnit& u = child->placed[i];
        if (u.currentStep + 1 >= kAiSteps) return;  // no step left in the record
        const XPOS from = u.Hex();
        const XPOS offset = GetHexNeighbourOffset(directions_[i]);
        const XPOS to{from.x + offset.x, from.y + offset.y};
        const int32_t points = u.PointsNow() - grid_.GetMoveCostChecked(to.x, to.y, u.MovementClass());
        if (to != from && (IsBlocked(to) || points < 0)) return;
        u.currentStep += 1;
        u.path[static_cast<size_t>(u.currentStep)] = to;
        u.movePoints[static_cast<size_t>(u.currentStep)] = points;
    }
    child->open = open;
    const XDoubleGrid* penalty = specialOps ? specialOps->PreparePenalty() : nullptr;
    // The placed records have just taken a step, so the open ones advance too, whatever the
    // advance argument says.
    if (child->Evaluate(nullptr, true, false, penalty)) store_.Add(std::move(child));
}

// Marks records whose entered hex is not the previous hex of another unmarked record, and repeats
// until nothing changes. If A goes from 1 to 2 and B from 2 to 3, B is marked first and A in the
// next round; two records swapping hexes hold each other, so the result is false.
bool ai2Move::CanOrderPlaced() const {
    std::vector<uint8_t> marked(placed.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < placed.size(); ++i) {
            if (marked[i]) continue;
            const XPOS enters = placed[i].Hex();
            bool held = false;
            for (size_t j = 0; j < placed.size() && !held; ++j) {
                if (j == i || marked[j]) continue;
                held = placed[j].path[static_cast<size_t>(ai2TacticUnit::Clamp(placed[j].currentStep - 1))] ==
                       enters;
            }
            if (!held) {
                marked[i] = 1;
                changed = true;
            }
        }
    }
    for (uint8_t m : marked) {
        if (!m) return false;
    }
    return true;
}

bool ai2Move::IsBlocked(XPOS hex) const {
    return !blocked_.Contains(hex.x, hex.y) || blocked_.At(hex) != 0;
}

ai2MoveStorage::~ai2MoveStorage() = default;

void ai2MoveStorage::Add(std::unique_ptr<ai2Move> move) {
    if (!move) return;
    if (frontier_.size() >= kFrontierSize) {
        if (!(move->score > frontier_.front()->score)) return;  // deleted here
        frontier_.pop_front();
    }
    auto at = frontier_.begin();
    while (at != frontier_.end() && move->score > (*at)->score) ++at;
    // The new move goes before the first score not below its own, so of equal scores the newest is
    // dropped first: 3 offered to a full 1, 2, 3, 4, 5 removes 1 and lands before the old 3.
    frontier_.insert(at, std::move(move));
}

bool ai2MoveStorage::KeepBest() {
    if (frontier_.empty()) return false;
    while (frontier_.size() > 2) frontier_.pop_front();
    return true;
}

ai2Move* ai2MoveStorage::BestDone() const {
    ai2Move* best = nullptr;
    for (const auto& m : current_) {
        if (best == nullptr || m->score > best->score) best = m.get();
    }
    return best;
}

std::list<std::unique_ptr<ai2Move>> ai2MoveStorage::TakeFrontier() {
    std::list<std::unique_ptr<ai2Move>> work;
    work.swap(frontier_);
    return work;
}

void ai2MoveStorage::EndPass(std::list<std::unique_ptr<ai2Move>> explored) {
    // Splicing relinks the list nodes, so pointers to the moves stay valid. The current list must
    // be emptied before the explored moves go in, or the two passes would mix.
    done_.splice(done_.end(), current_);
    current_.splice(current_.end(), explored);
}

void ai2MoveStorage::ExpandAll() {
    std::list<std::unique_ptr<ai2Move>> work = TakeFrontier();
    for (const auto& m : work) m->Expand(true);
    current_.splice(current_.end(), work);
}
