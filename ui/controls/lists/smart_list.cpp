/*
 * Shows a table of entries, each a row of data cells, through a page of row windows that are
 * refilled as first_ moves. Scrolling, sorting, searching and key moves set first_ and call
 * Relayout, which matches the number of rows to the page, fills them and restores the selected
 * look. The selection is held twice, as entries and as the row windows showing them. Mouse clicks
 * and SelectRow meet in OnRowClicked, which updates both and calls the selection callback. Adding
 * entries only marks the list dirty, and Tick does the layout.
 */
#include "platform/input/scan_codes.h"
#include "ui/controls/lists/smart_list.h"

#include <algorithm>
#include <cctype>

#include "core/base/texts/string_helpers.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "ui/controls/lists/list_order.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/table_item.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/ui_clock.h"

namespace {

// Characters are compared after toupper, which knows only the 8-bit range.
uint32_t SmartListUpper(uint32_t c) {
    return c < 256 ? static_cast<uint32_t>(std::toupper(static_cast<int>(c))) : c;
}

// Milliseconds on the controls' clock.
uint32_t SmartListNowMs() {
    return static_cast<uint32_t>(UIClock().AppTime() * 1000.0f);
}

// Only a highlight of exactly 1 picks the lower value; 0 and all other numbers share the plain
// material.
plat::gfx::Material SmartRowMaterial(int32_t highlight) {
    plat::gfx::Material material;
    initMaterialRGBA(material, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, highlight == 1 ? 0.3785f : 1.0f, 1);
    return material;
}

}  // namespace

// ---- XSmartItem ----

XSmartItem::XSmartItem(int32_t width, const std::vector<int32_t>& widths, const std::vector<int32_t>& flags,
                       int32_t columnCount, int32_t skin)
    : XTiledLocalCtrlItem(L"", width, -1, -1, skin), columnCount_(columnCount < 0 ? 0 : columnCount) {
    widths_ = widths;
    flags_ = flags;
    if (widths_.empty()) widths_.push_back(width);
    if (flags_.empty()) flags_.push_back(kCellLeft);
    // From here on the widths, flags and cells have exactly columnCount_ elements, which the loops
    // below index without a check. Four columns given the widths 50 and 30 end up with 50, 30, 0
    // and 0.
    widths_.resize(static_cast<size_t>(columnCount_), 0);
    flags_.resize(static_cast<size_t>(columnCount_), kCellLeft);
    cells_.resize(static_cast<size_t>(columnCount_));
}

// Turns a percentage into pixels of the row width plus 8, then takes 8 off the first and off the
// last column. A row of 392 split 25/50/25 counts as 400 and gives 92, 200 and 92; a single column
// loses 16. A remainder above 50 rounds up and exactly 50 rounds down: of 101, 51 percent is 52
// and 50 percent is 50.
int32_t XSmartItem::ColumnWidth(int32_t percent, int32_t rowWidth, bool first, bool last) {
    const int64_t product = static_cast<int64_t>(percent) * (rowWidth + 8);
    int32_t w = static_cast<int32_t>(product / 100 + (product % 100 > 50 ? 1 : 0));
    if (first) w -= 8;
    if (last) w -= 8;
    return w;
}

// Null also comes back for a valid column whose window has not been made yet, since the windows
// appear with the first SetCells.
XTableItem* XSmartItem::Cell(int32_t column) const {
    return column >= 0 && column < CellCount() ? cellWindows_[static_cast<size_t>(column)] : nullptr;
}

void XSmartItem::SetColour(int32_t highlight) {
    SetCaptionData(SmartRowMaterial(highlight));
}

