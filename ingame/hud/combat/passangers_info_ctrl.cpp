/*
 * Fills a pop-up with one button per slot, from a carrier or from a capital, and turns a click
 * into a unit choice. Both ways of filling drop the old buttons, set the slot counts, append new
 * buttons and end in the same placing step, which sizes the panel by the slot count and attaches
 * the buttons. The value given to a slot comes back in its callbacks: zero stands for an empty
 * slot, a negative value clears the selection, and a positive one names a unit. Closing runs
 * through Dismiss, which also restores the unit panel; a press outside is only noted while drawing
 * and carried out by the next Tick.
 */
#include "ingame/hud/combat/passangers_info_ctrl.h"

#include <algorithm>

#include "core/base/user_data/log.h"
#include "ingame/hud/combat/combat_controls_host.h"
#include "ingame/hud/combat/popup_placement.h"
#include "ingame/hud/combat/select_desant_button.h"
#include "ingame/hud/tolv_layout.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/units/unit.h"
#include "ui/drop_child.h"
#include "ui/window_tree.h"

XPassangersInfoCtrl::XPassangersInfoCtrl(XCombatControlsHost* host, XCallback<int32_t> owner)
    : host_(host), owner_(std::move(owner)) {
    SetSize(XTransportFrame::WidthFor(kCapitalSlots), XTransportFrame::kHeight);
}

XPassangersInfoCtrl::~XPassangersInfoCtrl() = default;

void XPassangersInfoCtrl::Destroy() {
    // Cleared first, so that a late slot click cannot choose a unit through a destroyed panel.
    owner_.Clear();
    DropButtons();
    XDialog::Destroy();
}

void XPassangersInfoCtrl::DropButtons() {
    std::vector<XSelectDesantButton*> old;
    // The list is emptied before the first button is destroyed, so a call back into the panel
    // meanwhile never meets a dying button in buttons_.
    old.swap(buttons_);
    for (XSelectDesantButton* button : old) RemoveAndDestroy(button);
}

// The button is only created and listed here; it joins the window tree in PlaceAndAttach.
void XPassangersInfoCtrl::AddSlot(const UNIT* pictures, int32_t value, bool canMove, int32_t mark) {
    XSelectDesantButton::Callbacks callbacks;
    callbacks.click = XCallback<int32_t>(&XPassangersInfoCtrl::OnSlotClick, this);
    callbacks.hover = XCallback<int32_t>(&XPassangersInfoCtrl::OnSlotHover, this);
    callbacks.leave = XCallback<int32_t>(&XPassangersInfoCtrl::OnSlotLeave, this);
    buttons_.push_back(new XSelectDesantButton(pictures, value, canMove, mark, std::move(callbacks)));
}

// Having fired outranks being unable to move: a unit with 9 points gets the cannot-move mark, the
// same unit after firing gets the fired mark, and one with 10 points that has not fired gets none.
// An empty slot or an unknown unit can't move either and so carries the cannot-move mark.
void XPassangersInfoCtrl::AddMarkedSlot(const UNIT* pictures, int32_t unitId, bool empty) {
    XGameData* game = host_ ? host_->ControlsGame() : nullptr;
    const XUnit* unit = !empty && unitId != 0 && game ? game->GetUnit(unitId) : nullptr;
    const bool canMove = unit && unit->GetMovePoints(0) >= kMovePointsToMove;
    // unit is only set when there is a game, so game needs no test of its own here.
    const bool fired = unit && game->GetMainHistory().FindFire(unitId, -1) != 0;
    const int32_t mark = fired ? XSelectDesantButton::kMarkFired
                               : (!canMove ? XSelectDesantButton::kMarkCannotMove : XSelectDesantButton::kNoMark);
    AddSlot(pictures, empty ? 0 : unitId, canMove, mark);
}

