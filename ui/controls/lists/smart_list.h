#pragma once
// XSmartListCtrl: the toolkit's table-like list. Each entry is a row of cells (XListItemData
// records, one per column) that the list owns, with the payload of its first cell. A pool of row
// windows (XSmartItem) no larger than one page shows the entries from the first visible one on;
// scrolling re-fills the same windows. It offers single or multiple selection (Ctrl and Shift),
// keys, a vertical scroll bar, a type-ahead search, sorting by a column (list_order.h), per-row
// highlights and context menus.
//
// Entries are addressed by their index in the current order; callbacks receive an entry as a
// pointer to its first cell (the other cells follow it). The selection is kept by entry, so it
// survives sorting; rows find their selected look again by the first cell's id.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/list_item_data.h"

class XScrollBar;
class XTableItem;

// Maps the window of an object cell to the window a row shows (the table's pool of icons).
using XWindowProvider = std::function<XWin*(XWin*)>;

// One row window: a tiled item of the list-row skin holding one cell window per column.
class XSmartItem : public XTiledLocalCtrlItem {
public:
    XSmartItem(int32_t width, const std::vector<int32_t>& widths, const std::vector<int32_t>& flags,
               int32_t columnCount, int32_t skin);

    // Shows an entry's cells (null is ignored): its own copies, the highlight of the first cell,
    // object windows through the provider, one cell window per column made or re-filled.
    void SetCells(const XListItemData* cells);
    // Takes the embedded windows out of the cells.
    void DetachObjects();
    // The row's tint from a highlight: 1 yellow, any other value white.
    void SetColour(int32_t highlight);
    void SetProvider(const XWindowProvider& provider) { provider_ = provider; }
    void SetRowClickHandler(XCallback<XSmartItem*> click) { rowClick_ = std::move(click); }

    void SetSize(int32_t width, int32_t height) override;
    int OnLButtonDown(XPoint point) override;
    // A right click on a row that is not selected selects it first, then opens the menu.
    int OnRButtonDown(XPoint point) override;
    // Cells follow the row's selected flag (the selected look shifts the labels).
    void Tick() override;
    int OnScreenResize() override { return 0; }

    // The width of column i for a row width: the percentage of (width + 8), rounded up only past
    // one half, the first and the last column 8 pixels narrower.
    static int32_t ColumnWidth(int32_t percent, int32_t rowWidth, bool first, bool last);

    XTableItem* Cell(int32_t column) const;
    int32_t CellCount() const { return static_cast<int32_t>(cellWindows_.size()); }
    const std::vector<XListItemData>& Cells() const { return cells_; }
    // The id of the entry shown (its first cell's), 0 when none.
    int32_t ShownId() const { return cells_.empty() ? 0 : cells_.front().id; }

private:
    void PlaceCells();

    int32_t columnCount_ = 0;
    std::vector<XListItemData> cells_;
    std::vector<int32_t> widths_;
    std::vector<int32_t> flags_;
    std::vector<XTableItem*> cellWindows_;
    XCallback<XSmartItem*> rowClick_;
    XWindowProvider provider_;
    bool sizing_ = false;
};

class XSmartListCtrl : public XWin {
public:
    static constexpr int32_t kRowHeight = 29;
    static constexpr uint32_t kScrollStyle = 0x202;
    // Characters typed within this pause make one type-ahead text.
    static constexpr uint32_t kTypeAheadPauseMs = 1000;
    static constexpr size_t kMaxTypeAhead = 2047;

    using Entry = std::vector<XListItemData>;

    XSmartListCtrl(int32_t width, int32_t height, int32_t rowStyle, bool multiSelect, int32_t margin);
    ~XSmartListCtrl() override;

    // Appends one entry made of the cells, moved in: the list owns them and their payload from
    // now on. The first call fixes the column widths (percent) and flags (cell alignments).
    void AddItems(std::span<XListItemData> cells, const int32_t* widths, const int32_t* flags);
    // Drops every entry (payloads freed, object windows taken out); with destroyRows also the
    // row windows.
    void Clear(bool destroyRows);
    void SortByColumn(int32_t column, bool ascending);
    void Sort(int32_t column, bool ascending) { SortByColumn(column, ascending); }
    void Relayout();

