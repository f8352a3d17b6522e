#pragma once
// XCustomTextInputCtrl: the chat's one-line input, an XTextInputCtrl of the same size and
// behaviour under a class of its own.
#include "ui/controls/text/text_input_ctrl.h"

class XCustomTextInputCtrl : public XTextInputCtrl {
public:
    XCustomTextInputCtrl(int32_t width, int32_t maximumLength, bool password, int32_t kind)
        : XTextInputCtrl(width, maximumLength, password, kind) {}
    ~XCustomTextInputCtrl() override;
};