void XPassangersInfoCtrl::ShowTransport(XUnit* carrier) {
    if (!carrier) return;
    // A capital's object counts eight cargo places in its record, but a capital bases three
    // aircraft: it shows as the capital it is.
    if (carrier->type.type == kCapitalObjectType) {
        XGameData* game = host_ ? host_->ControlsGame() : nullptr;
        const XCountry* country = game ? game->GetCountries().FindByUid(carrier->id) : nullptr;
        // Without a matching country the object falls through and is shown like an ordinary
        // carrier.
        if (country) {
            ShowCapital(country->id);
            return;
        }
    }
    LogNotice("Show Passangers in the transport (%d)", carrier->id);
    // Clicks here choose units and open nothing further. Otherwise a click on the loaded carrier's
    // own slot would just show the same panel again.
    nesting_ = false;
    countryId_ = 0;
    carrierId_ = carrier->id;
    DropButtons();

    // One slot for the carrier and one per cargo place; a carrier never holds more than eight
    // (a larger capacity in a unit record must not read past its cargo slots).
    const int32_t capacity = std::clamp(carrier->type.transport, 0, kMaxCargoSlots);
    slots_ = capacity + 1;
    // Both counts include the carrier's own slot: a capacity of 4 with 2 units aboard gives 5
    // slots, 3 of them occupied. Cargo beyond the capacity is not shown.
    occupied_ = std::min(carrier->GetCargoCount(), capacity) + 1;

    AddSlot(&carrier->type, carrier->id, true, XSelectDesantButton::kNoMark);
    XGameData* game = host_ ? host_->ControlsGame() : nullptr;
    if (carrier->IsSpecialCarrier()) {
        // The picture depends on the carrier's side alone, not on the unit in the slot.
        const UNIT* pictures = GetUnitDesc(carrier->side == 1 ? kSide1AircraftType : kSide2AircraftType);
        // d counts cargo places from 0 without the carrier's slot, hence the 1 taken off both
        // counts.
        for (int32_t d = 0; d < slots_ - 1; ++d) {
            const bool empty = d >= occupied_ - 1;
            AddMarkedSlot(pictures, empty ? 0 : carrier->GetCargo(d), empty);
        }
    } else {
        for (int32_t i = 1; i < slots_; ++i) {
            if (i >= occupied_) {
                AddSlot(nullptr, 0, false, XSelectDesantButton::kNoMark);
                continue;
            }
            // Slot 0 is the carrier, so slot i shows cargo place i - 1. An id that finds no unit
            // still gets a slot, without a picture and unable to move.
            const int32_t id = carrier->GetCargo(i - 1);
            const XUnit* unit = game && id != 0 ? game->GetUnit(id) : nullptr;
            const bool canMove = unit && unit->GetMovePoints(0) >= kMovePointsToMove;
            AddSlot(unit ? &unit->type : nullptr, id, canMove, XSelectDesantButton::kNoMark);
        }
    }
    PlaceAndAttach();
}

void XPassangersInfoCtrl::ShowCapital(int32_t countryId) {
    LogNotice("Show Passangers in the city (%d)", countryId);
    DropButtons();
    countryId_ = countryId;
    carrierId_ = 0;
    XGameData* game = host_ ? host_->ControlsGame() : nullptr;
    const XCountry* country = game ? game->GetCountry(countryId) : nullptr;
    const XUnit* capital = game && country ? game->GetUnit(CountryUid(countryId)) : nullptr;
    // A missing game, country or capital unit counts as nothing held, so the panel still opens
    // with three empty slots.
    const int32_t held = std::clamp(capital ? capital->GetCargoCount() : 0, 0, kMaxCargoSlots);

    const XUnit* onHex = nullptr;
    // The position is checked against the map before the hex is looked up. A country is only found
    // through a game, so game is set here.
    if (country && game->IsOnMap(country->capital.x, country->capital.y)) onHex = game->GetUnitAt(country->capital);
    const int32_t extra = onHex ? 1 : 0;

    // Three slots, or as many as the capital holds should a scenario have put more in it.
    slots_ = extra + std::max(kCapitalSlots, held);
    // With a unit on the hex and 2 aircraft held there are 1 + 3 = 4 slots, 3 of them occupied;
    // with 5 held and an empty hex there are 5, all occupied.
    occupied_ = extra + held;
    nesting_ = true;
    // The pictures follow the side that owns the capital; without a country they are those of side
    // 2.
    const bool side1 = country && country->capitalOwnerSide == 1;
    const UNIT* pictures = GetUnitDesc(side1 ? kSide1AircraftType : kSide2AircraftType);

    if (onHex) AddSlot(&onHex->type, onHex->id, true, XSelectDesantButton::kNoMark);
    for (int32_t g = extra; g < slots_; ++g) {
        const bool empty = g >= occupied_;
        // The unit on the hex takes slot 0 but is not cargo, so its slot is taken off the index
        // again.
        AddMarkedSlot(pictures, empty || !capital ? 0 : capital->GetCargo(g - extra), empty);
    }
    PlaceAndAttach();
}

