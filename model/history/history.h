#pragma once
// A game's command history: the ordered commands of a game with the position of the next one to
// apply. Every command before the position is applied; it and those after it are pending.
// Histories are saved, replayed, undone, exported and sent to the opponent as command frames.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/stream.h"
#include "model/commands/basic_cmd.h"
#include "model/grid/xpos.h"

class XGameData;

// One shot found in the history: who fired at whom with which weapon (0 first, 1 second).
struct XFireRecord {
    int32_t attacker = 0;
    int32_t target = 0;
    int32_t weapon = 0;
    friend bool operator==(const XFireRecord&, const XFireRecord&) = default;
};

class XHistory final {
public:
    using List = std::list<XBasicCmdPtr>;
    using Iter = List::iterator;

    explicit XHistory(XGameData& owner) : owner_(owner) {}
    XHistory(const XHistory&) = delete;
    XHistory& operator=(const XHistory&) = delete;

    XGameData& GetOwner() const { return owner_; }
    int32_t Count() const { return static_cast<int32_t>(commands_.size()); }
    void Clear();
    bool IsRestored() const { return restored_; }
    // The commands in order (for tests, the export and the in-game screen's lists).
    const List& Commands() const { return commands_; }
    // Applied commands: those before the position.
    int32_t CountApplied() const;

    // --- Adding commands ---

    // Appends as pending (owner set); with nothing pending it becomes the next to apply.
    void Append(XBasicCmdPtr command);
    // Discards the pending commands, appends the command and applies it.
    int AddAndApply(XBasicCmdPtr command, bool show);
    // Moves commands to the end of the target (every one, or the applied ones only); this
    // history never shares a command with the target.
    void AppendTo(XHistory& target, bool makePending, bool appliedOnly);
    // Reads command frames until the stream ends (one frame with oneFrame) and appends them as
    // pending. Frames of unknown type are skipped. A frame with a negative, oversize or cut body
    // refuses the stream: false, and the history (its commands, position and restored flag)
    // stays as it was.
    bool Read(XStream& stream, bool oneFrame);

    // --- Applying commands ---
    int RedoNext(bool show);
    // Every pending command, refused ones stepped over; how many were refused. Here and in the
    // other runs below, a run of refusals is logged as its first one and a count (XRefusalRun).
    int32_t RedoToEnd(bool show);
    int RedoTillNext(bool show);
    void RedoAll(bool show);
    int RedoNextTillUndo(bool drop);
    // One step of RedoNextTillUndo(false), except that after an undo marker the position stays
    // on the command that followed it.
    int StepTillUndo();
    // From the first command up to the end of the given phase: an XEndPhaseCmd leaving it (not
    // the first command) stays pending.
    void RedoUntilPhaseEnd(bool show, int32_t phase);
    int ReplayDroppingFailures();

    // --- Removing and positioning ---
    void DiscardUnapplied();
    void EraseLastApplied();
    void DropCurrent();
    void SkipCurrent();
    void MoveToEnd() { position_ = commands_.end(); }
    // The next command to apply becomes the first one.
    void MoveToStart() { position_ = commands_.begin(); }
    int EraseCommand(const XBasicCmd* command);
    // Deletes the unit's latest command of the phase (FindUnitCommand); returns 0.
    int EraseUnitCommand(int32_t unit);
    // Moves the commands after the latest entry into COMBAT (all of them without one) into the
    // list, in order; the list is emptied first. A position among them moves to the end.
    void DetachCombatCommands(List& list);

    // --- Writing ---
    int Write(XStream& stream) const;
    // The frames of the last two turns, up to the position (appliedOnly) or the end.
    bool WriteRecentTurns(XStream& stream, bool appliedOnly) const;
    // The commands between the first entry into COMBAT and the next phase change, each frame
    // behind its int32 length; false when a write fails.
    bool WriteCombatFrames(XStream& stream) const;
    // The scene part of a generated scenario script: header, players and map (an escaped Lua
    // string), then every
    // command applied silently and written as its script line. Returns the last write's result.
    int ExportScript(XStream& stream, const std::string& mapName);