// Fills the row from an array that must hold at least columnCount_ cells. The first call creates
// the cell windows and later calls refill them, which lets the list reuse a row for another entry.
// SetSize passes the row's own cells_, so source and destination can be the same array.
void XSmartItem::SetCells(const XListItemData* cells) {
    if (!cells) return;
    SetState(kNormal);
    for (int32_t i = 0; i < columnCount_; ++i) cells_[static_cast<size_t>(i)] = cells[i].CopyContent();
    SetColour(cells_.empty() ? 0 : cells_.front().rowHighlight);
    for (int32_t i = 0; i < columnCount_; ++i) {
        XListItemData& cell = cells_[static_cast<size_t>(i)];
        // The provider's window goes into the row's copy of the cell, so an entry handed in by the
        // list keeps its own pointer.
        if (cell.kind == kItemObject && cell.object && provider_) cell.object = provider_(cell.object);
        const int32_t width = ColumnWidth(widths_[static_cast<size_t>(i)], GetWidth(), i == 0, i == columnCount_ - 1);
        if (i < CellCount()) {
            cellWindows_[static_cast<size_t>(i)]->SetCell(cell, true);
            continue;
        }
        auto* window = new XTableItem(cell, width, GetHeight(), flags_[static_cast<size_t>(i)]);
        // A new cell starts where the earlier ones end, so after widths of 92 and 200 the third
        // sits at 292. It is centred vertically: 16 high in a row of 20, it starts 2 below the
        // top.
        int32_t x = 0;
        for (XTableItem* before : cellWindows_) x += before->GetWidth();
        AddChild(window, false);
        window->MoveTo(rect.left + x, rect.top + (GetHeight() - window->GetHeight()) / 2);
        cellWindows_.push_back(window);
    }
}

void XSmartItem::DetachObjects() {
    for (XTableItem* cell : cellWindows_) cell->ClearObjectCell();
}

void XSmartItem::PlaceCells() {
    int32_t x = 0;
    for (int32_t i = 0; i < CellCount(); ++i) {
        XTableItem* cell = cellWindows_[static_cast<size_t>(i)];
        cell->SetSize(ColumnWidth(widths_[static_cast<size_t>(i)], GetWidth(), i == 0, i == columnCount_ - 1),
                      cell->GetHeight());
        cell->MoveTo(rect.left + x, rect.top + (GetHeight() - cell->GetHeight()) / 2);
        // Advances by the width the cell really has after sizing, so the next one follows without
        // a gap or an overlap.
        x += cell->GetWidth();
    }
}

void XSmartItem::SetSize(int32_t width, int32_t height) {
    // SetWidth sizes the item through this operation again: that inner call only sizes the window
    // and its cells instead of recursing without end.
    if (!sizing_) {
        sizing_ = true;
        SetWidth(width);
        sizing_ = false;
    }
    XWin::SetSize(width, height);
    // A newly made row has no cell windows yet, so they are created here from blank cells;
    // PlaceCells needs them. The second fill then hands the cells their content again at the final
    // size.
    if (cellWindows_.empty()) SetCells(cells_.data());
    PlaceCells();
    SetCells(cells_.data());
}

int XSmartItem::OnLButtonDown(XPoint point) {
    if (state == kDisabled) return 0;
    XWinRef self(this);  // the list may re-fill or drop its rows while it handles the click
    // The list's handler runs before the base class sees the press, so the selection is already
    // updated by then. The copy keeps the callback alive should the handler replace it.
    const XCallback<XSmartItem*> click = rowClick_;
    click(this);
    return XTiledLocalCtrlItem::OnLButtonDown(point);
}

int XSmartItem::OnRButtonDown(XPoint point) {
    XWinRef self(this);
    // A right press selects an unselected row first. On a row already selected this step is
    // skipped, so a multiple selection survives the press.
    if (!IsSelected()) OnLButtonDown(point);
    return XWin::OnRButtonDown(point);
}

void XSmartItem::Tick() {
    for (XTableItem* cell : cellWindows_) cell->SetShift(IsSelected());
    XWin::Tick();
}

// ---- XSmartListCtrl ----

