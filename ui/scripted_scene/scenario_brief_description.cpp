/*
 * Lays out the objectives panel and runs it as a modal dialog. The constructor places the caption,
 * button, notice and text area once, from the given size. The text comes separately: AddText
 * appends to what is there, so a new list needs ClearText first. DoModal positions the panel for
 * each run, which the closing keys and OnOk end with Close(1).
 */
#include "ui/scripted_scene/scenario_brief_description.h"

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/transparent_multi_line_ctrl.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kMargin = 5;
constexpr int32_t kLabelHeight = 16;
constexpr int32_t kOkWidth = 92;
constexpr int32_t kOkSkin = 7;
constexpr int32_t kTextAreaTop = 35;
constexpr int32_t kTextAreaSpare = 40;
constexpr uint32_t kTabKey = 9;
constexpr uint32_t kBriefEnterKey = 13;
constexpr uint32_t kBriefSpaceKey = 32;

}  // namespace

XScenarioBriefDescription::XScenarioBriefDescription(int32_t width, int32_t height) {
    // Comes before the layout, because the children are placed from the right and bottom edges of
    // the rectangle.
    SetSize(width, height);
    // One markup object serves all AddText calls. It is not a child window, so the destructor
    // deletes it.
    markup_ = new XMarkupText(L"", true);
    background = LoadSprite(kBackdropName);
    enFont* font = gUIFonts[kSystemFont13];
    const uint32_t captionColour = OpaqueTextColor(kCaptionColor);

    auto* caption = new XTextCtrlEx(GetText("mob_brief_subscr"), captionColour, width - kMargin, kLabelHeight,
                                    font, kTextCentreLines);
    AddChild(caption, false);
    caption->MoveTo(rect.left + kMargin, rect.top + kMargin);

    ok_ = new XTiledLocalCtrlItem(GetText("stddb_ok"), kOkWidth, -1, -1, kOkSkin);
    ok_->SetClickHandler(XCallback<>(&XScenarioBriefDescription::OnOk, this));
    AddChild(ok_, false);
    ok_->MoveTo(rect.right - kMargin - ok_->GetWidth(), rect.bottom - kMargin - ok_->GetHeight());

    auto* notice =
        new XTextCtrlEx(GetText("mob_brief_notice"), captionColour, width - 110, kLabelHeight, font, 0);
    AddChild(notice, false);
    const int32_t noticeHeight = notice->GetHeight();
    notice->MoveTo(rect.left + kMargin, rect.bottom - kMargin - noticeHeight);

    // With a height of 300 and a notice 16 high, the area is 300 - 16 - 40 = 244 high. From its
    // top at 35 it ends at 279, exactly where the notice begins.
    textArea_ = new XTransparentMultiLineCtrl(width - 2 * kMargin, height - noticeHeight - kTextAreaSpare,
                                              font, 0, 0);
    AddChild(textArea_, false);
    textArea_->MoveTo(rect.left + kMargin, rect.top + kTextAreaTop);
}

XScenarioBriefDescription::~XScenarioBriefDescription() {
    delete markup_;
    if (background) background->Release();
}

void XScenarioBriefDescription::ClearText() {
    textArea_->Clear();
}

void XScenarioBriefDescription::AddText(const char* textOrKey) {
    if (!textOrKey) return;
    // Replaces the markup's previous text; the words already in the text area stay.
    markup_->SetText(BalloonText(textOrKey));
    markup_->AppendWords(*textArea_, OpaqueTextColor(kObjectiveColor), false);
}

void XScenarioBriefDescription::Draw() {
    // The backdrop goes first, as it would otherwise cover the controls.
    StretchSprite(background, static_cast<float>(rect.left), static_cast<float>(rect.top),
                  static_cast<float>(rect.right), static_cast<float>(rect.bottom));
    XWin::Draw();
}

int XScenarioBriefDescription::OnChar(uint32_t character) {
    if (character == kTabKey || character == kBriefEnterKey || character == kBriefSpaceKey) {
        Close(1);
        return 1;
    }
    return XWin::OnChar(character);
}

int32_t XScenarioBriefDescription::DoModal(bool destroyAfter) {
    // Computed at each run, since the screen size may have changed after construction: a panel 300
    // high on a screen of 768 starts at y 468.
    MoveTo(kMargin, GetScreenSize().height - GetHeight());
    return XDialog::DoModal(destroyAfter);
}

int XScenarioBriefDescription::OnOk() {
    Close(1);
    return 1;
}