    // --- Questions ---
    XBasicCmd* GetCurrent() const { return position_ == commands_.end() ? nullptr : position_->get(); }
    XBasicCmd* GetPrevious() const;
    bool HasUndoableCommand() const;
    int32_t GetLastAppliedType() const;
    // XEndTurnCmd of the side, up to the position (appliedOnly) or in the whole list.
    int32_t CountEndTurns(int32_t side, bool appliedOnly) const;
    // Whether an XSurrenderCmd of the side was applied.
    bool IsSurrendered(int32_t side) const;
    // The largest unit id a set-up command created in the side's id range; the range base (0 for
    // side 1, 4096 for side 2) when none.
    int32_t GetHighestSetupUnitId(int32_t side) const;
    // Back through the turn: the target of the unit's latest fire (any weapon with -1); 0 when
    // none.
    int32_t FindFire(int32_t unit, int32_t weapon) const;
    // Whether the applied part holds a fire command of the unit (any weapon with -1).
    bool HasFireCommand(int32_t unit, int32_t weapon) const;
    // Disclosures since the latest end of a phase.
    int32_t CountDisclosuresThisPhase() const;
    // Adds 1 to counts[type] for every applied set-up command (counts has 100 entries).
    void CountSetupsByType(int32_t* counts) const;
    int32_t GetSideToMove() const;
    int32_t GetFirstEndTurnSide() const;
    bool EndsWithEndTurn(int32_t side) const;
    bool HasCommandOfType(int32_t type, bool pending) const;
    int32_t CountAppliedOfType(int32_t type) const;

    // Back through the turn from the position: the phase entered by the latest applied phase
    // change; with skipEmpty, phase changes that no ordinary command follows are passed over.
    // 0 when there is none before an end of turn.
    int32_t GetRecordedPhase(bool skipEmpty) const;
    // The same over the whole list, passing over the entry into END TURN.
    int32_t GetLastPlayedPhase() const;
    // Back through the phase: the unit's latest applied command (the end when none).
    Iter FindUnitCommand(int32_t unit);
    XBasicCmd* GetUnitCommand(int32_t unit);
    bool HasCommand(int32_t unit);
    // The applied part from the first command: the unit's first XFireCmd (weapon -1) or its first
    // XFire2Cmd with that weapon; null when none.
    XBasicCmd* FindFireCommand(int32_t unit, int32_t weapon) const;
    // Target of the unit's first applied XFireCmd; 0 when none.
    int32_t FindFireTarget(int32_t unit) const;
    // Back through the phase: every shot of the unit (of every unit for 0), latest first.
    int32_t CollectFires(int32_t unit, std::vector<XFireRecord>& list) const;
    // Back through the phase: every command acting on or with the unit, latest first.
    void CollectUnitInvolvement(int32_t unit, std::vector<XBasicCmd*>& list) const;
    // Sign of the latest XPowerCmd of the unit: -1 negative, 1 otherwise, 0 when none.
    int32_t FindPowerChange(int32_t unit) const;
    bool IsDisclosedThisPhase(int32_t country) const;
    // Whether an applied set-up created the unit.
    bool IsDeployed(int32_t unit) const;
    // Hex of the first set-up that made the unit; (-1, -1) when none.
    XPOS FindSetupHex(int32_t unit) const;
    // Prices of the country's purchases since the latest phase change; 0 without one.
    int32_t GetSetupSpendingThisPhase(int32_t country) const;
    void CollectSetupUnitIds(std::vector<int32_t>& list) const;
    // Countries with set-ups since the latest phase change, sorted and without repeats.
    void CollectSetupsSincePhase(std::vector<int32_t>& list) const;

private:
    bool IsApplied(Iter it) const;

    XGameData& owner_;
    List commands_;
    Iter position_ = commands_.end();
    bool restored_ = false;
    // Frame bodies are read through this one scratch stream.
    XMemoryStream scratch_{kDefaultMemoryBlockSize};
};
