/*
 * Joins a text field, an arrow button and a list into a drop-down that counts as open while the
 * list is its child. Opening adds the holder and the list and grows the control; closing removes
 * both and shrinks it to the field's height. A picked entry arrives in OnEntrySelected, which
 * fills the field, tells the owner and then closes the list. Disabling blocks selection and
 * opening, but entries can still be added.
 */
#include "platform/input/scan_codes.h"
#include "ui/controls/menus/select_ctrl.h"

#include <algorithm>
#include <cctype>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/list_item_data.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table_item.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/layered_pie_win.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/draw_target.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/load_sprite.h"

namespace {

constexpr int32_t kSelectLevelSkin = 5;

}  // namespace

XSelectCtrl::XSelectCtrl(int32_t width, int32_t skin, bool spare, int32_t visibleRows)
    : width_(width == 0 ? kDefaultWidth : width), skin_(skin), spare_(spare ? 1 : 0) {
    // Counts the field's own row too: visibleRows 6 gives 7, and a negative value gives 4.
    rows_ = visibleRows < 0 ? 4 : visibleRows + 1;
    field_ = new XTiledLocalCtrlItem(L"", width_ - kArrowRoom, 8, 8, skin_);
    const int32_t fieldWidth = field_->GetWidth();
    const int32_t fieldHeight = field_->GetHeight();
    list_ = new XSmartListCtrl(fieldWidth - 5, fieldHeight * (rows_ - 1), 0, false, 2);
    list_->SetShowHandler(XCallback<>([] { return 0; }));
    list_->SetSelectionHandler(XCallback<XListItemData*>([this](XListItemData* cells) { return OnEntrySelected(cells); }));
    list_->SetTypeAheadHandler(XCallback<const std::string&>([this](const std::string& typed) { return FindByPrefix(typed); }));
    list_->SetFlags(0);
    arrow_ = new XLocalButton(XCallback<>([this] {
                                  ToggleDropDown();
                                  return 0;
                              }),
                              skin_ == kSelectLevelSkin ? "combo_dropdown" : "tolv_combo_dropdown");
    arrow_->SetName(FormatTextNarrow("SelectCtrlArrowButton_%d", arrow_->id));
    holder_ = new XLayeredPieWin();
    const int32_t holderWidth = std::max(arrow_->GetWidth() + fieldWidth + 9, list_->GetWidth());
    const int32_t holderHeight = rows_ * fieldHeight + 6;
    for (int i = 0; i < 3; ++i) holder_->AddChildAt(0, 0, new XBorderWithBg(holderWidth, holderHeight, kHolderStyle), false);
    // The offsets let the background stick out around the parts. When the first width above wins,
    // holderX_ is (-9 - 1) / 2 = -5, and holderY_ is -6 / 2 = -3.
    holderX_ = (arrow_->GetWidth() + fieldWidth - holderWidth - 1) / 2;
    holderY_ = (rows_ * fieldHeight - holderHeight) / 2;
    holder_->SetSize(holderWidth, holderHeight);
    AddChild(field_, false);
    field_->MoveTo(rect.left, rect.top);
    // Added with true, the arrow outlives its removal from the tree, so the destructor destroys
    // it. The field is added with false and is not in that list.
    AddChild(arrow_, true);
    arrow_->MoveTo(rect.left + fieldWidth + 1, rect.top);
    picture_ = LoadSprite("Scenario_button_normal.dds");
    overlay_ = LoadSprite("8513.dds");
    XWin::SetSize(width_, fieldHeight);
    SetFlags(kWinFocusable);
}

XSelectCtrl::~XSelectCtrl() {
    // List, holder and arrow are kept alive by the control: they are its own to destroy.
    for (XWin* part : {static_cast<XWin*>(list_), static_cast<XWin*>(holder_), static_cast<XWin*>(arrow_)})
        RemoveAndDestroy(part);
    if (picture_) picture_->Release();
    if (overlay_) overlay_->Release();
}

