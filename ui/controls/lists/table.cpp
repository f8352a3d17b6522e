/*
 * Joins a row of sort headers, a bordered panel and a scrolling list into one table. Rows go
 * straight to the list, which owns them, while header clicks come back through OnColumnClicked,
 * which tells the owner first and then sorts the list. Selection changes pass through
 * OnSelectionChanged, which refreshes the stored payload pointers before calling the owner. Icon
 * windows for cells come from a pool the table owns, looked up by kind and textures. Layout starts
 * from the header, whose trimmed width sets the panel's, and rounds the height to whole list rows.
 */
#include "ui/controls/lists/table.h"

#include <cmath>
#include <cstdio>

#include "core/base/texts/text_format.h"
#include "ui/controls/lists/sort_ctrl.h"
#include "ui/controls/lists/table_item.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/icon.h"
#include "ui/drop_child.h"
#include "ui/focus.h"

XTable::XTable(int32_t columnCount, int32_t width, int32_t height, const char* const* captionKeys,
               const int32_t* widths, bool multiSelect)
    : columnCount_(columnCount < 0 ? 0 : columnCount) {
    SetFlags(kWinFocusable);
    if (widths) widths_.assign(widths, widths + columnCount_);
    // Fills up with zeros when no widths are given, so widths_ has one entry per column for the
    // header and for AddRow.
    widths_.resize(static_cast<size_t>(columnCount_), 0);
    header_ = new XTabSortCtrl(width - kHeaderMargin, columnCount_, widths_.data(), kHeaderGap);
    for (int32_t i = 0; i < columnCount_; ++i)
        header_->AddColumn(captionKeys ? captionKeys[i] : "",
                           XCallback<int32_t>([this](int32_t column) { return OnColumnClicked(column); }));
    const int32_t headerHeight = header_->GetHeight();
    panel_ = new XBorderWithBg(header_->GetWidth(), height - headerHeight - kHeaderGap, 0);
    list_ = new XSmartListCtrl(header_->GetWidth() - 8, panel_->GetHeight() - 8, 0, multiSelect, 4);
    list_->SetSelectionHandler(XCallback<XListItemData*>([this](XListItemData* first) { return OnSelectionChanged(first); }));
    AddChild(header_, false);
    header_->MoveTo(rect.left, rect.top);
    AddChild(panel_, false);
    panel_->MoveTo(rect.left, rect.top + headerHeight + kHeaderGap);
    AddChild(list_, false);
    list_->MoveTo(rect.left + 4, rect.top + headerHeight + 6);
    // A height off by less than one row is accepted, the same tolerance SetSize uses, because
    // OnScreenResize rounds to whole rows anyway.
    if (GetWidth() != width || std::abs(GetHeight() - height) >= XSmartListCtrl::kRowHeight) {
        XWin::SetSize(width, height);
        OnScreenResize();
    }
}

XTable::~XTable() {
    // poolOrder_ holds each pooled window once, so none is destroyed twice, whether or not a cell
    // still shows it.
    for (XWin* window : poolOrder_) RemoveAndDestroy(window);
}

void XTable::SetActivateHandler(XCallback<XListItemData*> handler) {
    activate_ = handler;
    list_->SetReclickHandler(std::move(handler));
}

void XTable::SetWindowProvider(XWindowProvider provider) {
    list_->SetWindowProvider(std::move(provider));
}

void XTable::UsePooledWindows() {
    SetWindowProvider([this](XWin* window) { return GetPooledWindow(window); });
}

// The list gets the same percentages as the header, which keeps cells and captions in step. The
// records are moved from, so the caller must not use their contents afterwards.
void XTable::AddRow(std::span<XListItemData> records, const int32_t* alignments) {
    list_->AddItems(records, widths_.data(), alignments);
}

void XTable::ClearRows(bool destroyRowWindows) {
    // These pointers refer to payloads the list frees in Clear, so they go first.
    selectedUserData_.clear();
    list_->Clear(destroyRowWindows);
}

XListItemData* XTable::GetSelectedRow() const {
    return list_->GetFirstSelected();
}

XUserDataBlock* XTable::GetSelectedUserData() const {
    const XListItemData* row = GetSelectedRow();
    return row ? row->UserData() : nullptr;
}

void XTable::SetSelectedRowHighlight(int32_t value) {
    list_->SetLastSelectedHighlight(value);
}

XTableItem* XTable::GetCell(int32_t row, int32_t column) const {
    return list_->GetCellWindow(row, column);
}

void XTable::RemoveCellWindow(int32_t row, int32_t column) {
    if (XTableItem* cell = GetCell(row, column)) cell->ClearObjectCell();
}

// An index out of range scrolls nothing and returns the row count instead.
int XTable::ScrollTo(int32_t row) {
    if (row >= 0 && row < list_->GetRowCount()) return list_->ScrollTo(row);
    return list_->GetRowCount();
}

