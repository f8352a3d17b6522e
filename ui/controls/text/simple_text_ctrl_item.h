#pragma once
// XSimpleTextCtrlItem: one word of a rendered markup text, a text label sized to the word.
#include <cstdint>
#include <string>

#include "ui/controls/buttons/ctrl_item.h"

class XTextCtrl;
class enFont;

class XSimpleTextCtrlItem : public XCtrlItem {
public:
    XSimpleTextCtrlItem(const std::wstring& text, uint32_t argb, enFont* font);

    virtual std::wstring GetText();
    virtual void SetText(const std::wstring& text);
    virtual uint32_t GetColour();

    XTextCtrl* Label() const { return label_; }

private:
    XTextCtrl* label_ = nullptr;
};
