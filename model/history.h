#pragma once
// A game's command history: the ordered commands of a game with the position of the next one to
// apply. This is the part the game state asks today; the command classes and the full history
// (appending, applying, undo, frames, script export) build on it.
//
// Until commands exist a history holds none, and every question is answered for an empty
// history. The questions are virtual so that the game-state tests can answer them with a fake.
#include <cstdint>

#include "core/stream.h"

class XGameData;

class XHistory {
public:
    explicit XHistory(XGameData& owner) : owner_(owner) {}
    virtual ~XHistory() = default;
    XHistory(const XHistory&) = delete;
    XHistory& operator=(const XHistory&) = delete;

    XGameData& GetOwner() const { return owner_; }
    virtual int32_t Count() const { return 0; }

    // --- Moving commands ---

    // Reads command frames until the stream ends (one frame with oneFrame); false when nothing
    // could be read.
    virtual bool Read(XStream& stream, bool oneFrame) { return false; }
    // Moves commands to the end of the target (every one, or the applied ones only).
    virtual void AppendTo(XHistory& target, bool makePending, bool appliedOnly) {}
    // Applies every command from the first.
    virtual void RedoAll(bool show) {}
    // The next command to apply becomes the first one.
    virtual void MoveToStart() {}

    // --- Questions ---

    // XEndTurnCmd of the side, up to the position (appliedOnly) or in the whole list.
    virtual int32_t CountEndTurns(int32_t side, bool appliedOnly) const { return 0; }
    // Whether an XSurrenderCmd of the side was applied.
    virtual bool IsSurrendered(int32_t side) const { return false; }
    // The largest unit id a set-up command created in the side's id range; the range base (0 for
    // side 1, 4096 for side 2) when none.
    virtual int32_t GetHighestSetupUnitId(int32_t side) const { return side == 1 ? 0 : 4096; }
    // Back through the turn: the target of the unit's latest fire (any weapon with -1); 0 when
    // none.
    virtual int32_t FindFire(int32_t unit, int32_t weapon) const { return 0; }
    // Whether the applied part holds a fire command of the unit (any weapon with -1).
    virtual bool HasFireCommand(int32_t unit, int32_t weapon) const { return false; }
    // Disclosures since the latest end of a phase.
    virtual int32_t CountDisclosuresThisPhase() const { return 0; }
    // Adds 1 to counts[type] for every applied set-up command (counts has 100 entries).
    virtual void CountSetupsByType(int32_t* counts) const {}
    // The frames of the last two turns, up to the position (appliedOnly) or the end.
    virtual bool WriteRecentTurns(XStream& stream, bool appliedOnly) const { return true; }

private:
    XGameData& owner_;
};
