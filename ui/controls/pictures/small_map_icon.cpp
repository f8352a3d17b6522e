/*
 * Builds on the icon: a usable map keeps its plain picture, otherwise the picture is greyed and
 * may get a centred label as its child.
 */
#include "ui/controls/pictures/small_map_icon.h"

#include <string>

#include "core/base/texts/text_table.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/sprite_tint.h"
#include "ui/looks/ui_fonts.h"

XSmallMapIcon::XSmallMapIcon(enComplexSprite* sprite, const wchar_t* helpText, bool noAccess, bool greyed,
                             const wchar_t* notice)
    : XIcon(sprite, helpText) {
    if (!noAccess && !greyed) return;
    GreySprite(picture_);
    std::wstring text;
    // The no-access text wins over a given notice.
    if (noAccess)
        text = GetText("net_map_no_access");
    else if (notice)
        text = notice;
    else
        return;
    auto* label = new XTextCtrlEx(text, kNoticeColor, kNoticeSize, kNoticeSize, gUIFonts[kSystemFont13],
                                  kTextCentreLines | kTextCentreBlock);
    AddChildAt(0, 0, label, false);
    // Must follow AddChildAt, since the label gets its tooltip and height as the icon's single
    // child.
    SetHelpTextAll(helpText);
}
