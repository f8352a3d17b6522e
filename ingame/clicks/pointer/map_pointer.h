#pragma once
// The pointer part of the clicks room: what the mouse points at and what the map shows for it. It
// keeps the hover (the mouse's hex and point, the cursor kind, the threat view and its marks, the
// distance tool, the hint panel) and the process-wide switch of the text tips, and runs the hover,
// the threat view, the move range and set-up hexes, the hints and tips, and the pointer's drawing.
// It reads the selection part and asks the screen through the pieces of XClickScreen it calls.
#include <cstdint>
#include <string>
#include <vector>

#include "ingame/clicks/pointer/hover_state.h"
#include "model/grid/xpos.h"
#include "ui/polygon_region.h"

class XClickStage;
class XClickHandlers;
class XClickHover;
class XClickScreen;
class XHelpMessageCtrl;
class XUnitActionTests;
class XUnitSelection;

class XMapPointer {
public:
    // The pieces of the screen this part calls.
    struct XScreenPieces {
        XClickStage& stage;
        XClickHandlers& handlers;
        XClickHover& hover;
    };

    XMapPointer(XClickScreen& screen, XUnitSelection& selection, XUnitActionTests& tests);
    XMapPointer(const XMapPointer&) = delete;
    XMapPointer& operator=(const XMapPointer&) = delete;

    // ---- The record -------------------------------------------------------------------------------
    XPOS MouseHex() const { return hover_.mouseHex; }
    XPoint MousePoint() const { return hover_.mousePoint; }
    // The cursor kind the hover set last (0 to 14).
    int32_t HoverCursor() const { return hover_.hoverCursor; }
    bool IsThreatViewOn() const { return hover_.threatView != 0; }
    // The units the hover marks as threats to the hovered hex.
    const std::vector<int32_t>& ThreatMarks() const { return hover_.threatMarks; }
    // The distance tool's start ({-1, -1} before the first click) and its label.
    XPOS DistanceStart() const { return hover_.distanceStart; }
    const std::wstring& DistanceLabel() const { return hover_.distanceLabel; }
    // The hint panel at the lower left, null until its first use; the engine time of its last
    // refresh.
    XHelpMessageCtrl* HintPanel() const { return hover_.hintPanel; }
    float LastHintTime() const { return hover_.lastHintTime; }
    // The threat view goes off without its marks being touched (the caller clears the view).
    void SetThreatView(bool on) { hover_.threatView = on ? 1 : 0; }
    void SetThreatMarks(std::vector<int32_t> units) { hover_.threatMarks = std::move(units); }
    void SetDistanceStart(XPOS hex) { hover_.distanceStart = hex; }
    void SetHintPanel(XHelpMessageCtrl* panel) { hover_.hintPanel = panel; }
    void SetLastHintTime(float engineTime) { hover_.lastHintTime = engineTime; }
    // A new screen: the distance tool and the mouse point nowhere.
    void Reset() {
        hover_.distanceStart = XPOS(-1, -1);
        hover_.mouseHex = XPOS(-1, -1);
        hover_.mousePoint = XPoint{0, 0};
    }
    void ClearHoverFlags() { hover_.hoverFlags[0] = hover_.hoverFlags[1] = 0; }

    // ---- The move range and the set-up hexes (move_range.cpp) -------------------------------------
    void ShowMoveRange(int32_t unitId);
    // Takes the highlight away, and with it the threat view's capital links.
    void ClearMoveRange();
    // The hexes of the country where the type can be set up now; with show they are marked.
    int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show);

    // ---- Hover, threat view and distance tool (map_hover.cpp, threat_view.cpp, pointer_draw.cpp) --
    int OnMapHover(int32_t column, int32_t row);
    // The cursor kind a left click on the hex would show (0 to 14).
    int32_t HoverCursorKind(int32_t column, int32_t row);
    void ClearHoverMarks();
    void MarkThreateningUnits(XPOS hex);
    void ToggleThreatView();
    // 0 off, 1 waiting for the start, 2 measuring.
    int32_t GetDistanceToolState() const;
    // After the screen's windows are drawn: the mouse's hex, and the distance tool's label beside
    // the cursor.
    void DrawPointer();

    // ---- Hints and tips (context_hints.cpp) -------------------------------------------------------
    // The hint panel's lines, after the scenario's own OnUpdate().
    void OnUpdate();
    // The combat phase's lines of the hint panel.
    void AddCombatHints();
    // The tip's answer; 0 in watch mode or while the screen is off the window tree.
    int32_t ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText);
    // Developer: a balloon of the next style at the hex, its script line on the clipboard.
    void PreviewBalloon(XPOS hex);

    // ---- The text tips (process-wide: [dialogs] ShowTextTips as the latest screen read it) -------
    static bool TextTipsOn() { return tipSwitches_.textTipsOn != 0; }
    static void SetTextTipsOn(bool on) { tipSwitches_.textTipsOn = on ? 1 : 0; }

private:
    XScreenPieces screen_;
    XUnitSelection& selection_;
    XUnitActionTests& tests_;
    XHoverState hover_;
    static XTipSwitches tipSwitches_;
};
