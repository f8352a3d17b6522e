/*
 * Lays out the common inside of a dialog. The wrapped text is made first because its height
 * decides the background's, and the background's height then places the text, the check box and
 * the dialog's own bottom edge.
 */
#include "ui/controls/dialogs/dialog_body.h"

#include "core/base/texts/text_table.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kDialogBodyTextWidth = 356;
constexpr int32_t kDialogBodySkin = 1;

}  // namespace

// A null check box counts as a caption of width 0. A caption 100 wide on a background 155 high
// gives x (390 - 100) / 2 = 145 and y 155 - 57 = 98.
XPoint DialogCheckBoxPlace(const XCheckBox* checkBox, int32_t backgroundHeight) {
    const int32_t captionWidth =
        checkBox ? measureTextWidth(checkBox->GetCaption(), gUIFonts[kSystemFont13], 0) : 0;
    return XPoint{(390 - captionWidth) / 2, backgroundHeight - 57};
}

void BuildDialogBody(XWin* dialog, const std::wstring& text, bool tall, bool withCheckBox,
                     XCallback<> checkCallback, XDialogBody* out, uint32_t textAlignment) {
    XDialogBody body;
    // The toolkit's light blue, drawn opaque.
    body.text = new XTextCtrlEx(text, OpaqueTextColor(kDialogTextColor), kDialogBodyTextWidth, 0,
                                gUIFonts[kSystemFont13], textAlignment);
    const int32_t textHeight = body.text->GetTextHeight(false);
    body.background = new XTiledWin(kDialogBodyWidth, textHeight + (tall ? 166 : 123), kDialogBodySkin);
    const int32_t h = body.background->GetHeight();
    // The background goes under everything the dialog already holds (its button block).
    dialog->AddChildFirst(body.background, false);
    body.background->MoveTo(dialog->rect.left, dialog->rect.top);
    // If the background keeps the height asked for, the text height cancels out: the text starts
    // at 38 + 48 / 2 = 62, or at 38 + 91 / 2 = 83 when tall.
    dialog->AddChildAt(30, 38 + (h - textHeight - 75) / 2, body.text, false);
    if (withCheckBox) {
        body.checkBox = new XCheckBox(GetText("dont_show_msg"), false, std::move(checkCallback),
                                      gUIFonts[kSystemFont13], false);
        const XPoint at = DialogCheckBoxPlace(body.checkBox, h);
        dialog->AddChildAt(at.x, at.y, body.checkBox, true);
    }
    dialog->SetSize(kDialogBodyWidth, h + 74);
    if (out) *out = body;
}
