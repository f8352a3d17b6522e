#pragma once
// The body shared by the message boxes and the tip dialogs: the wrapped message, the tiled
// background sized to it and, for a confirmation the player may switch off, the "dont_show_msg"
// check box above the buttons. The dialog becomes 420 pixels wide and 74 taller than the
// background, room for its button block.
#include <cstdint>
#include <string>

#include "ui/callback.h"
#include "ui/polygon_region.h"

class XCheckBox;
class XTextCtrlEx;
class XTiledWin;
class XWin;

struct XDialogBody {
    XTextCtrlEx* text = nullptr;      // a child of the dialog
    XCheckBox* checkBox = nullptr;    // added with keep-alive: the dialog's owner destroys it
    XTiledWin* background = nullptr;  // a child of the dialog, drawn first
};

constexpr int32_t kDialogBodyWidth = 420;
constexpr uint32_t kDialogTextColor = 0x67A3D4;

// tall: room for a longer explanation. textAlignment: 1 each line centred, 0 left-aligned.
void BuildDialogBody(XWin* dialog, const std::wstring& text, bool tall, bool withCheckBox,
                     XCallback<> checkCallback, XDialogBody* out, uint32_t textAlignment);

// Where the check box stands in a body whose background is backgroundHeight high, relative to
// the dialog.
XPoint DialogCheckBoxPlace(const XCheckBox* checkBox, int32_t backgroundHeight);
