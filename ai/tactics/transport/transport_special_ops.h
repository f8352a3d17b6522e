#pragma once
// Transport special operations: a short sequence of one transport's moves, loads and unloads in
// this turn (a variant), found by a depth-first search over the transport's steps. A pick-up
// search gathers the transport's own cargo from the hexes beside it; a delivery search sets its
// cargo down where the cargo is worth most, and may pick up passengers on the way. The best
// variant is checked against the other units (can they make room?), written into the records
// under a variant number and later issued as game commands. One object serves every candidate
// move of one move search; the search is bounded by a node count, never by time.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/tactics/command_sink.h"
#include "ai/tactics/move_search/move_store.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XGameData;
class XHexGrid;

enum ai2TrnOperationType : int32_t {
    kTrnLoad = 1,    // the unit boards the carrier at the carrier's hex
    kTrnUnload = 2,  // the unit leaves the carrier for the hex
    kTrnMove = 3,    // the transport moves to the hex
};

struct ai2TrnOperation {
    ai2RealUnit* unit = nullptr;
    int32_t record = -1;
    int32_t carrierRecord = -1;
    ai2RealUnit* carrier = nullptr;
    XPOS hex = kNoPos;
    int32_t type = 0;
};
using ai2TrnOpList = std::vector<ai2TrnOperation>;

class ai2TrnSpecOpp : public ai2MoveSpecialOps {
public:
    // A search ends with the best variant found once it has visited this many levels.
    static constexpr int32_t kMaxNodes = 1000000;
    // Boarding or leaving a transport costs this many move points.
    static constexpr int32_t kBoardingCost = 10;

    ai2TrnSpecOpp(XGameData& game, ai2CommandSink sink);
    ~ai2TrnSpecOpp() override;
    ai2TrnSpecOpp(const ai2TrnSpecOpp&) = delete;
    ai2TrnSpecOpp& operator=(const ai2TrnSpecOpp&) = delete;

    // Variant numbers start again at 1; every grid, list and recorded variant is emptied.
    void Reset();
    // The transport in record t gathers its cargo waiting beside its way: true when a variant
    // better than -1 was found (then the best variant is cut before it would stand where other
    // units are).
    bool SearchPickUp(int32_t t, std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies,
                      const XByteGrid& blocked);
    // The transport sets its cargo down (and may take passengers aboard first); avoid marks hexes
    // whose capital bonus is not counted, threat is the total threat, output the assignment of
    // the other units (per hex: the record assigned there and its worth).
    bool SearchDelivery(int32_t t, std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies,
                        const XByteGrid& blocked, const XByteGrid& avoid, const XIntGrid& threat,
                        const std::vector<ai2AssignCell>& output);
    // The best variant becomes the pending one: its records get the next variant number at their
    // current step, its hexes are marked, and the units that must make room get their forced hexes.
    void TakeBestVariant();
    // Whether the other records can leave every hex the operations need (evaluated as a move of
    // their own over the blocked grid); on success the records standing in the way get the hexes
    // they must go to as forced hexes (taken by TakeBestVariant).
    bool IsPossible(const ai2TrnOpList& operations, const XByteGrid& blocked, const XDoubleGrid* context,
                    ai2MoveStorage& store);
    // Writes the pending variant into the records (at their current steps) and records it.
    void ApplyToUnits(std::vector<ai2TacticUnit>& records) override;
    // Appends the commands of recorded variant v (1-based; 0 and unknown numbers do nothing).
    void IssueVariant(int32_t variant) override;
    const XDoubleGrid* PreparePenalty() override;
    void SetPenaltyHexes(const ai2TrnOpList& operations);
    // Sets 1 on the hex of every operation of every recorded variant.
    void MarkRecordedHexes(XByteGrid& grid) const;

    // A unit the delivery search must leave where it is (its defending plan holds it there).
    void SetDefenceHold(std::function<bool(const ai2TacticUnit&)> hold) { defenceHold_ = std::move(hold); }

    const ai2TrnOpList& BestVariant() const { return best_; }
    double BestScore() const { return bestScore_; }
    int32_t NodeCount() const { return nodes_; }
    const std::vector<ai2TrnOpList>& RecordedVariants() const { return recorded_; }
    const XByteGrid& OperationHexes() const { return operationHexes_; }
    const XByteGrid& ReservedHexes() const { return reserved_; }
    const std::vector<XPOS>& ForcedHexes() const { return forced_; }

private:
    struct State {
        int32_t points = 0;
        XPOS hex = kNoPos;
        double score = 0.0;
        std::array<int32_t, kAiCargoSlots> slot{-1, -1, -1, -1};
        std::array<int32_t, kAiCargoSlots> slotPoints{-1, -1, -1, -1};
    };
    // The saved cells of one hex.
    struct Cells {
        XPOS hex;
        uint8_t visited, occupied;
        double value;
    };

    void SearchMoveAndLoad(const State& state, const XByteGrid& blocked, bool noMoreMoves, bool pickUp);
    void SearchUnload(const State& state, const XByteGrid& blocked, bool noMoreMoves);
    // The transport's moves from the state, each searched by next (with the child's flag).
    template <class Next>
    void TryMoves(const State& state, const XByteGrid& blocked, bool pickUp, bool ringChildStops,
                  bool stepChildStops, Next next);
    // The reach bound: the transport can still get to where the search is worth going on.
    bool WithinReach(const State& state) const;
    void Record(double score);
    Cells Save(XPOS hex) const;
    void Restore(const Cells& c);
    bool Blocked(const XByteGrid& blocked, XPOS hex) const;
    bool Occupied(XPOS hex) const { return occupancy_.At(hex) != 0; }
    int32_t MoveCost(XPOS hex, int32_t moveClass) const;
    // Search setup shared by both searches; false when the transport may not be searched.
    bool Begin(int32_t t, std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies);
    // The start state with the transport's cargo aboard or boarding in its slots; false when
    // every slot below limit is filled.
    bool FillSlots(State& start, int32_t limit, bool markFree);
    void LogVariants() const;
    // The record an operation names, found by its resource when the index no longer fits.
    ai2TacticUnit* FindRecord(std::vector<ai2TacticUnit>& records, int32_t index, const ai2RealUnit* unit) const;
    void SizeGrids();

    XGameData& game_;
    XHexGrid& grid_;
    ai2CommandSink sink_;
    std::function<bool(const ai2TacticUnit&)> defenceHold_;

    std::array<uint8_t, kAiCargoSlots> slotFree_{};
    XByteGrid occupancy_;
    XByteGrid operationHexes_;
    XByteGrid reserved_;
    XByteGrid visited_;
    const XIntGrid* threat_ = nullptr;
    XIntGrid ownThreat_;
    XIntGrid reach1_;
    XIntGrid reach2_;
    XIntGrid loadable_;
    XDoubleGrid penalty_;
    XDoubleGrid value_;
    double bestScore_ = 0.0;
    ai2TrnOpList best_;
    ai2TrnOpList stack_;
    ai2TrnOpList pending_;
    std::vector<XPOS> forced_;
    bool mode_ = false;
    int32_t nodes_ = 0;
    int32_t loadsInProgress_ = 0;
    int32_t nextVariant_ = 1;
    std::vector<ai2TrnOpList> recorded_;

    // The search in progress.
    std::vector<ai2TacticUnit>* records_ = nullptr;
    std::vector<ai2TacticEnemy>* enemies_ = nullptr;
    int32_t transport_ = -1;
};
