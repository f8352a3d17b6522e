#pragma once
// The undo room: what taking moves back keeps from one click to the next. It holds the busy state
// of the unit undo and of the whole-phase undo (a second request is refused while one runs: modal
// waits run frames in between), the snapshot of the phase's start from which the main history's
// commands are applied again, and the partners the undo asks of the rest of the screen.
#include <cstdint>
#include <memory>

class XGameData;
class XMemoryStream;
class XUndoPartners;

class XUndoRoom {
public:
    // The two ways of taking back; each holds the room busy while it runs.
    enum class XWay : uint8_t { kUnit, kPhase };

    // Holds one way busy for its scope, and gives it back on every way out.
    class XBusy {
    public:
        XBusy(XUndoRoom& room, XWay way);
        ~XBusy();
        XBusy(const XBusy&) = delete;
        XBusy& operator=(const XBusy&) = delete;
        // Gives the way back before the scope ends.
        void Release();

    private:
        XUndoRoom& room_;
        XWay way_;
    };

    // The snapshot stream starts this large.
    static constexpr int32_t kSnapshotBytes = 0x10000;

    XUndoRoom();
    ~XUndoRoom();
    XUndoRoom(const XUndoRoom&) = delete;
    XUndoRoom& operator=(const XUndoRoom&) = delete;

    // A way of taking back runs (either, or the one named).
    bool IsBusy() const { return unitBusy_ || phaseBusy_; }
    bool IsBusy(XWay way) const { return way == XWay::kUnit ? unitBusy_ : phaseBusy_; }
    // Marks a way busy or idle outside a scope (a test, or a screen that starts afresh).
    void SetBusy(XWay way, bool busy);

    // The countries, the units and the event regions of the game, as they stand now; a snapshot
    // that cannot be written is logged (the old one is gone either way).
    void TakeSnapshot(XGameData& game);
    // Reads the snapshot back into the game (countries' hex lists rebuilt); without a game or a
    // snapshot nothing changes and one line is logged.
    void RestoreSnapshot(XGameData* game);
    bool HasSnapshot() const { return snapshot_ != nullptr; }
    // A new screen or game: the snapshot goes and both ways are idle.
    void Reset();
    void DropSnapshot();

    // What the undo asks of the other parts of the screen; null restores the plain set.
    void SetPartners(XUndoPartners* partners) { partners_ = partners; }
    XUndoPartners& Partners();

private:
    bool unitBusy_ = false;
    bool phaseBusy_ = false;
    std::unique_ptr<XMemoryStream> snapshot_;
    XUndoPartners* partners_ = nullptr;
};
