/*
 * Shows one record per cell. SetCell copies the record into data_ and hands it to the setter for
 * its kind: text, number and time end in ShowLabel, which fits the text to the cell, while
 * SetObjectCell embeds a window in place of the label. What is shown gets its left offset in
 * indent_, which Draw reads together with the shift. The setters can also be called directly, but
 * do nothing when data_.kind belongs to a different sort of content.
 */
#include "ui/controls/lists/table_item.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/render/screen_text.h"
#include "ui/looks/duration_text.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"

namespace {

bool IsTextCellKind(int32_t kind) {
    return kind == kItemNone || kind == kItemWideText || kind == kItemNarrowText;
}

// Keeps the low 32 bits: 0x100000005 becomes 5, and -1 stays -1.
int32_t LowerHalfOf(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

XTableItem::XTableItem(const XListItemData& record, int32_t width, int32_t height, int32_t alignment)
    : alignment_(alignment) {
    // The size must be set before the record is shown, because fitting and indenting the content
    // read GetWidth.
    SetSize(width, height);
    SetCell(record, false);
}

XTableItem::~XTableItem() {
    if (label_) label_->Release();
}

std::wstring XTableItem::GetLabelText() const {
    return label_ ? label_->text() : std::wstring();
}

void XTableItem::SetCell(const XListItemData& record, bool resetShift) {
    // A window embedded for the previous record goes unless the new record shows it again.
    if (embedded_ && !(record.kind == kItemObject && record.object == embedded_)) DropEmbedded();
    // The copy also sets data_.kind, so the guard at the top of the setter chosen below lets the
    // call through.
    data_ = record.CopyContent();
    if (resetShift) shift_ = 0;
    // Cleared before the label is built: ShowLabel stores the full text here when it has to
    // shorten it, and the tooltip step below reads that back.
    SetHelpText(nullptr);
    lineOffset_ = GetUIFontHeight(gUIFonts[kMenuFont]);
    switch (data_.kind) {
        case kItemWideText:
            SetTextCell(record.text, record.key1, record.key2);
            break;
        case kItemNarrowText:
            SetTextCell(NarrowToWString(record.textA), record.key1, record.key2);
            break;
        case kItemInteger:
            SetIntCell(record.intValue);
            break;
        case kItemObject:
            SetObjectCell(record.object, record.key1, record.key2);
            break;
        case kItemTime:
            SetTimeCell(record.time, record.timeFrom);
            break;
        default:
            ShowLabel(std::wstring());
            break;
    }
    // The record's tooltip goes above the full text of a shortened label: tooltip "Host" over a
    // cut-off name gives "Host[br]" and the whole name. If both are the same text, it appears
    // once.
    if (!data_.tooltip.empty()) {
        const wchar_t* content = GetHelpText();
        if (content && data_.tooltip != content)
            SetHelpText(FormatText(L"%s[br]%s", data_.tooltip, std::wstring(content)).c_str());
        else
            SetHelpText(data_.tooltip.c_str());
    }
}

void XTableItem::SetTextCell(const std::wstring& text, int32_t key1, int32_t key2) {
    if (!IsTextCellKind(data_.kind)) return;
    // An empty cell becomes a wide text cell, so from here on the number, time and object setters
    // refuse it until SetCell changes the kind.
    if (data_.kind == kItemNone) data_.kind = kItemWideText;
    if (data_.kind == kItemWideText) data_.text = text.substr(0, kMaxItemText);
    data_.key1 = key1;
    data_.key2 = key2;
    ShowLabel(text.substr(0, kMaxItemText));
}

void XTableItem::SetIntCell(int32_t value) {
    if (data_.kind != kItemNone && data_.kind != kItemInteger) return;
    data_.kind = kItemInteger;
    data_.intValue = value;
    ShowLabel(FormatText(L"%d", value));
}

void XTableItem::SetTimeCell(int64_t time, int64_t timeFrom) {
    if (data_.kind != kItemNone && data_.kind != kItemTime) return;
    data_.kind = kItemTime;
    data_.time = time;
    data_.timeFrom = timeFrom;
    // A negative time means there is no span to format: the cell then shows the ni_020j text if
    // key2 is positive, and is blank otherwise.
    if (time >= 0)
        ShowLabel(FormatDurationText(LowerHalfOf(time), "ni_001b", LowerHalfOf(timeFrom)));
    else if (data_.key2 > 0)
        ShowLabel(GetText("ni_020j"));
    else
        ShowLabel(std::wstring());
}

void XTableItem::SetObjectCell(XWin* window, int32_t key1, int32_t key2) {
    if (data_.kind != kItemNone && data_.kind != kItemObject) return;
    if (embedded_ && embedded_ != window) DropEmbedded();
    // A cell holds a label or a window, not both; the pointer is nulled so that a later ShowLabel
    // creates a new sprite instead of using the released one.
    if (label_) {
        label_->Release();
        label_ = nullptr;
    }
    data_.object = window;
    data_.key1 = key1;
    data_.key2 = key2;
    data_.kind = kItemObject;
    // A null window is accepted: the cell becomes an object cell that shows nothing.
    if (!window) return;
    window->forwardHover = 1;
    indent_ = IndentFor(window->GetWidth());
    if (window->parent != this) AddChild(window, true);
    embedded_ = window;
    window->MoveTo(rect.left + indent_, rect.top + (GetHeight() - window->GetHeight()) / 2);
}

void XTableItem::ClearObjectCell() {
    if (!embedded_) return;
    DropEmbedded();
    // The kind stays kItemObject, so another window can follow directly, while text needs SetCell.
    if (data_.kind == kItemObject) data_.object = nullptr;
}

void XTableItem::DropEmbedded() {
    XWin* window = embedded_;
    embedded_ = nullptr;
    // Embedded windows are added kept alive: taking them out never destroys them, and one that
    // its maker already destroyed must not stay in the child list either.
    if (window && window->parent == this) window->RemoveFromParent();
}

// In a cell 100 wide, content of 40 starts at (100 - 40 - 10) / 2 = 25 when centred, at 100 - 40 -
// 5 = 55 when right-aligned and at 7 when left-aligned. Content too wide for its cell also starts
// at 7.
int32_t XTableItem::IndentFor(int32_t contentWidth) const {
    int32_t indent = kMinIndent;
    if (alignment_ == kCellCentred)
        indent = (GetWidth() - contentWidth - 10) / 2;
    else if (alignment_ == kCellRight)
        indent = GetWidth() - contentWidth - 5;
    return indent < kMinIndent ? kMinIndent : indent;
}

void XTableItem::ShowLabel(const std::wstring& text) {
    const std::wstring fitted = EllipsizeText(text, GetWidth() - 5, gUIFonts[kMenuFont]);
    if (label_)
        label_->setText(fitted);
    else
        label_ = CreateTextSprite(fitted, gUIFonts[kMenuFont]);
    if (fitted != text) SetHelpText(text.c_str());
    indent_ = IndentFor(TextObjectWidth(label_));
}

void XTableItem::Draw() {
    const int32_t s = shift_ ? 1 : 0;
    if (label_ && !label_->text().empty())
        DrawText(indent_ + s, (GetHeight() - lineOffset_) / 2 + s, label_, kLabelColor);
    // Repositioned on every draw so the window follows the shift, and skipped if it now belongs to
    // another parent.
    if (embedded_ && embedded_->parent == this)
        embedded_->MoveToInParent(indent_ + s, (GetHeight() - embedded_->GetHeight()) / 2 + s);
    XWin::Draw();
}

int XTableItem::OnMouseEnter() {
    if (parent) parent->OnMouseEnter();
    return XWin::OnMouseEnter();
}

int XTableItem::OnMouseLeave() {
    if (parent) parent->OnMouseLeave();
    return XWin::OnMouseLeave();
}
