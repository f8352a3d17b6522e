/*
 * A single label is created once; the constructor calls the resize handler itself to give it its
 * first position.
 */
#include "frontend/menus/copyright.h"

#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

XCopyright::XCopyright() {
    label_ = new XTextCtrl(kCopyrightNotice, kCopyrightColour, gUIFonts[kSystemFont10], -1);
    AddChild(label_, false);
    OnScreenResize();
}

int XCopyright::OnScreenResize() {
    label_->MoveTo(4, GetScreenSize().height - 13);
    return 0;
}
