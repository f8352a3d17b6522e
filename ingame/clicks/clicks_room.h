#pragma once
// The clicks room: what the player's pointer chose and what it points at. It keeps the selection
// (the selected unit, the weapon of its next shot, the units that acted last, the country panel's
// country, the bomb target marks) and the hover (the mouse's hex and point, the cursor kind, the
// threat view and its marks, the distance tool, the hint panel), and the process-wide switch of
// the text tips. The other rooms read them through the small accessors below; the few changes
// they make (a selection dropped by the phase display, the last actor forgotten by a command)
// have their own setters. Its procedures (the selection, the tests of a unit's action, the move
// range, the map clicks of every phase and the orders they end in, the hex's panels, the hover, the
// hints and tips, the threat view and the distance tool) reach the screen only through
// XClickScreen.
#include <cstdint>
#include <string>
#include <vector>

#include "ingame/clicks/hover_state.h"
#include "ingame/clicks/selection_state.h"
#include "model/grid/xpos.h"
#include "ui/polygon_region.h"

class XClickScreen;
class XCountry;
class XHelpMessageCtrl;
class XUnit;
template <class T>
class XValueGrid;
using XByteGrid = XValueGrid<uint8_t>;

class XClicksRoom {
public:
    explicit XClicksRoom(XClickScreen& screen) : screen_(screen) {}
    XClicksRoom(const XClicksRoom&) = delete;
    XClicksRoom& operator=(const XClicksRoom&) = delete;

    // ---- The selection ----------------------------------------------------------------------------
    // 0 when no unit is selected.
    int32_t SelectedUnit() const { return selection_.selectedUnit; }
    // The weapon of the next shot, -1 before the weapon choice.
    int32_t ChosenWeapon() const { return selection_.chosenWeapon; }
    // The unit that acted last and the carrier it left or entered (0 none).
    int32_t LastActor() const { return selection_.lastActor; }
    int32_t LastCarrier() const { return selection_.lastCarrier; }
    // The country the country panel showed last.
    int32_t LastShownCountry() const { return selection_.lastShownCountry; }
    // The units marked as what a click of the selected aircraft would bomb.
    const std::vector<int32_t>& BombTargetMarks() const { return selection_.bombTargetMarks; }

    // The record alone changes: no view event, no panel (the callers show what they need).
    void SetSelectedUnit(int32_t unitId) { selection_.selectedUnit = unitId; }
    // The low byte of the weapon choice's answer (it adds 0x100 for a weapon that has fired).
    void SetChosenWeapon(int32_t weapon) { selection_.chosenWeapon = weapon; }
    void SetLastActor(int32_t actor, int32_t carrier) {
        selection_.lastActor = actor;
        selection_.lastCarrier = carrier;
    }
    void ForgetLastActor() { SetLastActor(0, 0); }
    // A new screen or game: no unit selected, no actor, no weapon chosen, the threat view off.
    void ResetSelection() {
        selection_.selectedUnit = 0;
        selection_.lastActor = 0;
        selection_.chosenWeapon = -1;
        hover_.threatView = 0;
    }

    // ---- The hover --------------------------------------------------------------------------------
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
    void ResetHover() {
        hover_.distanceStart = XPOS(-1, -1);
        hover_.mouseHex = XPOS(-1, -1);
        hover_.mousePoint = XPoint{0, 0};
    }
    void ClearHoverFlags() { hover_.hoverFlags[0] = hover_.hoverFlags[1] = 0; }

    // ---- Selecting (selection.cpp) ----------------------------------------------------------------
    // Selects an own unit in the combat phase: its move range, its panel, its selection ring and
    // the bomb targets; the scenario's hex-click event unless the unit was selected already (flag 1
    // raises it anyway, -1 never).
    void SelectUnit(int32_t unitId, int32_t flag);
    // With clear, a selected aircraft is deselected.
    void ClearAirSelection(bool clear);
    // The next own unit, by id, that can still act; the camera flies to it.
    void SelectNextIdleUnit();
    int32_t GetSelectedAirBase();
    bool IsAirSelected();
    // The units a click would bomb with the aircraft: it may still fire this phase, the target
    // stands within its bombing reach and has hit points left.
    void CollectBombTargets(const XUnit& aircraft, std::vector<int32_t>& targets);
    // Marks what a click of the selected aircraft would bomb; the previous marks go first.
    void MarkBombTargets();
    void ClearBombTargetMarks();
    // The country's money of this phase buys a unit it may set up somewhere.
    bool CanStillBuyIn(const XCountry& country);
    // Every disclosed ally's money of this phase is spent (or cannot buy anything); else the first
    // ally with money is chosen.
    bool DisclosedMoneySpent();
    void ShowCountryPanel(int32_t countryId, bool force);
    void FocusCamera(int32_t uid, bool wait);
    void FocusCountry(int32_t countryId, bool wait);
    bool IsInputAllowed();

