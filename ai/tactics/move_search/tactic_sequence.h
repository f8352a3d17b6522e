#pragma once
// Planned unit moves indexed by hex: which move starts on a hex, which ends on it, and which
// moves pass through it at which step. Nodes come from pools of fixed-size blocks, one pool per
// hex, so building many small lists allocates little.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

class XHexGrid;
class XUnit;
class ai2HexNodeList;

// One planned move: the moving unit and up to 15 step hexes.
struct ai2SequenceMove {
    static constexpr int32_t kMaxSteps = 15;
    XUnit* unit = nullptr;
    int32_t stepCount = 0;
    std::array<XPOS, kMaxSteps> steps{};
};

struct ai2SequenceNode {
    int32_t record = -1;
    int32_t step = -1;
    ai2HexNodeList* list = nullptr;
    ai2SequenceNode* next = nullptr;
};

class ai2NodePool {
public:
    explicit ai2NodePool(int32_t blockSize = 64) : blockSize_(blockSize > 0 ? blockSize : 1) {}
    // A returned node first, else the next free node of the newest block, else a new block.
    ai2SequenceNode* Alloc();
    void Free(ai2SequenceNode* node);

private:
    int32_t blockSize_;
    std::vector<std::unique_ptr<ai2SequenceNode[]>> blocks_;
    int32_t nextFree_ = 0;
    ai2SequenceNode* freeList_ = nullptr;
};

class ai2HexNodeList {
public:
    explicit ai2HexNodeList(ai2NodePool* pool) : pool_(pool) {}
    ai2SequenceNode* PushFront(int32_t record, int32_t step);
    // Gives every node back to the pool.
    void Release();
    int32_t Count() const { return count_; }
    const ai2SequenceNode* Head() const { return head_; }

private:
    ai2NodePool* pool_;
    ai2SequenceNode* head_ = nullptr;
    int32_t count_ = 0;
};

class ai2TacticSequence {
public:
    ai2TacticSequence();
    virtual ~ai2TacticSequence();
    ai2TacticSequence(const ai2TacticSequence&) = delete;
    ai2TacticSequence& operator=(const ai2TacticSequence&) = delete;

    // Fills the tables for the moves on the grid (the per-hex cells are made for its size).
    void Build(const std::vector<ai2SequenceMove>& moves, const XHexGrid& grid);
    // The move's step count minus 1 (a count outside 0..15 counts as its nearest bound).
    int32_t LastStepIndex(int32_t record) const;

    int32_t StartIndex(XPOS hex) const {
        return startIndex_.Contains(hex.x, hex.y) ? startIndex_.At(hex) : -1;
    }
    int32_t EndIndex(XPOS hex) const { return endIndex_.Contains(hex.x, hex.y) ? endIndex_.At(hex) : -1; }
    // The moves passing through the hex, latest pushed first: {record, step}.
    std::vector<std::array<int32_t, 2>> PassingThrough(XPOS hex) const;
    const ai2SequenceNode* StepNode(int32_t record, int32_t step) const;
    int32_t LastStep(int32_t record) const { return lastStep_[static_cast<size_t>(record)]; }

private:
    struct Cell {
        ai2NodePool pool;
        ai2HexNodeList list{nullptr};
    };
    const ai2HexNodeList* CellAt(XPOS hex) const;

    const std::vector<ai2SequenceMove>* moves_ = nullptr;
    int32_t width_ = 0, height_ = 0;
    std::vector<std::unique_ptr<Cell>> cells_;
    std::vector<int32_t> visited_;
    std::vector<int32_t> lastStep_;
    std::vector<ai2SequenceNode*> stepNodes_;
    std::vector<int32_t> marks_;
    XIntGrid startIndex_;
    XIntGrid endIndex_;
};
