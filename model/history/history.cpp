/*
 * Keeps a game's commands in one ordered list that position_ splits in two: the commands before it
 * count as applied, those from it on are pending, and a position at the end means nothing is
 * pending. Local commands enter through AddAndApply and received ones through Read; both use
 * Append, and the redo methods then carry position_ forward. An undo command is no lasting step:
 * it is taken out of the list when its turn comes. The queries walk the applied part, the pending
 * part or the whole list, so it matters which one a caller needs.
 */
#include "model/history/history.h"

#include <chrono>
#include <iterator>

#include "core/base/user_data/log.h"
#include "model/commands/command_screen.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/surrender_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/history/refusal_run.h"
#include "model/serial_io.h"

namespace {

constexpr int32_t kCombatPhase = 2;

// The cast is unchecked: callers must have seen type kEndTurn first.
int32_t EndTurnSide(const XBasicCmd& c) {
    return static_cast<const XEndTurnCmd&>(c).Side();
}

// The steady clock does not follow changes of the system time, so differences are true durations.
// A single value means nothing by itself.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void XHistory::Clear() {
    commands_.clear();
    position_ = commands_.end();
}

// List iterators have no order to compare, so the applied part is walked from the start. The end
// iterator is never found and gives false.
bool XHistory::IsApplied(Iter it) const {
    for (auto p = commands_.begin(); p != position_; ++p) {
        if (p == it) return true;
    }
    return false;
}

int32_t XHistory::CountApplied() const {
    return static_cast<int32_t>(std::distance(commands_.begin(), List::const_iterator(position_)));
}

// Takes ownership of the command. When nothing was pending, position_ stood at the end and must
// step back onto the new command, or that command would count as applied without having run.
void XHistory::Append(XBasicCmdPtr command) {
    if (!command) return;
    command->SetOwner(&owner_);
    const bool nothingPending = position_ == commands_.end();
    commands_.push_back(std::move(command));
    if (nothingPending) position_ = std::prev(commands_.end());
}

int XHistory::AddAndApply(XBasicCmdPtr command, bool show) {
    if (!command) return 0;
    // Pending commands have to go first: otherwise the new one would be queued behind them and
    // RedoNext would apply the oldest pending command instead.
    DiscardUnapplied();
    Append(std::move(command));
    const int result = RedoNext(show);
    if (result == 0) restored_ = false;
    return result;
}

void XHistory::AppendTo(XHistory& target, bool makePending, bool appliedOnly) {
    if (&target == this) return;
    if (appliedOnly) {
        // Only the commands before position_ move, so this history keeps its pending ones and
        // position_ still names the first of them.
        target.commands_.splice(target.commands_.end(), commands_, commands_.begin(), position_);
        target.position_ = target.commands_.end();
        return;
    }
    if (commands_.empty()) return;
    const bool targetHadPending = target.position_ != target.commands_.end();
    // Taken before the splice, after which this list is empty; the iterator stays valid inside the
    // target. If the target holds applied A, B and receives C, D, makePending puts its position at
    // C, while without it the position stays at the end and C, D count as applied. A target with
    // pending commands keeps its position.
    auto first = commands_.begin();
    target.commands_.splice(target.commands_.end(), commands_);
    if (makePending && !targetHadPending) target.position_ = first;
    position_ = commands_.end();
}

