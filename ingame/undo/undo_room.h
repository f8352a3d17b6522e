#pragma once
// The undo room: taking moves back, and what it keeps from one click to the next. It holds the
// busy state of the unit undo and of the whole-phase undo (a second request is refused while one
// runs: modal waits run frames in between), the snapshot of the phase's start from which the main
// history's commands are applied again, and the partners the undo asks of the rest of the screen.
// Its procedures (the unit undo, the rewind, the undo of the whole phase, the opponent's undo, the
// view picture) reach the screen only through the pieces of XUndoScreen each of them calls.
#include <cstdint>
#include <memory>

#include "ingame/undo/view_picture.h"

class XBasicCmd;
class XGameData;
class XMemoryStream;
class XUndoCountries;
class XUndoMarks;
class XUndoPanels;
class XUndoPartners;
class XUndoScreen;
class XUndoSteps;
class XUndoViewQueue;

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

    // The pause after taking back a move, so that the unit is seen standing back.
    static constexpr uint32_t kUndoMoveDelayMs = 150;

    explicit XUndoRoom(XUndoScreen& screen);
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
    // The screen's panels, as the partners are handed them.
    XUndoPanels& Panels() const { return panels_; }

    // ---- Taking back one unit's action (undo_unit.cpp) ------------------------------------------
    // The unit's latest command, or the shots given, go from the main history and the phase is
    // replayed from its snapshot; interactively the camera looks at the unit first and the view is
    // brought in line after. Quiet, no XCmdUndo goes to the opponent. 1 when carried out without
    // the view's part, else 0.
    int UndoUnit(int32_t unitId, const XBasicCmd* fire, const XBasicCmd* secondFire, bool quiet, bool interactive);
    // The unit's shot with the weapon (-1 every shot) taken back, when the history holds one.
    int UndoFire(int32_t unitId, int32_t weapon, bool interactive, bool quiet = false);
    // The undo button: the selected unit's latest action.
    void OnUndoButton();
    // Selects the unit again when it still exists, else clears the selection.
    void ReselectUnit(int32_t unitId);
    // Sends an XCmdUndo to the opponent by the rule that sends the player's commands.
    void AnnounceUndo(int32_t unitId, int32_t weapon);
    // An XCmdUndo of the opponent: carried out quietly when it names the side whose turn is shown
    // in the movement display, else refused with a log line. 1 when carried out.
    int ApplyReceivedUndo(int32_t unitId, int32_t weapon, bool interactive);

    // ---- Rewinding (rewind_phase.cpp) ------------------------------------------------------------
    // Mode 0 takes the last applied command back (stepping back over a phase boundary), a negative
    // mode the whole phase. 1 when carried out without the view's part, else 0.
    int RewindPhase(int32_t mode, bool quiet, bool interactive);
    int UndoWholePhase(bool interactive);
    void RewindThroughPhase(int32_t phase);
    // The rewind button: with the chooser open the first press may only close it; Left Alt
    // rewinds the whole phase.
    void OnRewindButton();
    // The phase as it stood at its snapshot, with the main history's applied commands made again.
    void ReplayPhaseFromSnapshot();

    // ---- The phase snapshot seen from the screen (phase_snapshot.cpp) ----------------------------
    // The snapshot of the running game (none without a game).
    void TakePhaseSnapshot();
    // Loads the snapshot; the pending and recorded scenario events go, the commands applied
    // afterwards make them again.
    void RestorePhaseSnapshot();

    // ---- The view picture (undo_view_picture.cpp) -------------------------------------------------
    void CaptureViewPicture(XViewPicture& picture);
    // Brings the view in line with the game: only the units whose hex, movement points, hit
    // points, base or shots changed against the picture are touched.
    void ReconcileUnitViews(XViewPicture& picture);
    void RefreshCapitalFlags(const XViewPicture& picture);
    void RefreshDeadUnitViews();
    // The flag bits a country's capital carries: its side (16, 32), disclosed 2, secret ally 1.
    int32_t CapitalFlagState(int32_t countryId);
    // Takes every model the game's commands can have made out of the 3D view (before skipping,
    // restarting and loading, which rebuild the view from scratch).
    void RemoveHistoryModels();

private:
    XUndoSteps& steps_;
    XUndoViewQueue& views_;
    XUndoMarks& marks_;
    XUndoCountries& countries_;
    XUndoPanels& panels_;
    bool unitBusy_ = false;
    bool phaseBusy_ = false;
    std::unique_ptr<XMemoryStream> snapshot_;
    XUndoPartners* partners_ = nullptr;
};