void XTable::SetNeedsRelayout(bool flag) {
    list_->SetNeedsRelayout(flag);
}

// Checks the column against both the table's count and the list's own, which is fixed by the rows
// added. On failure out is left untouched.
bool XTable::GetCellData(int32_t row, int32_t column, XListItemData& out) const {
    const XListItemData* cells = list_->GetDataRow(row);
    if (!cells || column < 0 || column >= columnCount_ || column >= list_->GetColumnCount()) return false;
    out = cells[column].CopyContent();
    return true;
}

XSortCtrl* XTable::GetColumnHeader(int32_t column) const {
    return header_->GetHeader(column);
}

int32_t XTable::GetPanelWidth() const {
    return panel_ ? panel_->GetWidth() : 0;
}

int XTable::OnColumnClicked(int32_t column) {
    if (column < 0 || list_->GetShownRowCount() == 0 || column >= header_->HeaderCount()) return 0;
    // The copied cell is not used; reading it checks that the first row has this column.
    XListItemData first;
    if (!GetCellData(0, column, first)) return 0;
    // The header has already turned its arrow when this runs, so a first click reads ascending and
    // a second one descending.
    const bool ascending = header_->GetSortDirection(column) != kSortDescending;
    XWinRef self(this);
    const XCallback<int32_t, bool> sort = sort_;
    // The owner hears of the sort before the list is reordered, so row indices it reads here are
    // still the old ones. The callback is copied because the owner may replace it meanwhile.
    sort(column, ascending);
    list_->SortByColumn(column, ascending);
    return 0;
}

// Sorts from code: the arrows are set to match, but unlike a header click this does not call the
// owner's sort callback.
void XTable::SortBy(int32_t column, int32_t direction) {
    XSortCtrl* caption = GetColumnHeader(column);
    if (column < 0 || column >= columnCount_ || !caption) return;
    caption->SetSortArrow(direction);
    header_->ClearOtherArrows(caption);
    list_->SortByColumn(column, direction == kSortAscending);
}

// Repeats the sort the arrows show, for instance after rows were added; without an arrow the order
// is left alone.
void XTable::Resort() {
    const int32_t column = header_->GetSortColumn();
    if (column >= 0) SortBy(column, header_->GetSortDirection(column));
}

int XTable::OnSelectionChanged(XListItemData* first) {
    // Rebuilt in selection order before the owner is called, so the owner sees payloads that match
    // the new selection.
    selectedUserData_.clear();
    for (const XListItemData* row : list_->GetSelection()) selectedUserData_.push_back(row->UserData());
    XWinRef self(this);
    const XCallback<XListItemData*> selection = selection_;
    return selection(first);
}

void XTable::SetHeaderIcon(int32_t column, const std::string& texture, const wchar_t* helpText, int32_t width,
                           int32_t height) {
    // Tested before the icon is made, because the header row ignores an unknown column and nothing
    // would then own the icon.
    if (!GetColumnHeader(column)) return;
    auto* icon = new XIcon(texture, L"");
    if (width >= 0 && height >= 0) icon->SetSize(width, height);
    icon->forwardHover = 1;
    if (helpText) icon->SetHelpText(helpText);
    header_->SetHeaderIcon(column, icon);
}

// Kind 1 with a.tga and b.tga gives "01+a.tga+b.tga". At most four textures count, and the first
// empty one ends the key. Sizes and tooltips are not part of it.
std::string XTable::PoolKey(int32_t kind, const std::vector<XIconDescriptor>& descriptors) {
    if (descriptors.empty() || descriptors.front().texture.empty()) return {};
    std::string key = FormatTextNarrow("%02d+%s", kind, descriptors.front().texture);
    for (size_t i = 1; i < descriptors.size() && i < 4; ++i) {
        if (descriptors[i].texture.empty()) break;
        key += "+" + descriptors[i].texture;
    }
    return key;
}

// With reuse the first window under the key is returned even if it is on display; without it, just
// one that has no parent. Three visible rows with the same icon therefore need three windows, and
// a new one is built when none is free.
XWin* XTable::FindPoolWindow(int32_t kind, const std::vector<XIconDescriptor>& descriptors, bool reuse,
                             int32_t width) {
    const std::string key = PoolKey(kind, descriptors);
    auto [from, to] = pool_.equal_range(key);
    for (auto it = from; it != to; ++it)
        if (reuse || !it->second->parent) return it->second;
    XWin* window = BuildPoolWindow(kind, descriptors, width);
    if (!window) return nullptr;
    // The three containers must be filled together: pool_ finds windows by key, poolOrder_ serves
    // the destructor, and poolDescriptors_ lets GetPooledWindow recognise the window later.
    pool_.emplace(key, window);
    poolOrder_.push_back(window);
    poolDescriptors_[window] = descriptors;
    return window;
}