void XSelectCtrl::AddItem(const std::wstring& text, int32_t id, const wchar_t* tooltip) {
    XListItemData cell;
    cell.SetText(text, 0, id);
    if (tooltip) cell.SetTooltip(tooltip);
    const int32_t width = 100;
    const int32_t flag = kCellLeft;
    list_->AddItems({&cell, 1}, &width, &flag);
}

void XSelectCtrl::SetText(const std::wstring& text, const wchar_t* tooltip) {
    // Only the first 256 characters are kept.
    field_->SetText(text.substr(0, 256), nullptr);
    field_->SetHelpText(tooltip);
}

int32_t XSelectCtrl::FindEntry(const std::wstring& text) const {
    for (int32_t i = 0; i < list_->GetRowCount(); ++i)
        if (list_->GetDataRow(i)->text == text) return i;
    return -1;
}

int XSelectCtrl::SelectByText(const std::wstring& text) {
    if (!enabled_) return 0;
    int32_t index = FindEntry(text);
    // An empty text (a profile without a country) names no country key.
    if (index < 0 && !text.empty()) {
        // For "France" the key is "country_ru_france", and the text found under it is then looked
        // up among the entries.
        const std::string key = StrLower(FormatTextNarrow("country_ru_%s", WStringToString(text)));
        const std::wstring& name = GetText(key);
        if (!name.empty()) index = FindEntry(name);
    }
    if (index >= 0) {
        XWinRef self(this);  // the owner's callback runs
        list_->ScrollTo(index);
    }
    // The answer is 1 even when no entry matched.
    return 1;
}

int XSelectCtrl::SelectById(int32_t id) {
    if (!enabled_) return 0;
    for (int32_t i = 0; i < list_->GetRowCount(); ++i) {
        if (list_->GetDataRow(i)->key2 != id) continue;
        XWinRef self(this);
        list_->ScrollTo(i);
        // Leaving the loop here picks the first of several equal ids and avoids reading the list
        // again after a callback that may have changed it.
        break;
    }
    return 1;
}

void XSelectCtrl::GetEntries(std::vector<const XListItemData*>& out) const {
    // The caller gets pointers to the list's cells, not copies, so they must not be used after
    // those rows are gone.
    out.clear();
    for (int32_t i = 0; i < list_->GetRowCount(); ++i) out.push_back(list_->GetDataRow(i));
}

XSmartItem* XSelectCtrl::FindItemById(int32_t id) const {
    if (!enabled_) return nullptr;
    for (int32_t i = 0; i < list_->GetRowCount(); ++i)
        if (list_->GetDataRow(i)->key2 == id) return list_->GetRowWindow(i);
    return nullptr;
}

void XSelectCtrl::Disable() {
    if (!enabled_) return;
    enabled_ = 0;
    arrow_->state = XLocalButton::kDisabled;
    field_->Disable();
}

void XSelectCtrl::Enable() {
    if (enabled_) return;
    enabled_ = 1;
    // An arrow in some other state keeps it.
    if (arrow_->state == XLocalButton::kDisabled) arrow_->state = XLocalButton::kNormal;
    field_->Enable();
}

bool XSelectCtrl::IsOpen() const {
    return list_->parent == this;
}

void XSelectCtrl::ToggleDropDown() {
    if (!enabled_) return;
    if (IsOpen()) {
        CloseDropDown();
        return;
    }
    const int32_t fieldHeight = field_->GetHeight();
    // The added 1 is the field's row. With rows_ 4, two shown entries and a field 20 high, n is 3
    // and the holder becomes 66 high.
    const int32_t n = std::min(rows_, list_->GetShownRowCount() + 1);
    holder_->SetSize(holder_->GetWidth(), n * fieldHeight + 6);
    XWin::SetSize(holder_->GetWidth(), holder_->GetHeight());
    // The holder goes in before the other children and the list after them, so the background lies
    // under the field and the entries.
    AddChildFirst(holder_, true);
    holder_->MoveTo(rect.left + holderX_, rect.top + holderY_);
    AddChild(list_, true);
    list_->MoveTo(rect.left, rect.top + fieldHeight);
    list_->Relayout();
}

