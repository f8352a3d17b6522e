#pragma once
// Candidate moves of the move search and the store that keeps them. A move is a full copy of the
// records of the units taking part, advanced by some steps, with a score; the store keeps the five
// best unexplored moves and owns every move it holds.
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ai/tactics/command_sink.h"
#include "ai/tactics/tactic_records.h"
#include "model/grid/value_grid.h"

class XGameData;
class XHexGrid;
class ai2MoveStorage;

// The transport special operations as a move sees them: the penalty grid of the pending variant,
// its application to the records and the commands of a recorded variant.
class ai2MoveSpecialOps {
public:
    virtual ~ai2MoveSpecialOps() = default;
    // 0 everywhere and -3000 on the hexes of the pending variant's operations.
    virtual const XDoubleGrid* PreparePenalty() = 0;
    virtual void ApplyToUnits(std::vector<ai2TacticUnit>& records) = 0;
    // Appends the commands of recorded variant v (0 does nothing).
    virtual void IssueVariant(int32_t variant) = 0;
};

// The candidate hexes of one open record and its place in the assignment search.
struct ai2MoveVariant {
    static constexpr size_t kMaxCandidates = 140;
    XPOS destination = kNoPos;
    XPOS bestAlternative = kNoPos;
    XPOS savedDestination = kNoPos;
    XPOS start = kNoPos;
    double destinationValue = 0.0;
    double bestGain = 0.0;
    int32_t group = -1;
    int32_t visitStamp = 0;
    // At most kMaxCandidates: further hexes are not offered to the unit.
    std::vector<XPOS> candidates;
    XDoubleGrid spread;

    bool AddCandidate(XPOS hex) {
        if (candidates.size() >= kMaxCandidates) return false;
        candidates.push_back(hex);
        return true;
    }
};

// One cell of AssignDestinations' output.
struct ai2AssignCell {
    double value = 0.0;
    int32_t record = -1;
};

class ai2Move {
public:
    // Occupancy values from this up mark hexes held by placed records.
    static constexpr int32_t kPlacedMark = 4000;
    static constexpr double kRefused = -1e10;
    // A hex lists at most this many records that may end on it.
    static constexpr size_t kMaxPerHex = 100;

    ai2Move(XHexGrid& grid, const XByteGrid& blocked, ai2MoveStorage& store);
    virtual ~ai2Move();
    ai2Move(const ai2Move&) = delete;
    ai2Move& operator=(const ai2Move&) = delete;

    // Adds at most one successor to the owning store.
    void Expand(bool advance);
    bool CanOrderPlaced() const;

    // Advances every open record one step; false (score -1e10) when the move is not acceptable.
    bool Evaluate(const XDoubleGrid* context, bool advance, bool applyOperations, const XDoubleGrid* penalty);
    void SpreadValues(const XDoubleGrid* context, const XDoubleGrid* penalty);
    // Assigns the open units to hexes of their lists; output cells (grid of the map's size) get
    // the record index and half the unit's value at each assigned hex.
    bool AssignDestinations(const std::vector<XPosList>& candidates, std::vector<ai2AssignCell>& output,
                            XPOS excluded);
    void FreeVariants();
    // Turns the records' planned steps into commands (see move_commands.cpp); false when a load,
    // unload or hop the rules refuse ended the issuing.
    bool IssueCommands(XGameData& game, const ai2CommandSink& sink, std::vector<ai2TacticUnit>& records,
                       bool rebase);

    double score = 0.0;
    std::vector<ai2TacticUnit> placed;
    std::vector<ai2TacticUnit> open;
    std::vector<ai2MoveVariant> variants;
    uint8_t variantGridsReady = 0;
    ai2MoveSpecialOps* specialOps = nullptr;
    const XDoubleGrid* context = nullptr;

    // What the last assignment search did: the rounds it ran, the length of the cycle of rounds
    // it found repeating (0 when none) and the rounds of that cycle it skipped.
    struct AssignmentRounds {
        int32_t run = 0;
        int32_t period = 0;
        int32_t skipped = 0;
    };
    AssignmentRounds LastAssignmentRounds() const { return lastRounds_; }

    XHexGrid& Grid() const { return grid_; }
    const XByteGrid& Blocked() const { return blocked_; }
    ai2MoveStorage& Store() const { return store_; }

private:
    double Value(size_t record, XPOS hex) const;
    bool IsBlocked(XPOS hex) const;
    // The evaluation's grids (occupancy, assignment, candidate lists) and the seeding steps.
    void BuildEvaluationGrids(bool marksSettingDown);
    void ListCandidate(size_t record, XPOS hex);
    void Assign(size_t record, XPOS hex);
    void Unassign(XPOS hex);
    void SeedUnit(size_t record, bool addCandidates, bool reachCandidates, bool auraTest);
    void AddReachCandidates(size_t record, bool auraTest);
    void PlaceForcedHexes();
    class AssignmentSearch;
    class CommandIssuer;
    bool ResolveAssignment();
    bool IsReserved(const ai2TacticUnit& u) const;
    static bool MovesByReach(const ai2TacticUnit& u);
    int32_t Occupancy(XPOS hex) const;
    int32_t AssignedAt(XPOS hex) const;
    int32_t Index(XPOS hex) const;

    XHexGrid& grid_;
    const XByteGrid& blocked_;
    ai2MoveStorage& store_;
    // Evaluation state, valid during Evaluate and AssignDestinations.
    XIntGrid occupancy_;
    XIntGrid assignment_;
    std::unordered_map<int32_t, std::vector<int32_t>> listed_;
    std::vector<uint8_t> reserved_;
    bool restored_ = false;
    // The hex AssignDestinations may not give to any unit.
    XPOS excluded_ = kNoPos;
    AssignmentRounds lastRounds_;
    // The odometer of placed records' directions for expansions.
    std::vector<int32_t> directions_;
};

class ai2MoveStorage {
public:
    static constexpr size_t kFrontierSize = 5;

    ai2MoveStorage() = default;
    virtual ~ai2MoveStorage();
    ai2MoveStorage(const ai2MoveStorage&) = delete;
    ai2MoveStorage& operator=(const ai2MoveStorage&) = delete;

    // Offers a move to the frontier; the store owns it whether it keeps or deletes it.
    void Add(std::unique_ptr<ai2Move> move);
    // False when the frontier is empty; else keeps its two best moves.
    bool KeepBest();
    // The highest-scored move of the current list (the first of equal scores); null when empty.
    ai2Move* BestDone() const;
    // Takes every frontier move out (the frontier is then empty).
    std::list<std::unique_ptr<ai2Move>> TakeFrontier();
    // The end of a pass: the current moves go to the done list, the explored ones become current.
    void EndPass(std::list<std::unique_ptr<ai2Move>> explored);
    // Expands every frontier move with the advance flag, then makes them the current moves.
    void ExpandAll();

    const std::list<std::unique_ptr<ai2Move>>& Frontier() const { return frontier_; }
    const std::list<std::unique_ptr<ai2Move>>& Current() const { return current_; }
    const std::list<std::unique_ptr<ai2Move>>& Done() const { return done_; }

private:
    std::list<std::unique_ptr<ai2Move>> frontier_;  // ascending score
    std::list<std::unique_ptr<ai2Move>> current_;
    std::list<std::unique_ptr<ai2Move>> done_;
};