XWin* XTable::BuildPoolWindow(int32_t kind, const std::vector<XIconDescriptor>& descriptors, int32_t width) {
    if (descriptors.empty()) return nullptr;
    const XIconDescriptor& first = descriptors.front();
    if (kind == 0) {
        auto* icon = new XIcon(first.texture, first.tooltip.c_str());
        // Either side negative, or both zero, means 16 by 16; a single zero side is taken as
        // given.
        const bool defaultSize = first.width < 0 || first.height < 0 || (first.width == 0 && first.height == 0);
        icon->SetSize(defaultSize ? 16 : first.width, defaultSize ? 16 : first.height);
        icon->forwardHover = 1;
        return icon;
    }
    if (kind == 1) {
        int32_t widest = 0;
        int32_t tallest = 0;
        for (const XIconDescriptor& d : descriptors) {
            widest = std::max(widest, d.width);
            tallest = std::max(tallest, d.height);
        }
        auto* strip = new XWin(XRect{0, 0, width >= 1 ? width : widest + 1, tallest});
        strip->forwardHover = 1;
        int32_t x = 0;
        for (const XIconDescriptor& d : descriptors) {
            auto* icon = new XIcon(d.texture, d.tooltip.c_str());
            icon->SetSize(d.width, d.height);
            icon->forwardHover = 1;
            // Icons are centred vertically with one pixel between them: sizes 16x16 and 20x12 put
            // the second at x 17, y 2.
            strip->AddChildAt(x, (tallest - d.height) / 2, icon, false);
            x += d.width + 1;
        }
        return strip;
    }
    // Needs two descriptors and ignores their sizes. With fewer, or with an unknown kind, the
    // result is null and FindPoolWindow stores nothing.
    if (kind == 2 && descriptors.size() >= 2) {
        auto* pair = new XWin(XRect{0, 0, 40, 20});
        pair->forwardHover = 1;
        auto* back = new XIcon(descriptors[1].texture, descriptors[1].tooltip.c_str());
        back->forwardHover = 1;
        pair->AddChildAt(13, 0, back, false);
        auto* front = new XIcon(first.texture, first.tooltip.c_str());
        front->forwardHover = 1;
        pair->AddChildAt(0, 1, front, false);
        return pair;
    }
    return nullptr;
}

// The window passed in serves as a pattern: its descriptors select a free window of the same look,
// which may be the pattern itself. A window the pool did not make gives null.
XWin* XTable::GetPooledWindow(XWin* window) {
    if (!window) return nullptr;
    const auto it = poolDescriptors_.find(window);
    if (it == poolDescriptors_.end() || it->second.empty()) return nullptr;
    // Copied because FindPoolWindow may add to poolDescriptors_ while it still reads the list.
    const std::vector<XIconDescriptor> descriptors = it->second;
    return FindPoolWindow(descriptors.front().kind, descriptors, false, window->GetWidth());
}

int XTable::OnShow() {
    if (list_) SetFocus(list_);
    return 0;
}

int XTable::OnSetFocus() {
    const int result = XWin::OnSetFocus();
    if (list_) SetFocus(list_);
    return result;
}

void XTable::SetSize(int32_t width, int32_t height) {
    // The height in force is already rounded to rows, so asking again for nearly the same one
    // would lay everything out for nothing. At height 300 a request for 320 is ignored, one for
    // 329 is not.
    if (width == GetWidth() && std::abs(height - GetHeight()) < XSmartListCtrl::kRowHeight) return;
    XWin::SetSize(width, height);
    OnScreenResize();
}

int XTable::OnScreenResize() {
    // Guards against a resize that arrives before the children exist.
    if (!header_ || !panel_ || !list_) return 0;
    const int32_t r = XSmartListCtrl::kRowHeight;
    header_->SetSize(GetWidth() - kHeaderMargin, header_->GetHeight());
    const int32_t headerHeight = header_->GetHeight();
    const float x = static_cast<float>(GetHeight() - headerHeight - 10) / static_cast<float>(r);
    const int32_t n = static_cast<int32_t>(x);
    // A part row above 0.8 counts as a whole one. With a header of 30, height 400 gives 360 / 29 =
    // 12.4, so 12 rows or 348 pixels; height 412 gives 12.83, so 13 rows or 377.
    const int32_t listHeight = r * n + (x - static_cast<float>(n) > 0.8f ? r : 0);
    const int32_t panelHeight = listHeight + 8;
    panel_->SetSize(header_->GetWidth(), panelHeight);
    list_->SetSize(panel_->GetWidth() + 24, listHeight);
    const int32_t total = panelHeight + headerHeight + kHeaderGap;
    // Sets the edge directly, since SetSize would run this layout again.
    if (GetHeight() != total) rect.bottom = rect.top + total;
    // The order matters: the panel is placed from the header's rectangle and the list from the
    // panel's.
    header_->MoveToInParent(0, 0);
    panel_->MoveTo(header_->rect.left, header_->rect.bottom + kHeaderGap);
    list_->MoveTo(panel_->rect.left + 4, panel_->rect.top + 4);
    return 0;
}