XSmartListCtrl::XSmartListCtrl(int32_t width, int32_t height, int32_t rowStyle, bool multiSelect, int32_t margin)
    : multiSelect_(multiSelect ? 1 : 0), margin_(margin), rowStyle_(rowStyle) {
    show_ = XCallback<>([this] {
        SetFocus(this);
        return 0;
    });
    typeAhead_ = XCallback<const std::string&>([this](const std::string& typed) { return FindByPrefix(typed); });
    // The scroll bar must exist before the sizing below: its width is part of the window's width,
    // and the layout run by OnScreenResize uses it.
    scrollBar_ = new XScrollBar(kScrollStyle, height, XCallback<int32_t>([this](int32_t p) { return OnScroll(p); }));
    scrollBar_->SetRange(scrollBar_->GetCount(), scrollBar_->GetPosition(), height);
    // The width passed in leaves out the margin and the scroll bar, so 400 with a margin of 5 and
    // a bar of 16 makes a window of 421.
    XWin::SetSize(width + margin + scrollBar_->GetWidth(), height);
    OnScreenResize();
    SetFlags(kWinFocusable);
}

XSmartListCtrl::~XSmartListCtrl() {
    // Rows and the scroll bar are added kept alive: they are the list's to destroy.
    for (XSmartItem* row : rows_) DestroyRow(row);
    rows_.clear();
    DropChild(scrollBar_);
}

void XSmartListCtrl::DestroyRow(XSmartItem* row) {
    // The cells give up their object windows before the row that holds them is destroyed.
    row->DetachObjects();
    RemoveAndDestroy(row);
}

int32_t XSmartListCtrl::RowWidth() const {
    // A window of 421 with a margin of 5 leaves rows of 387.
    return GetWidth() - 2 * margin_ - 24;
}

// Makes a row window and appends it to rows_ without attaching it or giving it data; Relayout does
// both. The skin is read here from the entry the row is made for, and an index out of range or an
// empty entry gets the default style.
XSmartItem* XSmartListCtrl::MakeRow(int32_t entryIndex) {
    const int32_t skin = entryIndex >= 0 && entryIndex < GetRowCount() && !entries_[static_cast<size_t>(entryIndex)]->empty()
                             ? entries_[static_cast<size_t>(entryIndex)]->front().rowStyle
                             : kDefaultRowStyle;
    auto* row = new XSmartItem(RowWidth(), widths_, flags_, columnCount_, skin);
    row->SetSize(RowWidth(), kRowHeight);
    if (menuChosen_ || menuFill_) row->SetContextMenu(menuChosen_, menuFill_);
    row->SetRowClickHandler(XCallback<XSmartItem*>([this](XSmartItem* r) { return OnRowClicked(r); }));
    row->SetProvider(provider_);
    rows_.push_back(row);
    return row;
}

void XSmartListCtrl::AddItems(std::span<XListItemData> cells, const int32_t* widths, const int32_t* flags) {
    // Each entry lives in its own allocation, so the pointers in selectedEntries_ stay valid when
    // entries_ grows or is sorted.
    auto entry = std::make_unique<Entry>();
    entry->reserve(cells.size());
    // The cells are moved out of the caller's span, whose elements should not be relied on
    // afterwards.
    for (XListItemData& cell : cells) entry->push_back(std::move(cell));
    columnCount_ = static_cast<int32_t>(cells.size());
    // The first call that brings widths or flags settles them for the list, and later ones are
    // ignored. Each array must have as many elements as there are cells.
    if (widths_.empty() && widths) widths_.assign(widths, widths + cells.size());
    if (flags_.empty() && flags) flags_.assign(flags, flags + cells.size());
    entries_.push_back(std::move(entry));
    if (GetShownRowCount() < GetRowsPerPage() && GetShownRowCount() < GetRowCount() && !widths_.empty())
        MakeRow(GetRowCount() - 1);
    // The layout waits for the next Tick, so adding a thousand entries in a row costs one layout
    // and not a thousand.
    dirty_ = 1;
}

// Drops all entries and the selection. When the row windows are kept, the next Tick finds more
// rows than entries and its Relayout removes them.
void XSmartListCtrl::Clear(bool destroyRows) {
    first_ = 0;
    for (XSmartItem* row : rows_) {
        row->Deselect();
        // The rows let go of their object windows while the entries still exist, before the
        // payloads are freed below.
        row->DetachObjects();
    }
    for (const auto& entry : entries_)
        for (XListItemData& cell : *entry)
            if (cell.kind == kItemObject && cell.object && cell.object->parent) cell.object->RemoveFromParent();
    entries_.clear();  // frees the payloads
    selectedEntries_.clear();
    selectedRows_.clear();
    if (destroyRows) {
        for (XSmartItem* row : rows_) DestroyRow(row);
        rows_.clear();
    }
}

