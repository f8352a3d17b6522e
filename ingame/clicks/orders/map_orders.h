#pragma once
// The orders part of the clicks room: the map clicks of every phase and the orders they end in
// (moves, rebasing, fire, the invasion question, the weapon choice) and the panels a click opens
// on a hex. It keeps no state of its own: it changes the selection part's record and the pointer
// part's distance tool, and asks the screen through the pieces of XClickScreen it calls.
#include <cstdint>

class XClickStage;
class XClickHandlers;
class XClickCommands;
class XClickTurnControls;
class XClickScreen;
class XCountry;
class XMapPointer;
class XUnit;
class XUnitActionTests;
class XUnitSelection;

class XMapOrders {
public:
    // The pieces of the screen this part calls.
    struct XScreenPieces {
        XClickStage& stage;
        XClickHandlers& handlers;
        XClickCommands& commands;
        XClickTurnControls& turn;
    };

    XMapOrders(XClickScreen& screen, XUnitSelection& selection, XMapPointer& pointer, XUnitActionTests& tests);
    XMapOrders(const XMapOrders&) = delete;
    XMapOrders& operator=(const XMapOrders&) = delete;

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
    // The weapon choice of a two-weapon unit, modally; the choice lands in the selection's
    // ChosenWeapon().
    void ChooseWeapons(XUnit* unit);
    // 15 to invade; 0 when no tip can be shown (invasion_question.cpp).
    int32_t ConfirmInvasion(XCountry* country);

    // ---- The panels a click opens on a hex (selection_panels.cpp) --------------------------------
    bool OpenHexContents(int32_t column, int32_t row);
    bool ShowCargoPanel(XUnit* carrier, int32_t column, int32_t row);
    bool ShowCapitalPanel(int32_t countryId, int32_t column, int32_t row);

private:
    XScreenPieces screen_;
    XUnitSelection& selection_;
    XMapPointer& pointer_;
    XUnitActionTests& tests_;
};