// A frame is type, version, body size and body. Running out of bytes at the type or version is the
// normal end of the stream, while a bad size or a short body refuses all frames read by this call.
bool XHistory::Read(XStream& stream, bool oneFrame) {
    const bool wasRestored = restored_;
    restored_ = false;
    // Frames are collected first and appended only when the whole stream was read, so that a
    // refused stream leaves the history as it was.
    List read;
    bool ok = true;
    for (;;) {
        int32_t type = 0;
        int32_t version = 0;
        if (!serial::ReadI32(stream, type) || !serial::ReadI32(stream, version)) break;
        XBasicCmdPtr command = CreateCommand(type);
        // The frame of an unknown type is still read to its end below, so the next frame starts at
        // the right byte; only the command is left out.
        if (!command) LogError("History received unknown command!");
        int32_t size = 0;
        if (!serial::ReadI32(stream, size)) size = 0;
        // Frames come from peers, saves and replays: a size out of range means the stream is
        // corrupt, so reading stops here instead of guessing where the next frame starts.
        if (size > kMaxCommandBody) {
            LogError("COMMAND READ FAILED: SIZE TOO LARGE!");
            ok = false;
            break;
        }
        if (size < 0) {
            LogError("XHistory::Read: negative command body size %d", size);
            ok = false;
            break;
        }
        // The two size checks above keep the read inside this buffer; a body of exactly
        // kMaxCommandBody bytes still fits.
        uint8_t body[kMaxCommandBody];
        if (size > 0 && !stream.Read(body, size)) {
            LogError("XHistory::Read: command %d body of %d bytes is cut short", type, size);
            ok = false;
            break;
        }
        if (command) {
            command->SetVersion(version);
            // Each command reads from a stream that holds just its own body, so one that reads
            // fewer bytes than its size cannot shift the frames after it.
            scratch_.Reset();
            if (size > 0) scratch_.Write(body, size);
            scratch_.Seek(0, 0);
            command->Read(scratch_);
            read.push_back(std::move(command));
        }
        if (oneFrame) break;
    }
    if (!ok) {
        restored_ = wasRestored;
        return false;
    }
    // Going through Append sets the owner and makes the first new command the next to apply if
    // nothing was pending.
    for (XBasicCmdPtr& command : read) Append(std::move(command));
    restored_ = true;
    return true;
}

int XHistory::RedoNext(bool show) {
    if (position_ == commands_.end()) return 0;
    Iter it = position_;
    XBasicCmdPtr undo;
    // An undo leaves the list before it is applied, so whatever its Apply does with the history
    // meets a list without it. The local pointer keeps it alive until the method returns.
    if ((*it)->GetTypeId() == cmdtype::kUndo) {
        undo = std::move(*it);
        position_ = commands_.erase(it);
    }
    XBasicCmd& command = undo ? *undo : **it;
    const int32_t type = command.GetTypeId();
    if (!undo && show && (type == cmdtype::kMove || type == cmdtype::kLoad)) {
        // The rules forbid moving or boarding after firing: only an old peer sends that.
        XCommandScreen* screen = GetCommandScreen();
        const int32_t unit = command.GetActiveUnit();
        // The search goes back from position_, which still names this command, so only fire
        // earlier in the same turn counts.
        if (screen && FindFire(unit, -1) != 0) {
            LogError("Opponent is using an old version!!!");
            screen->UndoUnit(unit, false, true);
        }
    }
    const int result = command.Apply(show);
    if (result == 0) LogErrorOnScreen("Can't add a command No. %d. It cannot be made", command.GetTypeId());
    // The position moves on even after a refusal, so a refused command stays in the applied part.
    // For an undo, the erase has already moved it.
    if (!undo) ++position_;
    return result;
}

int32_t XHistory::RedoToEnd(bool show) {
    XRefusalRun run("XHistory::RedoToEnd");
    while (position_ != commands_.end()) run.RedoNext(*this, show);
    return run.Refused();
}

int XHistory::RedoTillNext(bool show) {
    // The old position serves as the stop mark: everything before it is applied again from the
    // first command, and what was pending stays pending.
    const Iter target = position_;
    LogDebug("begin XHistory::RedoTillNext");
    const int64_t start = NowMs();
    position_ = commands_.begin();
    {
        XRefusalRun run("XHistory::RedoTillNext");
        while (position_ != target && position_ != commands_.end()) run.RedoNext(*this, show);
    }
    position_ = target;
    LogDebug("end XHistory::RedoTillNext: spent time = %d ", static_cast<int>(NowMs() - start));
    return 1;
}

void XHistory::RedoAll(bool show) {
    // With the position at the end, RedoTillNext takes the end as its target and so runs the
    // pending commands too.
    position_ = commands_.end();
    RedoTillNext(show);
}

