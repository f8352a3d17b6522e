#pragma once
// What the selection, click and hover handlers know of the player's choice: the selected unit,
// the weapon chosen for its next shot, the units that acted last and the country panel's country.
#include <cstdint>
#include <vector>

struct XSelectionState {
    int32_t selectedUnit = 0;
    // The weapon of the next shot, -1 before the weapon choice.
    int32_t chosenWeapon = -1;
    // The unit that acted last and the carrier it left or entered.
    int32_t lastActor = 0;
    int32_t lastCarrier = 0;
    // The country the country panel showed last.
    int32_t lastShownCountry = 0;
    // The units marked as what a click of the selected aircraft would bomb.
    std::vector<int32_t> bombTargetMarks;
};
