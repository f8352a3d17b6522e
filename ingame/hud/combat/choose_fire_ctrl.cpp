/*
 * Open builds the panel afresh for a unit, and from then on it closes by one of two paths. A
 * weapon click records the choice, calls the owner and closes at once. A press outside is only
 * noted while drawing, and the next Tick does the closing. Both paths end in CloseAndDetach, and
 * chosen_ keeps the result for reading afterwards.
 */
#include "ingame/hud/combat/choose_fire_ctrl.h"

#include "core/base/user_data/log.h"
#include "ingame/hud/combat/fire_button.h"
#include "ingame/hud/combat/popup_placement.h"
#include "ingame/hud/tolv_layout.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/units/unit.h"
#include "ui/drop_child.h"
#include "ui/window_tree.h"

XChooseFireCtrl::XChooseFireCtrl(XCallback<int32_t> owner) : owner_(std::move(owner)) {
    SetSize(kWidth, kHeight);
}

XChooseFireCtrl::~XChooseFireCtrl() = default;

// The owner callback goes first, so nothing during the teardown can call back through it.
void XChooseFireCtrl::Destroy() {
    owner_.Clear();
    DropButtons();
    XDialog::Destroy();
}

std::string XChooseFireCtrl::WeaponPicture(int32_t unitType, int32_t weapon) {
    const bool first = weapon == 0;
    switch (unitType) {
        case 34:
        case 40:
            return first ? "bullfrog_weapon_1.dds" : "bullfrog_weapon_2.dds";
        case 35:
        // The numbering runs the other way for these two types: weapon 0 takes picture 2.
        case 41:
            return first ? "Leviathan_weapon_2.dds" : "Leviathan_weapon_1.dds";
        default:
            // Any other unit with a second gun (the battleships of the sample roster).
            return first ? "Heavy_weapon_1.dds" : "Heavy_weapon_2.dds";
    }
}

void XChooseFireCtrl::DropButtons() {
    for (XFireButton*& button : buttons_) DropChild(button);
}

void XChooseFireCtrl::Open(XUnit* unit) {
    // The last choice is wiped before the null check, so opening with no unit leaves an empty
    // panel and -1.
    chosen_ = -1;
    unit_ = unit;
    closeRequest_ = false;
    DropButtons();
    if (!unit) return;

    bool fired[2] = {false, false};
    if (XGameData* game = unit->GetGame()) {
        const XHistory& history = game->GetMainHistory();
        for (int32_t weapon = 0; weapon < 2; ++weapon) fired[weapon] = history.FindFire(unit->id, weapon) != 0;
    }
    for (int32_t weapon = 0; weapon < 2; ++weapon)
        buttons_[weapon] = new XFireButton(weapon, fired[weapon], WeaponPicture(unit->GetType(), weapon),
                                           XCallback<int32_t>(&XChooseFireCtrl::OnWeaponChosen, this));

    const XScreenSize screen = GetScreenSize();
    XPopupLimits limits;
    limits.screenWidth = screen.width;
    limits.screenHeight = screen.height;
    limits.rightPanelWidth = kWidth;
    limits.unitPanelOffset = XTolvLayout::Read("tolv_unit_info_data").Int(0);
    const XPoint at = PlacePopupBesideMouse(kWidth, kHeight, CurrentMousePoint(), limits);
    MoveTo(at.x, at.y);
    AddChild(buttons_[0], true);
    buttons_[0]->MoveToInParent(kFirstButtonX, kButtonY);
    AddChild(buttons_[1], true);
    buttons_[1]->MoveToInParent(kSecondButtonX, kButtonY);
}

int XChooseFireCtrl::OnWeaponChosen(int32_t value) {
    // The owner's callback and the detaching may both let go of the panel, so a reference is held
    // until the last line.
    XWinRef self(this);
    LogNotice("Weapons chosen begin, weapons = %d", value);
    // Only the low byte is kept here, while the owner gets the value whole.
    chosen_ = value & 0xFF;
    owner_(value);
    CloseAndDetach();
    LogNotice("Weapons chosen end");
    return 1;
}

void XChooseFireCtrl::CloseAndDetach() {
    Close(1);
    RemoveFromParent();
}

void XChooseFireCtrl::Draw() {
    frame_.Draw(*this, kSlots);
    XWin::Draw();
    if (MousePressedOutside(rect)) {
        // Closing here would take the panel off its parent in the middle of drawing.
        closeRequest_ = true;
        chosen_ = -1;
    }
}

void XChooseFireCtrl::Tick() {
    XDialog::Tick();
    if (!closeRequest_) return;
    closeRequest_ = false;
    XWinRef self(this);
    CloseAndDetach();
}
