#include "ui/controls/dialogs/message_box.h"

#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"

#include "ui/controls/buttons/check_box.h"
#include "ui/controls/dialogs/dialog_body.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"

XMessageBox::XMessageBox(const std::wstring& text, uint32_t flags, const char* dialogName, int32_t sound)
    : XOriginalDialogBox(flags, dialogName, sound) {
    const bool withCheckBox = dialogName && std::strcmp(dialogName, kNoCheckBoxName) != 0;
    XDialogBody body;
    BuildDialogBody(this, text, false, withCheckBox, XCallback<>(&XMessageBox::OnDontShowToggled, this),
                    &body, (flags & kStdLeftAligned) ? 0 : 1);
    attachedWindow = body.checkBox;
    contentWindow = body.text;
    OnScreenResize();
    LogDebug("message box made");
}

// Walks wait on this before the next key: a key that comes while the box still stands is its own.
XMessageBox::~XMessageBox() { LogDebug("message box closed"); }

void XMessageBox::Draw() {
    XOriginalDialogBox::Draw();
    // Whoever drives the window from outside may look once a frame with the box in it has reached
    // the screen: the second frame that draws it. The lines as laid out come first, so that what
    // the box says (a file name cut or lost in the layout) can be read beside the picture.
    if (++framesDrawn_ != 2) return;
    if (auto* text = dynamic_cast<XTextCtrlEx*>(contentWindow)) {
        for (const XTextCtrlEx::XLine& line : text->Lines())
            LogDebug("message box line: %s", WStringToString(line.label->GetText()).c_str());
    }
    LogDebug("message box shown");
}

XCheckBox* XMessageBox::CheckBox() const {
    return static_cast<XCheckBox*>(attachedWindow);
}

int XMessageBox::OnDontShowToggled() {
    if (XCheckBox* box = CheckBox()) keepShowing = box->checked ? 0 : 1;
    return 1;
}
