/*
 * Wraps one width-unlimited text label as a child at the item's origin and takes its size at
 * construction; later text and colour calls go straight to that label.
 */
#include "ui/controls/text/simple_text_ctrl_item.h"

#include "ui/controls/text/text_ctrl.h"

XSimpleTextCtrlItem::XSimpleTextCtrlItem(const std::wstring& text, uint32_t argb, enFont* font) {
    label_ = new XTextCtrl(text, argb, font, -1);
    SetSize(label_->GetWidth(), label_->GetHeight());
    AddChildAt(0, 0, label_, false);
}

std::wstring XSimpleTextCtrlItem::GetText() { return label_->GetText(); }

void XSimpleTextCtrlItem::SetText(const std::wstring& text) { label_->SetText(text); }

uint32_t XSimpleTextCtrlItem::GetColour() { return label_->GetColor(); }
