#pragma once
// XBaseMenuInfo: the base of every lobby page that shows one table (the game lists, the challenge
// lists and the sent lists), with up to two detail panes at the table's right. The table's sort
// column and direction are kept in [network] under keys made from the table id; a page refreshes
// at once when data changes while it is on screen, and otherwise the next time it is shown.
#include <cstdint>
#include <string>

#include "lobby/window/multiplayer_bg_win.h"
#include "ui/controls/lists/sort_ctrl.h"

class XTable;

// The width of the detail pane a page without one reserves.
inline constexpr int32_t kDefaultPaneWidth = 265;

struct XSortSetting {
    int32_t column = 0;
    int32_t direction = kSortDescending;
};

// The stored sort of a table id: a negative column or one above the column count becomes 0 (one
// equal to the count is passed on, and the table ignores it); any direction but 1 is descending.
XSortSetting ReadSortSetting(const std::string& tableId, int32_t columnCount);
void WriteSortSetting(const std::string& tableId, int32_t column, int32_t direction);

class XBaseMenuInfo : public XMultiplayerBgWin {
public:
    XBaseMenuInfo(int32_t width, int32_t height, const std::string& tableId, const char* captionKey);
    ~XBaseMenuInfo() override;

    void Destroy() override;
    int OnShow() override;
    void SetSize(int32_t width, int32_t height) override;
    void Tick() override;
    int OnScreenResize() override;
    void OnDataChanged(int32_t kind) override;

    virtual void OnSelectionChanged();
    virtual void LayoutPanes();
    virtual bool Refresh();
    virtual int32_t GetTableHeight();

    void SetTable(XTable* table);
    // Installs the window as the first (game or challenge) pane, destroying the one it replaces;
    // the second pane leaves the page and a detached first pane comes back (kept alive).
    void SetFirstPane(XWin* window);
    // The same with the roles of the two panes exchanged (the message pane).
    void SetSecondPane(XWin* window);
    XWin* FirstPane() const { return firstPane_; }
    XWin* SecondPane() const { return secondPane_; }
    int SaveSortSettings(int32_t column, bool ascending);
    int32_t GetPaneWidth();
    int32_t GetPaneHeight();

    XTable* Table() const { return table_; }
    const std::string& TableId() const { return tableId_; }
    bool IsRefreshPending() const { return refreshPending_; }

protected:
    // True when the table shows no rows.
    bool TableEmpty() const;
    void RemovePanes();

    XTable* table_ = nullptr;
    XWin* firstPane_ = nullptr;
    XWin* secondPane_ = nullptr;

private:
    std::string tableId_;
    bool refreshPending_ = false;
};