// Gives the entry's first cell, with the others following it in memory. An index out of range and
// an entry without cells both give null.
XListItemData* XSmartListCtrl::GetDataRow(int32_t index) const {
    if (index < 0 || index >= GetRowCount()) return nullptr;
    Entry& entry = *entries_[static_cast<size_t>(index)];
    return entry.empty() ? nullptr : entry.data();
}

// First means the earliest in selection order, which need not be the topmost in the list.
XListItemData* XSmartListCtrl::GetFirstSelected() const {
    return selectedEntries_.empty() || selectedEntries_.front()->empty() ? nullptr : selectedEntries_.front()->data();
}

std::vector<XListItemData*> XSmartListCtrl::GetSelection() const {
    std::vector<XListItemData*> out;
    for (Entry* entry : selectedEntries_)
        if (!entry->empty()) out.push_back(entry->data());
    return out;
}

XSmartItem* XSmartListCtrl::GetRowWindow(int32_t entryIndex) const {
    // Only entries on the current page have a window: with first_ at 20, entry 23 is row 3 and
    // entry 19 gives null.
    const int32_t row = entryIndex - first_;
    return row >= 0 && row < GetShownRowCount() && entryIndex < GetRowCount() ? rows_[static_cast<size_t>(row)]
                                                                                : nullptr;
}

XTableItem* XSmartListCtrl::GetCellWindow(int32_t entryIndex, int32_t column) const {
    XSmartItem* row = GetRowWindow(entryIndex);
    return row ? row->Cell(column) : nullptr;
}

void XSmartListCtrl::SetContextMenuHandlers(XCallback<XWin*> chosen, XCallback<XWin*> fill) {
    // Rows take these handlers when they are made, so rows that already exist keep what they had.
    // A window provider, by contrast, is passed on to existing rows too.
    menuChosen_ = std::move(chosen);
    menuFill_ = std::move(fill);
}

void XSmartListCtrl::SetWindowProvider(XWindowProvider provider) {
    provider_ = std::move(provider);
    for (XSmartItem* row : rows_) row->SetProvider(provider_);
}

int32_t XSmartListCtrl::IndexOfEntry(const Entry* entry) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].get() == entry) return static_cast<int32_t>(i);
    return -1;
}

void XSmartListCtrl::SelectLook(XSmartItem* row, bool selected) {
    if (selected)
        row->Select();
    else
        row->Deselect();
}

void XSmartListCtrl::PlaceScrollBar(bool show) {
    if (!show) {
        // A hidden scroll bar has no parent, and OnScroll relies on this to ignore it.
        if (scrollBar_->parent) scrollBar_->RemoveFromParent();
        return;
    }
    if (!scrollBar_->parent) AddChild(scrollBar_, true);
    scrollBar_->MoveTo(rect.right - scrollBar_->GetWidth() - margin_, rect.top);
}

