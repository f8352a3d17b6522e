/*
 * Shows a numbered tip as a modal dialog and returns the id of the chosen stock button.
 * ShowTipDialog first asks IsTipEnabled, which consults the host, the scenario and the settings,
 * and builds an XStdDialog only when the tip may show. Clicks and keys end in Finish, which stores
 * tipResult before closing; ShowTipDialog reads it after the loop and then destroys the dialog.
 * The tip's table row supplies the buttons, answers, sounds and placement.
 */
#include "ui/controls/dialogs/std_dialog.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "script/scenario/scenario_properties.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/dialog_body.h"
#include "ui/controls/dialogs/dialog_sound.h"
#include "ui/controls/dialogs/named_dialogs.h"
#include "ui/controls/dialogs/tip_host.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

bool IsAutofinishTip(int32_t id) {
    return (id >= 16 && id <= 19) || id == 45;
}

std::wstring TipText(const char* key) {
    return key && *key ? GetText(key) : std::wstring();
}

}  // namespace

// The checks run in order: replay, scenario, then the player's setting. The scenario array starts
// at tip 1, so tip 10 reads element 9, and ids above kDialogKindCount skip that check. A setting
// that was never written counts as 1, enabled.
bool IsTipEnabled(int32_t id) {
    const XTipRow& row = FindTip(id);
    if (XTipHost* host = GetTipHost()) {
        if (host->CommandLineReplayPlaying()) return false;
        const SCENARIO_PROPERTIES* properties = host->RunningGameProperties();
        if (properties && row.id >= 1 && row.id <= kDialogKindCount &&
            !properties->vShowMessageBoxes[row.id - 1])
            return false;
    }
    if (!row.settingKey) return true;
    return GetSettingInt(kDialogsSection, row.settingKey, 1) != 0;
}

int32_t ShowTipDialog(int32_t id, const wchar_t* text, const wchar_t* moreText) {
    // An id outside the table is shown, and answered, as tip 1.
    const XTipRow& row = FindTip(id);
    // Tip 16 switched off answers 1 although its Enter answer is 3; tip 10 switched off gives its
    // Enter answer, 5.
    if (!IsTipEnabled(row.id)) return IsAutofinishTip(row.id) ? 1 : row.enterAnswer;
    auto* dialog = new XStdDialog(row.id, text, moreText);
    // False keeps the dialog alive after the loop, since tipResult is still to be read from it.
    dialog->DoModal(false);
    const int32_t answer = dialog->tipResult;
    LogDebug("tip %d answered %d", row.id, answer);
    dialog->Destroy();
    return answer;
}

XStdDialog::XStdDialog(int32_t id, const wchar_t* text, const wchar_t* moreText) {
    block_ = new XButtonsBlock(0);
    AddChild(block_, false);
    row_ = &FindTip(id);
    if (moreText) moreText_ = moreText;
    const std::wstring message = text ? std::wstring(text) : TipText(row_->textKey);
    const bool hasMore = *row_->moreKey || moreText_;
    const bool hasSwitch = row_->settingKey != nullptr;
    XDialogBody body;
    BuildDialogBody(this, message, hasSwitch || hasMore, hasSwitch,
                    XCallback<>(&XStdDialog::OnDontShowToggled, this), &body, 1);
    checkBox_ = body.checkBox;
    background_ = body.background;
    message_ = body.text;
    for (int32_t i = 0; i < kTipListSize && row_->buttons[i] != kTipButtonsEnd; ++i)
        AddStockButton(row_->buttons[i]);
    // Must be added after the stock buttons: ShowMore removes the last button, taking it to be
    // this one.
    if (hasMore)
        block_->AddButton(GetText(kMoreKey), XCallback<>(&XStdDialog::ShowMore, this),
                          XButtonsBlock::kAutomatic, -1, -1, -1);
    PlayDialogSound(row_->openSounds, row_->lastOpen);
    OnScreenResize();
}

XStdDialog::~XStdDialog() {
    if (checkBox_) checkBox_->Destroy();
}

// An id without a stock button adds nothing. The id goes in with the icon and comes back as the
// entry's data, which OnButton uses as the answer.
void XStdDialog::AddStockButton(int32_t id) {
    const XTipButton* stock = FindTipButton(id);
    if (!stock) return;
    block_->AddButton(GetText(stock->textKey), XCallback<>(&XStdDialog::OnButton, this),
                      XButtonsBlock::kAutomatic, -1, -1, -1);
    block_->SetButtonIcon(block_->GetButtonCount() - 1, id);
}

