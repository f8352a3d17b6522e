/*
 * Turns a list of planned moves into lookup tables by hex and by step. Build comes first and does
 * the filling: it notes start and end hexes, then pushes one node per on-grid step into the list
 * of that hex and keeps the node's address in a flat step table. The queries only read these
 * tables. Nodes live in the pools of the hex cells, so a node pointer holds until the next Build
 * or the end of the object. The move list is kept by address and must outlive calls to
 * LastStepIndex.
 */
#include "ai/tactics/move_search/tactic_sequence.h"

#include <algorithm>

#include "model/grid/hex_grid.h"
#include "model/units/unit.h"

namespace {

constexpr int32_t kSequenceBuildBlock = 4096;

int32_t SequenceSteps(const ai2SequenceMove& m) {
    return std::clamp(m.stepCount, 0, ai2SequenceMove::kMaxSteps);
}

}  // namespace

ai2SequenceNode* ai2NodePool::Alloc() {
    if (freeList_ != nullptr) {
        ai2SequenceNode* node = freeList_;
        // The link must be read before the node is reset, or the rest of the free list is lost.
        freeList_ = node->next;
        *node = ai2SequenceNode{};
        return node;
    }
    // nextFree_ counts inside the newest block only; with a block size of 64 the 65th fresh node
    // opens a second block. Each block is its own array, so growing blocks_ never moves nodes
    // already handed out.
    if (blocks_.empty() || nextFree_ >= blockSize_) {
        blocks_.push_back(std::make_unique<ai2SequenceNode[]>(static_cast<size_t>(blockSize_)));
        nextFree_ = 0;
    }
    return &blocks_.back()[static_cast<size_t>(nextFree_++)];
}

// The node must come from this pool and be returned once; a second return would make it its own
// successor. Its record and step stay readable until Alloc resets it.
void ai2NodePool::Free(ai2SequenceNode* node) {
    node->next = freeList_;
    freeList_ = node;
}

ai2SequenceNode* ai2HexNodeList::PushFront(int32_t record, int32_t step) {
    ai2SequenceNode* node = pool_->Alloc();
    node->record = record;
    node->step = step;
    node->list = this;
    node->next = head_;
    head_ = node;
    ++count_;
    return node;
}

void ai2HexNodeList::Release() {
    while (head_ != nullptr) {
        // Free overwrites the node's link, so the successor is saved first.
        ai2SequenceNode* next = head_->next;
        pool_->Free(head_);
        head_ = next;
    }
    count_ = 0;
}

ai2TacticSequence::ai2TacticSequence() = default;
ai2TacticSequence::~ai2TacticSequence() = default;

void ai2TacticSequence::Build(const std::vector<ai2SequenceMove>& moves, const XHexGrid& grid) {
    moves_ = &moves;
    const size_t n = moves.size();
    width_ = grid.GetWidth();
    height_ = grid.GetHeight();
    // One cell with its own pool per hex of the grid.
    cells_.clear();
    cells_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (auto& c : cells_) {
        // The cell sits on the heap because its list points to the pool beside it and its nodes
        // point back to the list; neither address may change.
        c = std::make_unique<Cell>();
        c->list = ai2HexNodeList(&c->pool);
    }

    visited_.assign(n, 0);
    lastStep_.assign(n, 0);
    ai2NodePool buildPool(kSequenceBuildBlock);
    std::vector<ai2HexNodeList> handles(n, ai2HexNodeList(&buildPool));
    stepNodes_.assign(n * ai2SequenceMove::kMaxSteps, nullptr);
    marks_.assign(n, 0);

    startIndex_.Resize(width_, height_, -1);
    for (size_t i = 0; i < n; ++i) {
        const XUnit* unit = moves[i].unit;
        // When two moves share a start hex the later one in the list wins; end hexes follow the
        // same rule below.
        if (unit && startIndex_.Contains(unit->pos.x, unit->pos.y))
            startIndex_.At(unit->pos) = static_cast<int32_t>(i);
    }
    endIndex_.Resize(width_, height_, -1);
    for (size_t i = 0; i < n; ++i) {
        const int32_t steps = SequenceSteps(moves[i]);
        if (steps == 0) continue;
        const XPOS last = moves[i].steps[static_cast<size_t>(steps - 1)];
        if (endIndex_.Contains(last.x, last.y)) endIndex_.At(last) = static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < n; ++i) {
        const int32_t steps = SequenceSteps(moves[i]);
        for (int32_t j = 0; j < steps; ++j) {
            const XPOS at = moves[i].steps[static_cast<size_t>(j)];
            // A step off the grid is left out, and its entry in stepNodes_ stays null.
            if (at.x < 0 || at.y < 0 || at.x >= width_ || at.y >= height_) continue;
            Cell& cell =
                *cells_[static_cast<size_t>(at.x) + static_cast<size_t>(at.y) * static_cast<size_t>(width_)];
            // Every move owns 15 entries whatever its length, so step 3 of move 2 is entry 33.
            stepNodes_[i * ai2SequenceMove::kMaxSteps + static_cast<size_t>(j)] =
                cell.list.PushFront(static_cast<int32_t>(i), j);
            handles[i].PushFront(static_cast<int32_t>(i), j);
        }
    }
    for (size_t i = 0; i < n; ++i) lastStep_[i] = LastStepIndex(static_cast<int32_t>(i));
    for (ai2HexNodeList& h : handles) h.Release();
}

// Gives -1 before Build, for a record out of range and for a move without steps; a step count of
// 20 is clamped to 15 and gives 14.
int32_t ai2TacticSequence::LastStepIndex(int32_t record) const {
    if (moves_ == nullptr || record < 0 || static_cast<size_t>(record) >= moves_->size()) return -1;
    return SequenceSteps((*moves_)[static_cast<size_t>(record)]) - 1;
}

const ai2HexNodeList* ai2TacticSequence::CellAt(XPOS hex) const {
    // Before Build width and height are 0, so every hex fails here and cells_ is not touched.
    if (hex.x < 0 || hex.y < 0 || hex.x >= width_ || hex.y >= height_) return nullptr;
    return &cells_[static_cast<size_t>(hex.x) + static_cast<size_t>(hex.y) * static_cast<size_t>(width_)]
                ->list;
}

std::vector<std::array<int32_t, 2>> ai2TacticSequence::PassingThrough(XPOS hex) const {
    std::vector<std::array<int32_t, 2>> out;
    const ai2HexNodeList* list = CellAt(hex);
    for (const ai2SequenceNode* n = list ? list->Head() : nullptr; n != nullptr; n = n->next) {
        out.push_back({n->record, n->step});
    }
    return out;
}

// Null also stands for a step past the move's own count, as those entries were never filled.
const ai2SequenceNode* ai2TacticSequence::StepNode(int32_t record, int32_t step) const {
    if (record < 0 || step < 0 || step >= ai2SequenceMove::kMaxSteps ||
        static_cast<size_t>(record) * ai2SequenceMove::kMaxSteps >= stepNodes_.size()) {
        return nullptr;
    }
    return stepNodes_[static_cast<size_t>(record) * ai2SequenceMove::kMaxSteps + static_cast<size_t>(step)];
}