    int32_t GetRowCount() const { return static_cast<int32_t>(entries_.size()); }
    int32_t GetShownRowCount() const { return static_cast<int32_t>(rows_.size()); }
    int32_t GetRowWindowCount() const { return GetShownRowCount(); }
    int32_t GetRowsPerPage() const { return GetHeight() / kRowHeight; }
    int32_t GetFirstVisible() const { return first_; }
    int32_t GetColumnCount() const { return columnCount_; }
    // An entry's first cell, null outside 0..count - 1.
    XListItemData* GetDataRow(int32_t index) const;
    XListItemData* GetRowData(int32_t index) const { return GetDataRow(index); }
    XListItemData* GetFirstSelected() const;
    // The selected entries in selection order.
    std::vector<XListItemData*> GetSelection() const;
    XSmartItem* GetRowWindow(int32_t entryIndex) const;
    XTableItem* GetCellWindow(int32_t entryIndex, int32_t column) const;
    XScrollBar* GetScrollBar() const { return scrollBar_; }
    const std::string& GetTypedText() const { return typed_; }

    void SetSelectionHandler(XCallback<XListItemData*> handler) { selection_ = std::move(handler); }
    void SetReclickHandler(XCallback<XListItemData*> handler) { reclick_ = std::move(handler); }
    void SetContextMenuHandlers(XCallback<XWin*> chosen, XCallback<XWin*> fill);
    void SetTypeAheadHandler(XCallback<const std::string&> handler) { typeAhead_ = std::move(handler); }
    void SetWindowProvider(XWindowProvider provider);
    void SetShowHandler(XCallback<> handler) { show_ = std::move(handler); }
    void SetNeedsRelayout(bool flag) { dirty_ = flag; }

    // The last entry's first cell takes the highlight; the last selected row shows it at once.
    void SetLastRowColour(int32_t highlight);
    // The last selected entry's first cell and row take the highlight.
    void SetLastSelectedHighlight(int32_t highlight);
    // Selects the row window at that index as a click would.
    int SelectRow(int32_t rowIndex);
    // Brings the entry into view and selects it as a click would; 0 without row windows.
    int ScrollTo(int32_t entryIndex);
    // Moves the selection one entry up or down without calling back (the select control's
    // highlight).
    void MoveSelection(bool up);
    // Brings the entry into view and gives its row the selected look, without calling back.
    void HighlightEntry(int32_t entryIndex);
    void ClearSelection();
    // The default type-ahead: selects the entry whose text in the search column shares the
    // longest start with the typed text.
    int FindByPrefix(const std::string& typed);
    int OnScroll(int32_t position);
    int OnRowClicked(XSmartItem* row);

    int OnShow() override;
    void SetSize(int32_t width, int32_t height) override;
    int OnChar(uint32_t character) override;
    int OnMouseWheel(XPoint point) override;
    int OnKeyDown() override;
    void Tick() override;
    int OnScreenResize() override;

private:
    int32_t RowWidth() const;
    int32_t IndexOfEntry(const Entry* entry) const;
    void RecomputeSelectedRange();
    void SelectLook(XSmartItem* row, bool selected);
    XSmartItem* MakeRow(int32_t entryIndex);
    void PlaceScrollBar(bool show);
    void DestroyRow(XSmartItem* row);

    uint8_t multiSelect_ = 0;
    int32_t margin_ = 0;
    int32_t lowest_ = 0;
    int32_t highest_ = 0;
    XScrollBar* scrollBar_ = nullptr;
    std::vector<XSmartItem*> rows_;
    std::vector<XSmartItem*> selectedRows_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> selectedEntries_;
    int32_t columnCount_ = 0;
    std::vector<int32_t> widths_;
    std::vector<int32_t> flags_;
    int32_t first_ = 0;
    uint32_t lastTyped_ = 0;
    int32_t searchColumn_ = 0;
    uint8_t dirty_ = 0;
    [[maybe_unused]] int32_t rowStyle_ = 0;
    XCallback<XListItemData*> selection_;
    XCallback<XListItemData*> reclick_;
    XCallback<XWin*> menuChosen_;
    XCallback<XWin*> menuFill_;
    XCallback<const std::string&> typeAhead_;
    XWindowProvider provider_;
    XCallback<> show_;
    std::string typed_;
};