int XStdDialog::OnButton() {
    const XButtonsBlockEntry* entry = block_->GetButton(block_->GetClickedIndex());
    Finish(entry ? entry->data : 0);
    return 0;
}

void XStdDialog::Finish(int32_t answer) {
    tipResult = answer;
    Close(1);
    // An answer equal to the Enter answer counts as accepting, by key or click; in tip 1 Escape
    // does too, as both answers are 0.
    if (answer == row_->enterAnswer)
        PlayDialogSound(row_->acceptSounds, row_->lastAccept);
    else
        PlayDialogSound(row_->otherSounds, row_->lastOther);
}

int XStdDialog::OnChar(uint32_t character) {
    if (character == 13 || character == 32)
        Finish(row_->enterAnswer);
    else if (character == 27)
        Finish(row_->escapeAnswer);
    else
        XDialog::OnChar(character);
    return 0;
}

int XStdDialog::OnDontShowToggled() {
    // Tips with the same key share the switch: ticking the box in tip 10 also stops tip 11, as
    // both use SureUndoFire.
    if (row_->settingKey && checkBox_)
        SetSettingInt(kDialogsSection, row_->settingKey, checkBox_->checked ? 0 : 1);
    return 0;
}

void XStdDialog::Draw() {
    block_->PlaceConnector();
    XDialog::Draw();
    // Whoever drives the window from outside may look and answer once a frame with the tip in it
    // has reached the screen: the second frame that draws it.
    if (++framesDrawn_ == 2) LogDebug("tip %d shown", row_->id);
}

int XStdDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    if (row_->placement & kTipBottomLeft)
        MoveTo(0, screen.height - GetHeight());
    else
        MoveTo((screen.width - GetWidth()) / 2, (screen.height - GetHeight()) / 2);
    block_->MoveToInParent((GetWidth() - block_->GetWidth()) / 2, GetHeight() - 60);
    return 0;
}

// Must run once only, and only with the "btn_more" button present: a second run would take away a
// stock button instead.
int XStdDialog::ShowMore() {
    // The explanation takes the message's place: left standing, the message would be drawn
    // through the explanation's first lines.
    if (message_) {
        message_->RemoveFromParent();
        message_ = nullptr;
    }
    if (checkBox_) checkBox_->RemoveFromParent();
    if (background_) background_->RemoveFromParent();
    background_ = new XTiledWin(kDialogBodyWidth, 345, 1);
    AddChildFirst(background_, false);
    background_->MoveTo(rect.left, rect.top);
    const int32_t h = background_->GetHeight();
    // With a background 345 high the dialog becomes 419 high, and OnScreenResize puts the buttons
    // at 359, below the background.
    SetSize(kDialogBodyWidth, h + 74);
    if (checkBox_) {
        const XPoint at = DialogCheckBoxPlace(checkBox_, h);
        AddChildAt(at.x, at.y, checkBox_, true);
    }
    // The "btn_more" button goes; the one now last is made again so that its end is rounded.
    block_->RemoveButton(block_->GetButtonCount() - 1);
    const int32_t last = block_->GetButtonCount() - 1;
    if (XButtonsBlockEntry* entry = block_->GetButton(last)) {
        // Caption, callback and data are saved first because the button is made anew; without its
        // data set again, a click would no longer answer the stock id.
        std::wstring caption;
        entry->button->GetText(caption);
        const XCallback<> callback = entry->callback;
        const int32_t data = entry->data;
        // Tip 24 has one stock button, so last is 0 and it stands alone; tip 21 has two, so last
        // is 1 and that button closes the row.
        block_->ReplaceButton(last, caption, callback,
                              last == 0 ? XButtonsBlock::kSingle : XButtonsBlock::kLast, -1, -1);
        block_->SetButtonIcon(last, data);
    }
    OnScreenResize();
    XMarkupText markup(moreText_ ? *moreText_ : TipText(row_->moreKey), true);
    auto* view = new XMultiLineCtrl(378, 230, gUIFonts[kSystemFont13], 1);
    AddChildAt(36, 44, view, false);
    markup.RenderChapter(kMoreChapter, *view);
    view->ClampFirstVisible();
    markup.Clear();
    moreView_ = view;
    return 0;
}
