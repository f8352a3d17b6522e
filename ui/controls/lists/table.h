#pragma once
// XTable: the multi-column list of the lobby: a header row of sortable column captions
// (XTabSortCtrl), a bordered panel and, inside it, a smart list of rows whose cells show
// XListItemData records. The table keeps the list a whole number of rows high, sorts by a column
// with a sort handler, hands the selected rows' payloads to its owner, puts icons into column
// captions, and keeps a pool of small icon windows that rows embed in object cells (each row on
// screen gets its own copy, since a window has only one parent).
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/controls/lists/list_item_data.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/win.h"

class XBorderWithBg;
class XSortCtrl;
class XTabSortCtrl;
class XTableItem;

// One icon of an icon strip in an object cell; only the first descriptor's kind counts.
struct XIconDescriptor {
    int32_t kind = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string texture;
    std::wstring tooltip;
};

class XTable : public XWin {
public:
    static constexpr int32_t kHeaderGap = 2;
    static constexpr int32_t kHeaderMargin = 24;

    XTable(int32_t columnCount, int32_t width, int32_t height, const char* const* captionKeys,
           const int32_t* widths, bool multiSelect);
    ~XTable() override;

    // Called with (column, ascending) when the user sorts by a column.
    void SetSortHandler(XCallback<int32_t, bool> handler) { sort_ = std::move(handler); }
    void SetSelectionHandler(XCallback<XListItemData*> handler) { selection_ = std::move(handler); }
    void SetActivateHandler(XCallback<XListItemData*> handler);
    void SetWindowProvider(XWindowProvider provider);
    // The pool as the window provider of the rows.
    void UsePooledWindows();

    // Appends a row of one record per column, moved in (the list owns their payloads); the
    // alignments of the first row stay the list's.
    void AddRow(std::span<XListItemData> records, const int32_t* alignments);
    void ClearRows(bool destroyRowWindows);
    XListItemData* GetSelectedRow() const;
    XListItemData* GetSelectedItem() const { return GetSelectedRow(); }
    XUserDataBlock* GetSelectedUserData() const;
    // The payloads of the selected rows in selection order (the rows keep them).
    void GetRows(std::vector<XUserDataBlock*>& out) const { out = selectedUserData_; }
    void SetSelectedRowHighlight(int32_t value);
    XTableItem* GetCell(int32_t row, int32_t column) const;
    void RemoveCellWindow(int32_t row, int32_t column);
    // Scrolls to the row and selects it as a click would; past the rows nothing happens and the
    // number of rows is returned.
    int ScrollTo(int32_t row);
    void SetNeedsRelayout(bool flag);
    // A copy of a row's record (its payload shown, not owned); false outside the rows and columns.
    bool GetCellData(int32_t row, int32_t column, XListItemData& out) const;

    // direction 0 none, 1 ascending, 2 descending; the sort handler is not called.
    void SortBy(int32_t column, int32_t direction);
    void Resort();
    XSortCtrl* GetColumnHeader(int32_t column) const;
    void SetHeaderIcon(int32_t column, const std::string& texture, const wchar_t* helpText, int32_t width,
                       int32_t height);
    int32_t GetPanelWidth() const;

    XWin* FindPoolWindow(int32_t kind, const std::vector<XIconDescriptor>& descriptors, bool reuse, int32_t width);
    XWin* GetPooledWindow(XWin* window);
    // "%02d+first[+second...]" of the kind and up to four texture names.
    static std::string PoolKey(int32_t kind, const std::vector<XIconDescriptor>& descriptors);

    int OnShow() override;
    int OnSetFocus() override;
    // Ignored while the width stays and the height moves by less than a row.
    void SetSize(int32_t width, int32_t height) override;
    int OnScreenResize() override;

    XTabSortCtrl* Header() const { return header_; }
    XSmartListCtrl* List() const { return list_; }
    XBorderWithBg* Panel() const { return panel_; }

private:
    int OnColumnClicked(int32_t column);
    int OnSelectionChanged(XListItemData* first);
    XWin* BuildPoolWindow(int32_t kind, const std::vector<XIconDescriptor>& descriptors, int32_t width);

    XTabSortCtrl* header_ = nullptr;
    XSmartListCtrl* list_ = nullptr;
    XBorderWithBg* panel_ = nullptr;
    int32_t columnCount_ = 0;
    XCallback<int32_t, bool> sort_;
    XCallback<XListItemData*> selection_;
    XCallback<XListItemData*> activate_;
    std::vector<XUserDataBlock*> selectedUserData_;
    std::vector<int32_t> widths_;
    std::multimap<std::string, XWin*> pool_;
    std::vector<XWin*> poolOrder_;
    std::map<XWin*, std::vector<XIconDescriptor>> poolDescriptors_;
};