// Brings the row windows in line with first_, the number of entries and the list's height. Changes
// to any of these show only after this has run.
void XSmartListCtrl::Relayout() {
    const int32_t perPage = GetRowsPerPage();
    const int32_t count = GetRowCount();
    PlaceScrollBar(count > perPage);
    // Without column widths no row can be built. The early return leaves dirty_ as it was, so a
    // pending layout is tried again on the next Tick.
    if (rows_.empty() && count > 0 && widths_.empty()) return;
    const int32_t shown = std::min(perPage, count);
    while (GetShownRowCount() > shown && GetShownRowCount() > 0) {
        XSmartItem* row = rows_.back();
        rows_.pop_back();
        // The row must leave the selection before it is destroyed, or selectedRows_ would hold a
        // dangling pointer.
        std::erase(selectedRows_, row);
        DestroyRow(row);
    }
    // All rows release their objects before any is refilled, because after a scroll the same
    // object may belong in a different row.
    for (XSmartItem* row : rows_) row->DetachObjects();
    // Pulls the view back so that the last page is full: with 12 entries, 10 rows and first_ at 5,
    // it becomes 2.
    if (first_ + shown > count) first_ = count - shown;
    if (first_ < 0) first_ = 0;
    while (GetShownRowCount() < shown && !widths_.empty()) MakeRow(first_ + GetShownRowCount());
    for (int32_t i = 0; i < GetShownRowCount(); ++i) {
        XSmartItem* row = rows_[static_cast<size_t>(i)];
        if (row->parent != this) AddChild(row, true);
        row->MoveTo(rect.left, rect.top + kRowHeight * i);
        row->SetProvider(provider_);
        row->SetCells(GetDataRow(first_ + i));
    }
    // After a scroll the same window shows another entry, so the selected rows are rebuilt by
    // comparing ids with the selected entries. They end up in top-to-bottom order, and entries
    // sharing an id would all look selected.
    selectedRows_.clear();
    for (XSmartItem* row : rows_) {
        bool selected = false;
        for (const Entry* entry : selectedEntries_)
            if (!entry->empty() && entry->front().id == row->ShownId()) selected = true;
        SelectLook(row, selected);
        if (selected) selectedRows_.push_back(row);
    }
    PlaceScrollBar(count > perPage);
    scrollBar_->SetRange(count - perPage, first_, perPage);
    dirty_ = 0;
}

// Finds the lowest and highest selected entry among the rows on show, from which the arrow keys
// move on. With first_ at 10 and rows 2 and 5 selected the range is 12 to 15. The start values are
// the opposite extremes, so the first selected row found replaces them.
void XSmartListCtrl::RecomputeSelectedRange() {
    lowest_ = GetRowCount() - 1;
    highest_ = 0;
    for (int32_t i = 0; i < GetShownRowCount(); ++i) {
        if (!rows_[static_cast<size_t>(i)]->IsSelected()) continue;
        lowest_ = std::min(lowest_, first_ + i);
        highest_ = std::max(highest_, first_ + i);
    }
}

