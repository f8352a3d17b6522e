/*
 * Offers the display rates and runs a timed trial of the chosen one. TryRate switches the video
 * mode and then blocks in the question box; meanwhile Tick watches the clock and closes the box
 * when the time is up, and TryRate carries on with the box's answer. The two share confirmation_,
 * which is set only while the question is open. An answer of 0 keeps the new rate and closes the
 * dialog; any other answer restores the old rate and leaves the dialog open for another choice.
 */
#include "frontend/options/refresh_rate_dialog.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/ui_clock.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kRateEnter = 13;
constexpr uint32_t kRateEscape = 27;
constexpr uint32_t kRateOptionColor = 0xFF67A3D4;
constexpr uint32_t kRateCheckedColor = 0xFF30A4E8;
constexpr int32_t kRateBoxSound = 714;
constexpr uint32_t kRateBoxButtons = 4 | 2;

}  // namespace

XRefreshRateDialog::XRefreshRateDialog(int32_t currentRate) {
    result = 0;
    cancelKey = 0;
    SetName("Refresh Rate Dialog");
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kSkinHeight, 1);
    AddChild(background_, false);
    background_->SetSize(kWidth, kSkinHeight);
    background_->MoveToInParent(0, 0);

    rates_ = new XSimpleSelectBox(GetText("g_027"), false);
    AddChild(rates_, false);
    rates_->MoveToInParent(217, 38);
    // TryRate falls back to the same 0 when no option is checked. A current rate outside the list,
    // such as 144, is passed as checked for no option.
    rates_->AddOption(GetText("g_031"), 0, currentRate == 0, kRateOptionColor, kRateCheckedColor);
    for (int32_t rate : kRates)
        rates_->AddOption(FormatText(L"%d", rate), rate, rate == currentRate, kRateOptionColor, kRateCheckedColor);

    notice_ = new XTextCtrlEx(GetText("g_030"), kRateOptionColor, 370, 200, gUIFonts[kSystemFont13], 1);
    AddChild(notice_, false);
    notice_->MoveToInParent(40, 188);

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XRefreshRateDialog::TryRate, this));
    buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XRefreshRateDialog::Cancel, this));
    AddChild(buttons_, false);
    // Comes last because it uses buttons_ at once.
    OnScreenResize();
}

XRefreshRateDialog::~XRefreshRateDialog() = default;

int XRefreshRateDialog::OnScreenResize() {
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kButtonsY);
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    return 0;
}

void XRefreshRateDialog::Draw() {
    buttons_->PlaceConnector();
    XWin::Draw();
}

int XRefreshRateDialog::OnChar(uint32_t character) {
    if (character == kRateEnter) return TryRate();
    if (character == kRateEscape) return Cancel();
    return XDialog::OnChar(character);
}

int XRefreshRateDialog::Cancel() {
    Close(1);
    return 0;
}

void XRefreshRateDialog::Tick() {
    XDialog::Tick();
    if (!confirmation_) return;
    // testStarted_ is taken before the mode switch, so the time the switch itself needs counts
    // towards the 15 seconds.
    if (UIClock().AppTime() - testStarted_ > kTestSeconds) {
        XDialog* box = confirmation_;
        // TryRate takes any answer but 0 as a refusal, so running out of time restores the old
        // rate.
        box->result = 1;
        box->Close(1);
    }
}

int XRefreshRateDialog::TryRate() {
    // A second OK or Enter during a trial would otherwise take the rate on trial for the previous
    // one.
    if (confirmation_) return 0;
    // Held across DoModal, because members and Close are still used after it returns.
    XWinRef self(this);
    enEngineSettings scratch;
    // Copied before the switch, since this is the rate to return to.
    const enEngineSettings previous = gEngine ? gEngine->settings : scratch;
    testStarted_ = UIClock().AppTime();
    auto* box = new XMessageBox(GetText("g_029"), kRateBoxButtons, nullptr, kRateBoxSound);
    enEngineSettings trial = previous;
    const XSimpleCheckBox* chosen = rates_->GetChecked();
    trial.refreshRate = chosen ? chosen->value : 0;
    if (gEngine) gEngine->setVideoMode(trial);

    // Set just before the modal loop and cleared right after it, so Tick never reaches a box that
    // has been destroyed.
    confirmation_ = box;
    const int32_t answer = box->DoModal(false);
    confirmation_ = nullptr;
    if (answer == 0) {
        Close(1);
    } else if (gEngine) {
        // Starts from the settings as they are now and puts back the rate alone, so the other
        // settings keep their current values.
        enEngineSettings back = gEngine->settings;
        back.refreshRate = previous.refreshRate;
        gEngine->setVideoMode(back);
    }
    box->Destroy();
    return 0;
}
