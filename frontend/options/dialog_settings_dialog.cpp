/*
 * Shows one page of yes-or-no message switches as a column of check boxes and writes them to the
 * settings on OK. The page number selects a static table; the constructor makes one box per entry
 * and records box, section and key together in a binding. ShowStoredValues and Apply both walk
 * those bindings, one reading the settings into the boxes and the other writing them back. Until
 * Apply runs, a click changes nothing but the box, so Cancel has nothing to undo.
 */
#include "frontend/options/dialog_settings_dialog.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kDialogSwitchEnter = 13;
constexpr uint32_t kDialogSwitchEscape = 27;

// The table order is the order of the boxes from top to bottom. A new entry adds 29 to the
// column's height, while the page heights in the constructor are fixed numbers that must be raised
// by hand.
const std::vector<XDialogSwitch> kConfirmationSwitches = {
    {"PurchasePlane", "g_PurchasePlane"},
    {"SureDisclose", "g_SureDisclose"},
    {"SureCancelDisclose", "g_SureCancelDisclose"},
    {"SureInvade", "g_SureInvade"},
    {"SureSpentNothingRevenue", "g_SureSpentNothingRevenue"},
    {"SureFireRedirection", "g_SureFireRedirection"},
    {"SureUndoFire", "g_SureUndoFire"},
    {"ForgottenUnit", "g_ForgottenUnit"},
    {"AutofinishGuerilla", "g_AutofinishGuerilla"},
    {"AutofinishDisclose", "g_AutofinishDisclose"},
    {"AutofinishRevenue", "g_AutofinishRevenue"},
    {"AutofinishCombat", "g_AutofinishCombat"},
    {"AutofinishDrop", "g_AutofinishDrop"},
    {"InformImplicitUndo", "g_072"},
};

const std::vector<XDialogSwitch> kNoticeSwitches = {
    {"ShowPhaseDisclose", "g_ShowPhaseDisclose"},
    {"ShowPhaseCombat", "g_ShowPhaseCombat"},
    {"ShowPhaseRevenue", "g_ShowPhaseRevenue"},
    {"ShowPhaseGuerrilla", "g_ShowPhaseGuerrilla"},
    {"ShowPhaseDrop", "g_ShowPhaseDrop"},
    {"ShowLastRevenue", "g_ShowLastRevenue"},
    {"ShowYouMissedCountryCtrl", "g_ShowYouMissedCountryCtrl"},
    {"ShowYouClearedTerritory", "g_ShowYouClearedTerritory"},
    {"ShowYouCapturedCapital", "g_ShowYouCapturedCapital"},
    {"ShowYouCapturedCountry", "g_ShowYouCapturedCountry"},
    {"ShowYouGotIndemnity", "g_ShowYouGotIndemnity"},
    {"ShowEnemyDisclose", "g_ShowEnemyDisclose"},
    {"ShowEnemyInvade", "g_ShowEnemyInvade"},
    {"ShowEnemyClearedTerritory", "g_ShowEnemyClearedTerritory"},
    {"ShowEnemyCapturedCapital", "g_ShowEnemyCapturedCapital"},
    {"ShowEnemyCapturedCountry", "g_ShowEnemyCapturedCountry"},
    {"ShowEnemyGotIndemnity", "g_ShowEnemyGotIndemnity"},
};

// An empty change handler: a click changes only its own box.
int KeepDialogSwitch() {
    // The return value carries nothing here; Apply later reads the state from the box itself.
    return 0;
}

}  // namespace

const std::vector<XDialogSwitch>& XDialogSettingsDialog::Switches(int32_t page) {
    return page == 1 ? kConfirmationSwitches : kNoticeSwitches;
}

XDialogSettingsDialog::XDialogSettingsDialog(int32_t page) {
    result = 0;
    cancelKey = 0;
    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XDialogSettingsDialog::Apply, this));
    buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XDialogSettingsDialog::Cancel, this));

    const bool first = page == 1;
    const int32_t height = first ? 530 : 600;
    // The start lies one step above the first box, because the loop adds the step before placing.
    // Page 1 has 14 boxes from y 29 to 14 * 29 = 406, over a background 470 high; page 2 has 17
    // from 24 to -5 + 17 * 29 = 488, over one 540 high.
    lastY_ = first ? 0 : -5;
    SetSize(kWidth, height);
    background_ = new XTiledWin(kWidth, height - 60, 1);
    AddChild(background_, false);
    background_->SetSize(kWidth, height - 60);
    background_->MoveToInParent(0, 0);

    bindings_.reserve(Switches(page).size());
    for (const XDialogSwitch& entry : Switches(page)) {
        lastY_ += kBoxStep;
        auto* box = new XCheckBox(GetText(entry.captionKey), false,
                                  XCallback<>(std::function<int()>(&KeepDialogSwitch)), gUIFonts[kSystemFont13], false);
        AddChild(box, false);
        box->MoveToInParent(boxX_, lastY_);
        // The binding only points at the box, which was added to the dialog as a child, so it is
        // of use only while that child lives.
        bindings_.push_back({box, kSection, entry.key});
    }
    // Runs after the loop, because it sets only boxes that already have a binding.
    ShowStoredValues();
    AddChild(buttons_, false);
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, first ? 482 : 555);
    OnScreenResize();
}

XDialogSettingsDialog::~XDialogSettingsDialog() = default;

void XDialogSettingsDialog::ShowStoredValues() {
    // The acting default: the tips and the engine take a missing key as switched on, so the box
    // shows it ticked and OK keeps it so.
    for (const Binding& binding : bindings_)
        binding.box->checked = GetSettingBool(binding.section.c_str(), binding.key.c_str(), true) ? 1 : 0;
}

void XDialogSettingsDialog::Draw() {
    // The connector is placed before the children are drawn, so that this frame shows it in its
    // current place.
    buttons_->PlaceConnector();
    XWin::Draw();
}

int XDialogSettingsDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - GetWidth()) / 2, (screen.height - GetHeight()) / 2);
    return 0;
}

int XDialogSettingsDialog::OnChar(uint32_t character) {
    // Enter and Esc are handled before the base dialog sees them and take the same paths as the
    // two buttons.
    if (character == kDialogSwitchEnter) return Apply();
    if (character == kDialogSwitchEscape) return Cancel();
    return XDialog::OnChar(character);
}

int XDialogSettingsDialog::Apply() {
    {
        // The inner block ends the batch before Close, so the switches are written as one group
        // and that group is complete when the dialog goes.
        XSettingsBatch batch;
        for (const Binding& binding : bindings_)
            SetSettingInt(binding.section.c_str(), binding.key.c_str(), binding.box->checked ? 1 : 0);
    }
    Close(1);
    return 0;
}

int XDialogSettingsDialog::Cancel() {
    Close(1);
    return 0;
}
