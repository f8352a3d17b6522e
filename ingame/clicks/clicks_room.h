#pragma once
// The clicks room: what the player's pointer chose and what it points at. It composes four parts,
// each with its own concern and state:
// - the selection (selection/unit_selection.h): the selected unit, its weapon, the units that
//   acted last, the country panel's country and the bomb marks; selecting and dropping units,
//   the chooser's country and the combat controls' choices;
// - the tests of a unit's action (selection/unit_action_tests.h), without state;
// - the pointer (pointer/map_pointer.h): the hover, the threat view, the move range, the distance
//   tool, the hints and tips, and the process-wide switch of the text tips;
// - the orders (orders/map_orders.h): the map clicks of every phase, the orders they end in and
//   the panels a click opens on a hex.
// The other rooms read the record through the small accessors below (the few changes they make,
// a selection dropped by the phase display or the last actor forgotten by a command, have their
// own setters) and call the parts' procedures through the parts. The parts reach the screen only
// through XClickScreen.
#include <cstdint>
#include <string>
#include <vector>

#include "ingame/clicks/orders/map_orders.h"
#include "ingame/clicks/pointer/map_pointer.h"
#include "ingame/clicks/selection/unit_action_tests.h"
#include "ingame/clicks/selection/unit_selection.h"
#include "model/grid/xpos.h"
#include "ui/polygon_region.h"

class XClickScreen;
class XHelpMessageCtrl;

class XClicksRoom {
public:
    explicit XClicksRoom(XClickScreen& screen)
        : tests_(screen),
          selection_(screen, pointer_, tests_),
          pointer_(screen, selection_, tests_),
          orders_(screen, selection_, pointer_, tests_) {}
    XClicksRoom(const XClicksRoom&) = delete;
    XClicksRoom& operator=(const XClicksRoom&) = delete;

    // ---- The parts ---------------------------------------------------------------------------------
    XUnitSelection& Selection() { return selection_; }
    XUnitActionTests& ActionTests() { return tests_; }
    XMapPointer& Pointer() { return pointer_; }
    XMapOrders& Orders() { return orders_; }

    // ---- The selection's record --------------------------------------------------------------------
    // 0 when no unit is selected.
    int32_t SelectedUnit() const { return selection_.SelectedUnit(); }
    // The weapon of the next shot, -1 before the weapon choice.
    int32_t ChosenWeapon() const { return selection_.ChosenWeapon(); }
    // The unit that acted last and the carrier it left or entered (0 none).
    int32_t LastActor() const { return selection_.LastActor(); }
    int32_t LastCarrier() const { return selection_.LastCarrier(); }
    // The country the country panel showed last.
    int32_t LastShownCountry() const { return selection_.LastShownCountry(); }
    // The units marked as what a click of the selected aircraft would bomb.
    const std::vector<int32_t>& BombTargetMarks() const { return selection_.BombTargetMarks(); }
    // The record alone changes: no view event, no panel (the callers show what they need).
    void SetSelectedUnit(int32_t unitId) { selection_.SetSelectedUnit(unitId); }
    // The low byte of the weapon choice's answer (it adds 0x100 for a weapon that has fired).
    void SetChosenWeapon(int32_t weapon) { selection_.SetChosenWeapon(weapon); }
    void SetLastActor(int32_t actor, int32_t carrier) { selection_.SetLastActor(actor, carrier); }
    void ForgetLastActor() { selection_.SetLastActor(0, 0); }
    // A new screen or game: no unit selected, no actor, no weapon chosen, the threat view off.
    void ResetSelection() {
        selection_.Reset();
        pointer_.SetThreatView(false);
    }

    // ---- The pointer's record ----------------------------------------------------------------------
    XPOS MouseHex() const { return pointer_.MouseHex(); }
    XPoint MousePoint() const { return pointer_.MousePoint(); }
    // The cursor kind the hover set last (0 to 14).
    int32_t HoverCursor() const { return pointer_.HoverCursor(); }
    bool IsThreatViewOn() const { return pointer_.IsThreatViewOn(); }
    // The units the hover marks as threats to the hovered hex.
    const std::vector<int32_t>& ThreatMarks() const { return pointer_.ThreatMarks(); }
    // The distance tool's start ({-1, -1} before the first click) and its label.
    XPOS DistanceStart() const { return pointer_.DistanceStart(); }
    const std::wstring& DistanceLabel() const { return pointer_.DistanceLabel(); }
    // The hint panel at the lower left, null until its first use; the engine time of its last
    // refresh.
    XHelpMessageCtrl* HintPanel() const { return pointer_.HintPanel(); }
    float LastHintTime() const { return pointer_.LastHintTime(); }
    // The threat view goes off without its marks being touched (the caller clears the view).
    void SetThreatView(bool on) { pointer_.SetThreatView(on); }
    void SetThreatMarks(std::vector<int32_t> units) { pointer_.SetThreatMarks(std::move(units)); }
    void SetDistanceStart(XPOS hex) { pointer_.SetDistanceStart(hex); }
    void SetHintPanel(XHelpMessageCtrl* panel) { pointer_.SetHintPanel(panel); }
    void SetLastHintTime(float engineTime) { pointer_.SetLastHintTime(engineTime); }
    // A new screen: the distance tool and the mouse point nowhere.
    void ResetHover() { pointer_.Reset(); }
    void ClearHoverFlags() { pointer_.ClearHoverFlags(); }

    // ---- The text tips (process-wide: [dialogs] ShowTextTips as the latest screen read it) -------
    static bool TextTipsOn() { return XMapPointer::TextTipsOn(); }
    static void SetTextTipsOn(bool on) { XMapPointer::SetTextTipsOn(on); }

private:
    XUnitActionTests tests_;
    XUnitSelection selection_;
    XMapPointer pointer_;
    XMapOrders orders_;
};