// Applies a click to the selection: again on the sole selected row, with Ctrl, with Shift, or
// plain. Each callback is copied before its call and comes after the state is updated, since it
// may change or close the list.
int XSmartListCtrl::OnRowClicked(XSmartItem* row) {
    if (!row) return 0;
    const auto at = std::find(rows_.begin(), rows_.end(), row);
    if (at == rows_.end()) return 0;
    const int32_t index = first_ + static_cast<int32_t>(at - rows_.begin());
    // Rows can outnumber entries between a Clear that keeps them and the next layout.
    if (index >= GetRowCount()) return 0;
    Entry* entry = entries_[static_cast<size_t>(index)].get();
    XWinRef self(this);  // a callback may close the list's screen
    const bool rowSelected = std::find(selectedRows_.begin(), selectedRows_.end(), row) != selectedRows_.end();
    // Clicking the only selected row reports a reclick and changes nothing. With several selected,
    // a plain click goes on and reduces the selection to this row.
    if (rowSelected && selectedEntries_.size() < 2) {
        const XCallback<XListItemData*> reclick = reclick_;
        reclick(entry->data());
        return 0;
    }
    const bool ctrl = multiSelect_ && IsKeyDown(plat::kScanLeftCtrl, false);
    // Ctrl wins when both keys are held, and without multiple selection neither has an effect.
    const bool shift = multiSelect_ && !ctrl && IsKeyDown(plat::kScanLeftShift, false);
    if (ctrl) {
        if (rowSelected) {
            if (selectedEntries_.size() < 2) return 0;
            row->Deselect();
            row->OnMouseLeave();
            std::erase(selectedRows_, row);
            std::erase(selectedEntries_, entry);
            RecomputeSelectedRange();
            if (!selectedEntries_.empty()) {
                const XCallback<XListItemData*> selection = selection_;
                // The clicked entry has just left the selection, so the callback gets the most
                // recently selected one that remains.
                selection(selectedEntries_.back()->data());
            }
            return 0;
        }
        selectedRows_.push_back(row);
        row->Select();
        selectedEntries_.push_back(entry);
        RecomputeSelectedRange();
        const XCallback<XListItemData*> selection = selection_;
        selection(entry->data());
        return 0;
    }
    if (shift) {
        // The range starts at the first selected row on show, or at the top row if there is none.
        // The loop below adds that row first again, so repeated Shift clicks turn around it: from
        // row 2, a click on 5 selects 2 to 5, and a following click on 0 selects 2, 1 and 0.
        XSmartItem* anchor = selectedRows_.empty() ? rows_.front() : selectedRows_.front();
        const int32_t from = static_cast<int32_t>(std::find(rows_.begin(), rows_.end(), anchor) - rows_.begin());
        const int32_t to = static_cast<int32_t>(at - rows_.begin());
        ClearSelection();
        const int32_t step = from <= to ? 1 : -1;
        Entry* last = nullptr;
        // The test sits at the end so that the clicked row is included in either direction, and a
        // range of one row works as well.
        for (int32_t i = from;; i += step) {
            const int32_t entryIndex = first_ + i;
            if (entryIndex < GetRowCount()) {
                rows_[static_cast<size_t>(i)]->Select();
                selectedRows_.push_back(rows_[static_cast<size_t>(i)]);
                last = entries_[static_cast<size_t>(entryIndex)].get();
                selectedEntries_.push_back(last);
            }
            if (i == to) break;
        }
        RecomputeSelectedRange();
        const XCallback<XListItemData*> selection = selection_;
        if (last) selection(last->data());
        return 0;
    }
    selectedRows_.clear();
    selectedEntries_.clear();
    // The other rows are told apart by window id, and the clicked one is not deselected in
    // passing.
    for (XSmartItem* each : rows_)
        if (each->id != row->id) each->Deselect();
    row->Select();
    lowest_ = highest_ = index;
    selectedRows_.push_back(row);
    selectedEntries_.push_back(entry);
    const XCallback<XListItemData*> selection = selection_;
    selection(entry->data());
    return 0;
}

// Calls no callback and leaves lowest_ and highest_ alone, so callers can set them before or after
// it.
void XSmartListCtrl::ClearSelection() {
    for (XSmartItem* row : rows_) row->Deselect();
    selectedRows_.clear();
    selectedEntries_.clear();
}

int XSmartListCtrl::SelectRow(int32_t rowIndex) {
    if (rowIndex < 0 || rowIndex >= GetShownRowCount()) return 0;
    // Clearing first keeps OnRowClicked from taking this for a reclick when the row was already
    // the only one selected.
    ClearSelection();
    lowest_ = highest_ = first_ + rowIndex;
    return OnRowClicked(rows_[static_cast<size_t>(rowIndex)]);
}

int XSmartListCtrl::ScrollTo(int32_t entryIndex) {
    if (rows_.empty() || entryIndex < 0 || entryIndex >= GetRowCount()) return 0;
    if (!GetRowWindow(entryIndex)) {
        const int32_t perPage = GetRowsPerPage();
        // The entry goes to the top unless that would leave the page short. With 30 entries and 10
        // rows, entry 25 sets first_ to 20 and is then selected as row 5.
        first_ = entryIndex + perPage <= GetRowCount() ? entryIndex : std::max(0, GetRowCount() - perPage);
        Relayout();
    }
    return SelectRow(entryIndex - first_);
}

void XSmartListCtrl::MoveSelection(bool up) {
    HighlightEntry(up ? lowest_ - 1 : highest_ + 1);
}