void XSelectCtrl::CloseDropDown() {
    // The parent checks let this run on a list that is already closed, as happens on Return or on
    // losing the focus.
    if (list_->parent) list_->RemoveFromParent();
    if (holder_->parent) holder_->RemoveFromParent();
    XWin::SetSize(width_, field_->GetHeight());
}

int XSelectCtrl::OnEntrySelected(XListItemData* cells) {
    if (!cells) return 0;
    field_->SetText(cells->text, nullptr);
    field_->SetValue(cells->key2);
    field_->SetHelpText(cells->tooltip.empty() ? nullptr : cells->tooltip.c_str());
    // The handler may drop this control or replace selection_, so a reference and a local copy
    // last through the call. The field is filled beforehand so that the handler reads the new text
    // and id.
    XWinRef self(this);
    const XCallback<XTiledLocalCtrlItem*> selection = selection_;
    selection(field_);
    CloseDropDown();
    return 0;
}

int XSelectCtrl::FindByPrefix(const std::string& typed) {
    if (!IsOpen()) return 0;
    // std::toupper accepts only values that fit an unsigned char, so codes from 256 up are
    // compared as they are.
    auto upper = [](uint32_t c) { return c < 256 ? static_cast<uint32_t>(std::toupper(static_cast<int>(c))) : c; };
    int32_t best = -1;
    size_t bestLength = 0;
    for (int32_t i = 0; i < list_->GetRowCount(); ++i) {
        const std::wstring& text = list_->GetDataRow(i)->text;
        size_t n = 0;
        while (n < text.size() && n < typed.size() &&
               upper(static_cast<unsigned char>(typed[n])) == upper(static_cast<uint32_t>(text[n])))
            ++n;
        // Strictly greater keeps the earliest of equal matches: "be" against "Bali", "Berlin" and
        // "Bern" gives 1, 2 and 2, so "Berlin" is highlighted. With no common first letter best
        // stays -1 and the highlight does not move.
        if (n > bestLength) {
            bestLength = n;
            best = i;
        }
    }
    if (best >= 0) list_->HighlightEntry(best);
    return 0;
}

void XSelectCtrl::Draw() {
    XWin::Draw();
    // Drawn after the children, so the overlay covers the field and the arrow.
    if (!enabled_ && overlay_)
        StretchSprite(overlay_, static_cast<float>(rect.left), static_cast<float>(rect.top),
                      static_cast<float>(rect.right), static_cast<float>(rect.bottom));
}

int XSelectCtrl::OnLButtonDown(XPoint) {
    if (enabled_ && IsOpen()) CloseDropDown();
    return 0;
}

int XSelectCtrl::OnRButtonDown(XPoint point) {
    if (!enabled_) return 0;
    if (IsOpen()) CloseDropDown();
    return XWin::OnLButtonDown(point);
}

int XSelectCtrl::OnChar(uint32_t character) {
    if (!enabled_) return 0;
    // Space and control characters are not passed on, so they take no part in the search by
    // typing.
    if (IsOpen() && character > 32) list_->OnChar(character);
    return XWin::OnChar(character);
}

int XSelectCtrl::OnKeyDown() {
    if (!enabled_) return 0;
    // Up is tested first and wins when both keys are down.
    const bool up = IsKeyDown(plat::kScanUp, false);
    if (up || IsKeyDown(plat::kScanDown, false)) {
        list_->MoveSelection(up);
        return 0;
    }
    if (IsKeyDown(plat::kScanReturn, false)) CloseDropDown();
    return XWin::OnKeyDown();
}

int XSelectCtrl::OnSetFocus() {
    if (label_) label_->SetColor(kFocusedLabelColor);
    return XWin::OnSetFocus();
}

int XSelectCtrl::OnKillFocus(XWin* newFocus) {
    // The focus moving inside the control (onto its list) leaves the list open; the tree moves
    // the focus whatever this answers, so the reference taken with it goes in every case.
    for (XWin* up = newFocus; up; up = up->parent)
        if (up == this) return XWin::OnKillFocus(newFocus);
    // Also reached with a null newFocus, since the loop above then never runs.
    CloseDropDown();
    if (label_) label_->SetColor(kLabelColor);
    return XWin::OnKillFocus(newFocus);
}
