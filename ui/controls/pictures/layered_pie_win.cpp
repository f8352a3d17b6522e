/*
 * Passes each new size to the children before taking it itself.
 */
#include "ui/controls/pictures/layered_pie_win.h"

void XLayeredPieWin::SetSize(int32_t width, int32_t height) {
    for (XWin* child : children) child->SetSize(width, height);
    XWin::SetSize(width, height);
}