// Moves the selected look to an entry without adding it to the selected entries and without
// calling the selection callback.
void XSmartListCtrl::HighlightEntry(int32_t target) {
    if (target < 0 || target >= GetRowCount()) return;
    lowest_ = highest_ = target;
    const int32_t perPage = std::max(1, std::min(GetRowsPerPage(), GetRowCount()));
    // Scrolls no further than needed: with first_ at 10 and 5 rows, entry 15 sets first_ to 11.
    if (target < first_)
        first_ = target;
    else if (target >= first_ + perPage)
        first_ = target - perPage + 1;
    ClearSelection();
    Relayout();
    // This has to follow Relayout, which deselects every row whose entry is not among the selected
    // ones.
    if (XSmartItem* row = GetRowWindow(target)) row->Select();
}

void XSmartListCtrl::SortByColumn(int32_t column, bool ascending) {
    // Type-ahead searches the column sorted last.
    searchColumn_ = column;
    const auto cellOf = [column](const std::unique_ptr<Entry>& entry) -> const XListItemData* {
        return column >= 0 && static_cast<size_t>(column) < entry->size() ? &(*entry)[static_cast<size_t>(column)]
                                                                          : nullptr;
    };
    // Only the owning pointers change places, so the selected entries keep their addresses. A
    // missing cell is passed to the comparison as null.
    SortTolerant(entries_, [&](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
        return RowBefore(cellOf(a), cellOf(b), ascending);
    });
    first_ = 0;
    const int32_t perPage = GetRowsPerPage();
    if (!selectedEntries_.empty() && GetRowCount() > GetShownRowCount()) {
        const int32_t at = IndexOfEntry(selectedEntries_.front());
        // The view returns to the top after a sort, unless the first selected entry now lies below
        // the first page. With 30 entries, 10 rows and that entry at 27, first_ becomes 20.
        if (at >= first_ + GetShownRowCount())
            first_ = at + perPage <= GetRowCount() ? at : std::max(0, GetRowCount() - perPage);
    }
    Relayout();
}

// Selects the entry sharing the longest beginning with the typed text, ignoring case; the whole
// text need not match. Among Berlin, Bern and Bonn, "bern" finds Bern. "bex" matches two letters
// of both Berlin and Bern and takes Berlin, the earlier one. With no first letter in common, the
// view and selection stay as they are.
int XSmartListCtrl::FindByPrefix(const std::string& typed) {
    if (!parent || entries_.empty()) return 0;
    const XListItemData* firstCell = GetDataRow(0);
    const size_t column = static_cast<size_t>(std::max(0, searchColumn_));
    if (!firstCell || column >= entries_.front()->size()) return 0;
    // The first entry decides whether the column holds text that can be searched.
    const int32_t kind = (*entries_.front())[column].kind;
    if (kind != kItemWideText && kind != kItemNarrowText) return 0;
    int32_t best = -1;
    size_t bestLength = 0;
    for (int32_t i = 0; i < GetRowCount(); ++i) {
        const Entry& entry = *entries_[static_cast<size_t>(i)];
        if (column >= entry.size()) continue;
        const std::wstring text =
            entry[column].kind == kItemNarrowText ? NarrowToWString(entry[column].textA) : entry[column].text;
        size_t n = 0;
        // Going through unsigned char keeps a typed byte above 127 from turning into a huge value
        // where char is signed.
        while (n < text.size() && n < typed.size() &&
               SmartListUpper(static_cast<unsigned char>(typed[n])) == SmartListUpper(static_cast<uint32_t>(text[n])))
            ++n;
        if (n > bestLength) {
            bestLength = n;
            best = i;
        }
    }
    if (best < 0) return 0;
    ClearSelection();
    const int32_t shown = GetShownRowCount();
    first_ = best + shown <= GetRowCount() ? best : std::max(0, GetRowCount() - shown);
    Relayout();
    return SelectRow(best - first_);
}

int XSmartListCtrl::OnScroll(int32_t position) {
    // A report of the position already shown costs no layout.
    if (scrollBar_->parent && position >= 0 && position != first_) {
        first_ = position;
        Relayout();
    }
    return 0;
}

void XSmartListCtrl::SetLastRowColour(int32_t highlight) {
    if (entries_.empty() || entries_.back()->empty()) return;
    entries_.back()->front().SetHighlight(highlight);
    if (!selectedRows_.empty()) selectedRows_.back()->SetColour(highlight);
}