    // ---- The selection's end and the chooser's country (selection_end.cpp) -----------------------
    // The selection dropped: its view events, the bomb and hover marks, the unit panel, the weapon
    // choice and the cursor; 0.
    int ClearSelection();
    // Points the new-unit chooser at a country (0 closes it): the movement display's phase while
    // it runs, else the set-up hexes' answer or the scenario's country event's (the phase when
    // neither runs); 0 without a game.
    int SelectCountry(int32_t countryId, int32_t flag);
    // The weapon-choice panel's answer; 1.
    int OnWeaponChosen(int32_t index);
    // The passengers panel's unit is selected and the view's hover redone; 0.
    int OnPassengerChosen(int32_t unitId);

    // ---- The tests of a unit's action (unit_action_tests.cpp) ------------------------------------
    bool HasFired(int32_t unitId);
    // The unit's own fire, or its cargo's, keeps it where it stands (the implicit undo aside).
    bool IsFireBlocked(const XUnit& unit);
    bool CanMoveThisPhase(const XUnit& unit, bool allowImplicit);
    bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier);
    int32_t GetFirePower(const XUnit& unit, int32_t targetId);
    bool CanUnitStillAct(XUnit& unit, const XByteGrid* mask);
    bool AllUnitsActed();

    // ---- The move range and the set-up hexes (selection_range.cpp) -------------------------------
    void ShowMoveRange(int32_t unitId);
    // Takes the highlight away, and with it the threat view's capital links.
    void ClearMoveRange();
    // The hexes of the country where the type can be set up now; with show they are marked.
    int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show);

    // ---- Hints and tips (context_hints.cpp) -------------------------------------------------------
    // The hint panel's lines, after the scenario's own OnUpdate().
    void OnUpdate();
    // The combat phase's lines of the hint panel.
    void AddCombatHints();
    // The tip's answer; 0 in watch mode or while the screen is off the window tree.
    int32_t ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText);
    // Developer: a balloon of the next style at the hex, its script line on the clipboard.
    void PreviewBalloon(XPOS hex);

    // ---- Map clicks (map_clicks.cpp, map_clicks_setup.cpp, map_clicks_combat.cpp) ---------------
    // A left click on the hex (the unit picked in the 3D view, Alt held): the distance tool, the
    // implicit undo of a placement, and the click of the phase. 0.
    int OnMapClick(int32_t column, int32_t row, int32_t pickedUid, bool alt);
    // A right click: the unit's help, the developer's turn of a unit, the deselection, and the
    // cancelling of a disclosure. 0.
    int OnRightMapClick(int32_t column, int32_t row, int32_t pickedUid);
    // A click on a unit placed this phase takes the placement back.
    void UndoPlacementByClick(XUnit& unit, int32_t column, int32_t row);
    // Developer: Left Alt and a right click turn a unit by 15 degrees.
    void TurnUnitByGodClick(XUnit& unit);
    int OnSetupClick(int32_t column, int32_t row);
    bool OnDiscloseClick(int32_t column, int32_t row);
    int OnCombatClick(int32_t column, int32_t row, int32_t pickedUid, bool alt);

    // ---- The orders a click ends in (map_clicks_moves.cpp, map_clicks_combat.cpp) ----------------
    void MoveUnitTo(int32_t unitId, int32_t column, int32_t row);
    // The view lets go of the old base, then the transfer command.
    void RebaseAircraft(int32_t aircraftId, int32_t baseUid);
    int IssueFire(int32_t attackerId, int32_t targetId, int32_t weapon);
    // A single-weapon shot takes its shooter's remaining movement points outside its command; a
    // replay of the turn gives them back, so the undo and the rewind take them again after it.
    void TakeShootersMoves();
    // The weapon choice of a two-weapon unit, modally; the choice lands in ChosenWeapon().
    void ChooseWeapons(XUnit* unit);
    // 15 to invade; 0 when no tip can be shown (invasion_question.cpp).
    int32_t ConfirmInvasion(XCountry* country);

    // ---- The panels a click opens on a hex (selection_panels.cpp) --------------------------------
    bool OpenHexContents(int32_t column, int32_t row);
    bool ShowCargoPanel(XUnit* carrier, int32_t column, int32_t row);
    bool ShowCapitalPanel(int32_t countryId, int32_t column, int32_t row);

    // ---- Hover, threat view and distance tool (map_hover.cpp, threat_view.cpp, selection_draw.cpp)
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

    // ---- The text tips (process-wide: [dialogs] ShowTextTips as the latest screen read it) -------
    static bool TextTipsOn() { return tipSwitches_.textTipsOn != 0; }
    static void SetTextTipsOn(bool on) { tipSwitches_.textTipsOn = on ? 1 : 0; }

private:
    XClickScreen& screen_;
    XHoverState hover_;
    XSelectionState selection_;
    static XTipSwitches tipSwitches_;
};
