#pragma once
// The selection part of the clicks room: what the player chose. It keeps the selected unit, the
// weapon of its next shot, the units that acted last, the country panel's country and the bomb
// target marks, and selects and drops units, points the new-unit chooser at a country, and takes
// the weapon and passenger choices of the combat controls. It asks the screen through
// XClickScreen and shows the move range through the room's pointer part.
#include <cstdint>
#include <vector>

#include "ingame/clicks/selection/selection_state.h"

class XClickStage;
class XClickHandlers;
class XClickChooser;
class XClickScreen;
class XCountry;
class XMapPointer;
class XUnit;
class XUnitActionTests;

class XUnitSelection {
public:
    // The pieces of the screen this part calls.
    struct XScreenPieces {
        XClickStage& stage;
        XClickHandlers& handlers;
        XClickChooser& chooser;
    };

    XUnitSelection(XClickScreen& screen, XMapPointer& pointer, XUnitActionTests& tests);
    XUnitSelection(const XUnitSelection&) = delete;
    XUnitSelection& operator=(const XUnitSelection&) = delete;

    // ---- The record -------------------------------------------------------------------------------
    // 0 when no unit is selected.
    int32_t SelectedUnit() const { return state_.selectedUnit; }
    // The weapon of the next shot, -1 before the weapon choice.
    int32_t ChosenWeapon() const { return state_.chosenWeapon; }
    // The unit that acted last and the carrier it left or entered (0 none).
    int32_t LastActor() const { return state_.lastActor; }
    int32_t LastCarrier() const { return state_.lastCarrier; }
    // The country the country panel showed last.
    int32_t LastShownCountry() const { return state_.lastShownCountry; }
    // The units marked as what a click of the selected aircraft would bomb.
    const std::vector<int32_t>& BombTargetMarks() const { return state_.bombTargetMarks; }
    // The record alone changes: no view event, no panel (the callers show what they need).
    void SetSelectedUnit(int32_t unitId) { state_.selectedUnit = unitId; }
    void SetChosenWeapon(int32_t weapon) { state_.chosenWeapon = weapon; }
    void SetLastActor(int32_t actor, int32_t carrier) {
        state_.lastActor = actor;
        state_.lastCarrier = carrier;
    }
    // No unit selected, no actor, no weapon chosen.
    void Reset() {
        state_.selectedUnit = 0;
        state_.lastActor = 0;
        state_.chosenWeapon = -1;
    }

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
    bool IsInputAllowed();

    // ---- The selection's end and the chooser's country (selection_end.cpp) -----------------------
    // The selection dropped: its view events, the bomb and hover marks, the unit panel, the weapon
    // choice and the cursor; 0.
    int ClearSelection();
    // Points the new-unit chooser at a country (0 closes it): the movement display's phase while
    // it runs, else the set-up hexes' answer or the scenario's country event's (the phase when
    // neither runs); 0 without a game.
    int SelectCountry(int32_t countryId, int32_t flag);
    // The weapon-choice panel's answer (it adds 0x100 for a weapon that has fired); 1.
    int OnWeaponChosen(int32_t index);
    // The passengers panel's unit is selected and the view's hover redone; 0.
    int OnPassengerChosen(int32_t unitId);

private:
    XScreenPieces screen_;
    XMapPointer& pointer_;
    XUnitActionTests& tests_;
    XSelectionState state_;
};