void XSmartListCtrl::SetLastSelectedHighlight(int32_t highlight) {
    if (selectedEntries_.empty() || selectedEntries_.back()->empty()) return;
    // The value is stored in the entry because later refills read the row's colour from there.
    selectedEntries_.back()->front().SetHighlight(highlight);
    if (!selectedRows_.empty()) selectedRows_.back()->SetColour(highlight);
}

int XSmartListCtrl::OnShow() {
    const XCallback<> show = show_;
    return show();
}

void XSmartListCtrl::SetSize(int32_t width, int32_t height) {
    scrollBar_->SetLength(height);
    scrollBar_->SetRange(scrollBar_->GetCount(), scrollBar_->GetPosition(), height);
    // The base window takes the new size before OnScreenResize, which derives the row width and
    // the number of rows from it.
    XWin::SetSize(width, height);
    OnScreenResize();
}

int XSmartListCtrl::OnScreenResize() {
    for (XSmartItem* row : rows_) {
        // Sizing a row fills its cells again, so the objects are released first.
        row->DetachObjects();
        row->SetSize(RowWidth(), row->GetHeight());
    }
    Relayout();
    return 0;
}

int XSmartListCtrl::OnChar(uint32_t character) {
    if (character == 9) return XWin::OnChar(character);
    // Enter, Escape and Space go to the parent and so cannot become part of the typed text.
    if (character == 13 || character == 27 || character == 32) return parent ? parent->OnChar(character) : 0;
    // At the limit further characters are dropped, but the pause starts again and the callback
    // still runs.
    if (typed_.size() < kMaxTypeAhead) typed_.push_back(static_cast<char>(character & 0xFF));
    lastTyped_ = SmartListNowMs();
    XWinRef self(this);
    const XCallback<const std::string&> typeAhead = typeAhead_;
    const std::string typed = typed_;
    typeAhead(typed);
    return 0;
}

int XSmartListCtrl::OnMouseWheel(XPoint point) {
    return scrollBar_->OnMouseWheel(point);
}

int XSmartListCtrl::OnKeyDown() {
    const int32_t count = GetRowCount();
    if (count == 0) return XWin::OnKeyDown();
    if (IsKeyDown(plat::kScanUp, false) || IsKeyDown(plat::kScanDown, false)) {
        const bool up = IsKeyDown(plat::kScanUp, false);
        // At either end of the list the arrow key is consumed without any change. Up wins when
        // both arrows are held.
        if (up && lowest_ <= 0) return 0;
        if (!up && highest_ >= count - 1) return 0;
        const int32_t target = up ? lowest_ - 1 : highest_ + 1;
        lowest_ = highest_ = target;
        // A target above the page becomes its top row and one below it the bottom row: with first_
        // at 10 and 5 rows, target 15 sets first_ to 11 and selects row 4.
        if (target < first_) {
            first_ = target;
        } else if (target < first_ + GetShownRowCount()) {
            SelectRow(target - first_);
            return 0;
        } else {
            first_ = target - GetShownRowCount() + 1;
        }
        Relayout();
        SelectRow(target - first_);
        return 0;
    }
    if (IsKeyDown(plat::kScanHome, false)) {
        first_ = 0;
        Relayout();
        SelectRow(0);
        return 0;
    }
    if (IsKeyDown(plat::kScanEnd, false)) {
        // The last page is shown full, so with 30 entries and 10 rows first_ becomes 20 and row 9
        // is selected.
        first_ = std::max(0, count - GetShownRowCount());
        Relayout();
        SelectRow(GetShownRowCount() - 1);
        return 0;
    }
    return XWin::OnKeyDown();
}

void XSmartListCtrl::Tick() {
    if (!typed_.empty() && SmartListNowMs() - lastTyped_ >= kTypeAheadPauseMs) typed_.clear();
    // The second condition catches entries that went away without dirty_ being set, as Clear does
    // when it keeps the rows.
    if (dirty_ || GetRowCount() < GetShownRowCount()) Relayout();
    XWin::Tick();
}