// Needs slots_ and buttons_ to agree, since the width comes from the one and the positions from
// the other. Opening a carrier from inside a capital comes here again, so the panel moves to where
// the mouse is by then.
void XPassangersInfoCtrl::PlaceAndAttach() {
    const int32_t width = XTransportFrame::WidthFor(slots_);
    SetSize(width, XTransportFrame::kHeight);
    const XScreenSize screen = GetScreenSize();
    XPopupLimits limits;
    limits.screenWidth = screen.width;
    limits.screenHeight = screen.height;
    limits.rightPanelWidth = host_ ? host_->RightPanelWidth() : 0;
    limits.unitPanelOffset = XTolvLayout::Read("tolv_unit_info_data").Int(0);
    const XPoint at = PlacePopupBesideMouse(width, XTransportFrame::kHeight, CurrentMousePoint(), limits);
    MoveTo(at.x, at.y);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        AddChild(buttons_[i], true);
        buttons_[i]->MoveToInParent(XTransportFrame::kButtonX + XTransportFrame::kSlotWidth * static_cast<int32_t>(i),
                                    XTransportFrame::kButtonY);
    }
    LogDebug("passengers panel at %d %d: %d slots", at.x, at.y, slots_);
}

void XPassangersInfoCtrl::CloseAndDetach() {
    Close(1);
    RemoveFromParent();
}

void XPassangersInfoCtrl::Dismiss() {
    XWinRef self(this);
    // Cleared here so that a request already acted on does not close the panel when it is shown
    // again.
    closeRequest_ = false;
    CloseAndDetach();
    if (host_) host_->ShowSelectedUnitInfo();
}

int XPassangersInfoCtrl::OnSlotClick(int32_t value) {
    // Dismissing the panel or calling the owner may release it; the reference keeps it alive to
    // the end of the handler.
    XWinRef self(this);
    if (value == 0) {
        Dismiss();
        return 1;
    }
    if (value < 0) {
        if (host_) host_->ClearSelection();
        Dismiss();
        return 1;
    }
    XGameData* game = host_ ? host_->ControlsGame() : nullptr;
    XUnit* unit = game ? game->GetUnit(value) : nullptr;
    if (nesting_ && unit && unit->type.transport > 0 && unit->GetCargoCount() > 0) {
        ShowTransport(unit);
        return 1;
    }
    // Closes before the choice is reported, so that the selected unit's info shown by Dismiss
    // can't overwrite what the owner shows for the new one. A foreign unit also closes the panel,
    // but is not reported.
    Dismiss();
    if (unit && (unit->side == game->GetLocalSide() || game->GetGodMode() != 0)) {
        // The owner may destroy the panel, and Destroy clears owner_; the copy keeps the running
        // callback intact.
        const XCallback<int32_t> owner = owner_;
        owner(value);
    }
    return 1;
}

int XPassangersInfoCtrl::OnSlotHover(int32_t value) {
    if (value != 0 && host_) host_->ShowUnitInfo(value);
    return 1;
}

int XPassangersInfoCtrl::OnSlotLeave(int32_t) {
    if (host_) host_->ShowSelectedUnitInfo();
    return 1;
}

int XPassangersInfoCtrl::OnRButtonDown(XPoint) {
    Dismiss();
    return 1;
}

void XPassangersInfoCtrl::Draw() {
    frame_.Draw(*this, slots_);
    XWin::Draw();
    // Only notes the press, so that the window tree is not changed in the middle of drawing.
    if (MousePressedOutside(rect)) closeRequest_ = true;
}

void XPassangersInfoCtrl::Tick() {
    XDialog::Tick();
    if (!closeRequest_) return;
    Dismiss();
}