// Returns -1 after an undo, with the walk back at the first command, 0 when nothing is pending or
// the next command cannot be made and drop is false, and 1 after dropping. Otherwise the result is
// that of RedoNext.
int XHistory::RedoNextTillUndo(bool drop) {
    if (position_ == commands_.end()) return 0;
    if ((*position_)->GetTypeId() == cmdtype::kUndo) {
        XBasicCmdPtr undo = std::move(*position_);
        commands_.erase(position_);
        LogDebug("begin XHistory::RedoNextTillUndo");
        const int64_t start = NowMs();
        undo->Apply(false);
        LogDebug("end XSetupCmd::RedoNextTillUndo: spent time = %d ",
                 static_cast<int>((NowMs() - start) / 1000));
        undo.reset();
        position_ = commands_.begin();
        return -1;
    }
    if ((*position_)->CanBeMade()) return RedoNext(false);
    if (!drop) return 0;
    const int32_t unit = (*position_)->GetActiveUnit();
    if (unit != 0) {
        // The unit's later commands are dropped with the failed one, but only up to the next undo.
        // If unit 5 fails in 5, 7, 5, undo, 5, what remains is 7, undo, 5. A command with unit 0
        // is dropped alone.
        for (Iter it = std::next(position_); it != commands_.end();) {
            if ((*it)->GetTypeId() == cmdtype::kUndo) break;
            if ((*it)->GetActiveUnit() == unit) {
                it = commands_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Erased last, so the returned iterator names whichever command follows after the sweep.
    position_ = commands_.erase(position_);
    return 1;
}

// Differs from RedoNextTillUndo in two ways: after an undo it goes on with the command behind it
// instead of the first, and a command that cannot be made stays in place with result 0.
int XHistory::StepTillUndo() {
    if (position_ == commands_.end()) return 0;
    if ((*position_)->GetTypeId() == cmdtype::kUndo) {
        XBasicCmdPtr undo = std::move(*position_);
        position_ = commands_.erase(position_);
        undo->Apply(false);
        return -1;
    }
    if ((*position_)->CanBeMade()) return RedoNext(false);
    return 0;
}

void XHistory::RedoUntilPhaseEnd(bool show, int32_t phase) {
    XRefusalRun run("XHistory::RedoUntilPhaseEnd");
    position_ = commands_.begin();
    while (position_ != commands_.end()) {
        const XBasicCmd& c = **position_;
        // Stops in front of the phase end, which stays pending. The very first command is exempt,
        // so a list that opens with such a phase end is applied past it.
        if (position_ != commands_.begin() && c.GetTypeId() == cmdtype::kEndPhase &&
            static_cast<const XEndPhaseCmd&>(c).PhaseLeft() == phase)
            return;
        run.RedoNext(*this, show);
    }
}

int XHistory::ReplayDroppingFailures() {
    // This iterator is compared and restored later, so the command it names must not be erased;
    // both loops end before it. Pending commands therefore survive even when their unit's applied
    // ones are dropped: with unit 4 failing in applied 3, 4, 4, 3 and pending 4, applied 3, 3 and
    // pending 4 remain.
    const Iter stop = position_;
    position_ = commands_.begin();
    while (position_ != stop && position_ != commands_.end()) {
        if ((*position_)->CanBeMade()) {
            RedoNext(false);
            continue;
        }
        const int32_t unit = (*position_)->GetActiveUnit();
        if (unit != 0) {
            for (Iter it = std::next(position_); it != stop && it != commands_.end();) {
                if ((*it)->GetActiveUnit() == unit) {
                    it = commands_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        position_ = commands_.erase(position_);
    }
    position_ = stop;
    return 1;
}

// Destroys the pending commands. The position named the first of them, so it has to be set anew.
void XHistory::DiscardUnapplied() {
    commands_.erase(position_, commands_.end());
    position_ = commands_.end();
}

// Takes the command off the list only; nothing here reverses its effect on the game. The position
// names a later element or the end and stays valid.
void XHistory::EraseLastApplied() {
    if (position_ == commands_.begin()) return;
    commands_.erase(std::prev(position_));
}

void XHistory::DropCurrent() {
    if (position_ == commands_.end()) return;
    position_ = commands_.erase(position_);
}

// The skipped command counts as applied from here on although its Apply never ran, whereas
// DropCurrent removes it.
void XHistory::SkipCurrent() {
    if (position_ != commands_.end()) ++position_;
}

// Searches the applied part only, so the erased element is never the one position_ names. After a
// result of 1 the caller's pointer is dangling, because the list owned the command.
int XHistory::EraseCommand(const XBasicCmd* command) {
    if (!command) return 0;
    for (Iter it = commands_.begin(); it != position_; ++it) {
        if (it->get() == command) {
            commands_.erase(it);
            return 1;
        }
    }
    return 0;
}

int XHistory::EraseUnitCommand(int32_t unit) {
    const Iter it = FindUnitCommand(unit);
    if (it != commands_.end()) commands_.erase(it);
    return 0;
}

// Moves everything behind the latest entry into the combat phase to the caller's list; the phase
// end itself stays. Without such a phase end the whole history moves.
void XHistory::DetachCombatCommands(List& list) {
    list.clear();
    Iter from = commands_.begin();
    for (Iter it = commands_.end(); it != commands_.begin();) {
        --it;
        if ((*it)->GetTypeId() == cmdtype::kEndPhase &&
            static_cast<const XEndPhaseCmd&>(**it).PhaseEntered() == kCombatPhase) {
            from = std::next(it);
            break;
        }
    }
    // A position among the moved commands would name a command of the caller's list.
    for (Iter it = from; it != commands_.end(); ++it) {
        if (it == position_) {
            position_ = commands_.end();
            break;
        }
    }
    list.splice(list.end(), commands_, from, commands_.end());
}

int XHistory::Write(XStream& stream) const {
    for (const XBasicCmdPtr& c : commands_) c->Write(stream);
    return 1;
}

bool XHistory::WriteRecentTurns(XStream& stream, bool appliedOnly) const {
    const auto stop = appliedOnly ? List::const_iterator(position_) : commands_.cend();
    auto from = commands_.cbegin();
    int32_t seen = 0;
    for (auto it = stop; it != commands_.cbegin();) {
        --it;
        // Going back, the second turn end met closes the turn before the last two, so writing
        // starts right after it. For A, end, B, end, C it writes B, end, C. With fewer than two
        // turn ends it starts at the first command.
        if ((*it)->GetTypeId() == cmdtype::kEndTurn && ++seen == 2) {
            from = std::next(it);
            break;
        }
    }
    bool ok = true;
    // The write stands before ok, so after one failure the remaining commands are still written.
    for (auto it = from; it != stop; ++it) ok = (*it)->Write(stream) && ok;
    return ok;
}

// Uses the first entry into combat in the list, where DetachCombatCommands uses the latest, and
// stops at the next phase end. Without a combat phase it writes nothing and returns true.
bool XHistory::WriteCombatFrames(XStream& stream) const {
    auto it = commands_.cbegin();
    for (; it != commands_.cend(); ++it) {
        if ((*it)->GetTypeId() == cmdtype::kEndPhase &&
            static_cast<const XEndPhaseCmd&>(**it).PhaseEntered() == kCombatPhase)
            break;
    }
    if (it == commands_.cend()) return true;
    bool ok = true;
    // Each frame is built in memory first because its length goes out ahead of its bytes.
    XMemoryStream frame(kDefaultMemoryBlockSize);
    for (++it; it != commands_.cend() && (*it)->GetTypeId() != cmdtype::kEndPhase; ++it) {
        frame.Reset();
        // A command that cannot be framed is left out rather than announced with no bytes.
        if (!(*it)->Write(frame)) {
            ok = false;
            continue;
        }
        frame.Seek(0, 0);
        ok = serial::WriteI32(stream, frame.Size()) && frame.CopyTo(stream) && ok;
    }
    return ok;
}

XBasicCmd* XHistory::GetPrevious() const {
    if (position_ == commands_.begin()) return nullptr;
    return std::prev(position_)->get();
}

bool XHistory::HasUndoableCommand() const {
    const XBasicCmd* c = GetPrevious();
    // A phase end just before the position bars undoing.
    return c && c->GetTypeId() != cmdtype::kEndPhase;
}

int32_t XHistory::GetLastAppliedType() const {
    if (position_ == commands_.begin()) return 0;
    const auto last = std::prev(position_);
    if (last == commands_.begin()) return 0;
    return (*last)->GetTypeId();
}

int32_t XHistory::CountEndTurns(int32_t side, bool appliedOnly) const {
    const auto stop = appliedOnly ? List::const_iterator(position_) : commands_.cend();
    int32_t n = 0;
    for (auto it = commands_.cbegin(); it != stop; ++it) {
        if ((*it)->GetTypeId() == cmdtype::kEndTurn && EndTurnSide(**it) == side) ++n;
    }
    return n;
}

bool XHistory::IsSurrendered(int32_t side) const {
    for (auto it = commands_.cbegin(); it != List::const_iterator(position_); ++it) {
        if ((*it)->GetTypeId() == cmdtype::kSurrender &&
            static_cast<const XSurrenderCmd&>(**it).Side() == side)
            return true;
    }
    return false;
}

int32_t XHistory::GetHighestSetupUnitId(int32_t side) const {
    const int32_t base = side == 1 ? 0 : 4096;
    int32_t best = base;
    for (const XBasicCmdPtr& c : commands_) {
        const int32_t t = c->GetTypeId();
        int32_t id = 0;
        if (t == cmdtype::kSetup || t == cmdtype::kDumbSetup) {
            id = c->GetActiveUnit();
        } else if (t == cmdtype::kReinforcement) {
            // Its tank takes an id of the same ranges; the next set-up must not reuse it.
            id = static_cast<const XReinforcementCmd&>(*c).UnitId();
        } else {
            continue;
        }
        // Both ends of the range are excluded: side 1 has ids 1 to 4095, side 2 has 4097 to 8191.
        // With ids 3, 17 and 4100 in the list, side 1 gets 17 and side 2 gets 4100. Pending
        // commands count too.
        if (id > base && id < base + 4096 && id > best) best = id;
    }
    return best;
}

int32_t XHistory::FindFire(int32_t unit, int32_t weapon) const {
    for (auto it = List::const_iterator(position_); it != commands_.cbegin();) {
        --it;
        const XBasicCmd& c = **it;
        // Fire from before the latest turn end is out of reach.
        if (c.GetTypeId() == cmdtype::kEndTurn) break;
        if (c.GetActiveUnit() != unit) continue;
        const int32_t t = c.GetTypeId();
        if (weapon == -1 && (t == cmdtype::kFire || t == cmdtype::kFire2 || t == cmdtype::kBomb))
            return c.GetPassiveUnit();
        // A given weapon can match only kFire2, whose class is the one asked for a weapon here.
        if (weapon != -1 && t == cmdtype::kFire2 && static_cast<const XFire2Cmd&>(c).Weapon() == weapon)
            return c.GetPassiveUnit();
    }
    return 0;
}

bool XHistory::HasFireCommand(int32_t unit, int32_t weapon) const {
    // Runs over the applied commands of all turns, unlike FindFire, which stops at the latest turn
    // end.
    for (auto it = commands_.cbegin(); it != List::const_iterator(position_); ++it) {
        const int32_t t = (*it)->GetTypeId();
        if ((*it)->GetActiveUnit() != unit) continue;
        if (weapon == -1 && t == cmdtype::kFire) return true;
        if (weapon != -1 && t == cmdtype::kFire2 && static_cast<const XFire2Cmd&>(**it).Weapon() == weapon)
            return true;
    }
    return false;
}

int32_t XHistory::CountDisclosuresThisPhase() const {
    int32_t n = 0;
    // Starts at the end of the list, not at position_, so pending disclosures are counted as well.
    for (auto it = commands_.cend(); it != commands_.cbegin();) {
        --it;
        const int32_t t = (*it)->GetTypeId();
        if (t == cmdtype::kEndPhase) break;
        if (t == cmdtype::kDiscloseCountry) ++n;
    }
    return n;
}

int32_t XHistory::GetSideToMove() const {
    for (auto it = List::const_iterator(position_); it != commands_.cbegin();) {
        --it;
        // The side that ended its turn last has passed the move to the other one. Before any
        // applied turn end, side 1 is to move.
        if ((*it)->GetTypeId() == cmdtype::kEndTurn) return EndTurnSide(**it) == 1 ? 2 : 1;
    }
    return 1;
}

int32_t XHistory::GetFirstEndTurnSide() const {
    for (const XBasicCmdPtr& c : commands_) {
        if (c->GetTypeId() == cmdtype::kEndTurn) return EndTurnSide(*c);
    }
    return 1;
}

bool XHistory::EndsWithEndTurn(int32_t side) const {
    return !commands_.empty() && commands_.back()->GetTypeId() == cmdtype::kEndTurn &&
           EndTurnSide(*commands_.back()) == side;
}

bool XHistory::HasCommandOfType(int32_t type, bool pending) const {
    // The position splits the list without overlap, so a command is found with exactly one of the
    // two pending values.
    auto from = pending ? List::const_iterator(position_) : commands_.cbegin();
    auto to = pending ? commands_.cend() : List::const_iterator(position_);
    for (auto it = from; it != to; ++it) {
        if ((*it)->GetTypeId() == type) return true;
    }
    return false;
}

int32_t XHistory::CountAppliedOfType(int32_t type) const {
    int32_t n = 0;
    for (auto it = commands_.cbegin(); it != List::const_iterator(position_); ++it) {
        if ((*it)->GetTypeId() == type) ++n;
    }
    return n;
}
