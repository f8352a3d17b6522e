/*
 * Lays out a page with a table on the left and a detail pane on the right, and keeps the table's
 * sort order in the settings. The page holds pointers to two panes of which the setters show one
 * at a time; a pane taken off the page stays alive and can return. Data changes either refresh the
 * page at once or set a flag that OnShow acts on. Each tick also checks the table, so that the
 * panes leave once it has no rows.
 */
#include "lobby/window/base_menu_info.h"

#include <cstdlib>

#include "core/base/user_data/settings.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "ui/drop_child.h"

namespace {

constexpr int32_t kTableTop = 60;
constexpr int32_t kSecondPaneTop = 90;
constexpr int32_t kTableHeightMargin = 130;
constexpr int32_t kPageHeightMargin = 250;
constexpr int32_t kTableRightMargin = 50;
// The id is at most this long in a settings key.
constexpr size_t kMaxTableId = 255;

std::string ColumnKey(const std::string& tableId) {
    return tableId + "_ListSortColumnNo";
}

std::string DirectionKey(const std::string& tableId) {
    return tableId + "_ListSortColumnDirection";
}

}  // namespace

XSortSetting ReadSortSetting(const std::string& tableId, int32_t columnCount) {
    XSortSetting sort;
    sort.column = GetSettingInt("network", ColumnKey(tableId).c_str(), 0);
    // With 5 columns a stored 5 is kept, while 6 and -1 become 0.
    if (sort.column < 0 || sort.column > columnCount) sort.column = 0;
    const int32_t direction = GetSettingInt("network", DirectionKey(tableId).c_str(), kSortDescending);
    sort.direction = direction == kSortAscending ? kSortAscending : kSortDescending;
    return sort;
}

void WriteSortSetting(const std::string& tableId, int32_t column, int32_t direction) {
    SetSettingInt("network", ColumnKey(tableId).c_str(), column);
    SetSettingInt("network", DirectionKey(tableId).c_str(), direction);
}

XBaseMenuInfo::XBaseMenuInfo(int32_t width, int32_t height, const std::string& tableId, const char* captionKey)
    : XMultiplayerBgWin(kPageKindTable, width, height, captionKey), tableId_(tableId.substr(0, kMaxTableId)) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    // The rectangle must be set first, because the layout works from it. No table or pane exists
    // yet, so only the base class has something to arrange.
    XBaseMenuInfo::OnScreenResize();
}

XBaseMenuInfo::~XBaseMenuInfo() = default;

void XBaseMenuInfo::Destroy() {
    // A pane may be off the page and still belong to it, so both are dropped through their
    // pointers and not left to the window tree.
    DropChild(firstPane_);
    DropChild(secondPane_);
    XMultiplayerBgWin::Destroy();
}

bool XBaseMenuInfo::TableEmpty() const {
    return !table_ || !table_->List() || table_->List()->GetRowCount() == 0;
}

void XBaseMenuInfo::RemovePanes() {
    // Only the link to the page is cut; the pointers stay, so a later SetFirstPane or
    // SetSecondPane can bring the pane back.
    if (firstPane_ && firstPane_->parent) firstPane_->RemoveFromParent();
    if (secondPane_ && secondPane_->parent) secondPane_->RemoveFromParent();
}

void XBaseMenuInfo::SetTable(XTable* table) {
    // The previous table is detached, not destroyed, so its owner must still dispose of it. The
    // new table must not be null, as it is used below without a test.
    if (table_ && table_->parent) table_->RemoveFromParent();
    table_ = table;
    AddChild(table_, false);
    if (!tableId_.empty()) {
        const XSortSetting sort = ReadSortSetting(tableId_, table_->List() ? table_->List()->GetColumnCount() : 0);
        table_->SortBy(sort.column, sort.direction);
    }
    // Installed after the stored sort has been applied, so that restoring the order on a new table
    // does not come back through SaveSortSettings as a change by the player.
    table_->SetSortHandler(XCallback<int32_t, bool>(&XBaseMenuInfo::SaveSortSettings, this));
    Refresh();
    LayoutPanes();
}

namespace {

// `pane` becomes the window shown (its predecessor destroyed), `other` leaves the page.
void InstallPane(XWin* page, XWin*& pane, XWin*& other, XWin* window) {
    // The pane parameters are references to the page's members, so the assignment updates the page
    // itself. Passing the current window, or null, destroys nothing and merely brings the
    // remembered pane back in place of the other.
    if (window && window != pane) {
        DropChild(pane);
        pane = window;
    }
    if (other && other->parent) other->RemoveFromParent();
    if (pane && !pane->parent) page->AddChild(pane, true);
}

}  // namespace

void XBaseMenuInfo::SetFirstPane(XWin* window) {
    InstallPane(this, firstPane_, secondPane_, window);
    LayoutPanes();
}

void XBaseMenuInfo::SetSecondPane(XWin* window) {
    InstallPane(this, secondPane_, firstPane_, window);
    LayoutPanes();
}

int XBaseMenuInfo::SaveSortSettings(int32_t column, bool ascending) {
    if (!tableId_.empty()) WriteSortSetting(tableId_, column, ascending ? kSortAscending : kSortDescending);
    return 0;
}

void XBaseMenuInfo::OnDataChanged(int32_t) {
    if (IsShown(true)) Refresh();
    else refreshPending_ = true;
}

int XBaseMenuInfo::OnShow() {
    if (refreshPending_) Refresh();
    return 0;
}

void XBaseMenuInfo::SetSize(int32_t width, int32_t height) {
    XMultiplayerBgWin::SetSize(width, height);
    // The call is virtual, so a derived page's own resize code runs here too.
    OnScreenResize();
}

void XBaseMenuInfo::Tick() {
    OnSelectionChanged();
    XMultiplayerBgWin::Tick();
}

void XBaseMenuInfo::OnSelectionChanged() {
    if (TableEmpty()) RemovePanes();
}

void XBaseMenuInfo::LayoutPanes() {
    if (firstPane_) firstPane_->MoveTo(rect.right - firstPane_->GetWidth(), rect.top + kTableTop);
    if (secondPane_) secondPane_->MoveTo(rect.right - secondPane_->GetWidth(), rect.top + kSecondPaneTop);
    if (table_) table_->MoveTo(rect.left, rect.top + kTableTop);
}

bool XBaseMenuInfo::Refresh() {
    // Cleared here, so an override that does not call this version leaves the flag set and OnShow
    // refreshes again each time.
    refreshPending_ = false;
    if (table_ && TableEmpty()) RemovePanes();
    return true;
}

int32_t XBaseMenuInfo::GetTableHeight() {
    // A table 600 high gives 470; without a table, a page 768 high gives 518.
    return table_ ? table_->GetHeight() - kTableHeightMargin : GetHeight() - kPageHeightMargin;
}

int32_t XBaseMenuInfo::GetPaneWidth() {
    return firstPane_ ? std::abs(firstPane_->rect.right - firstPane_->rect.left) : kDefaultPaneWidth;
}

int32_t XBaseMenuInfo::GetPaneHeight() {
    return firstPane_ ? std::abs(firstPane_->rect.bottom - firstPane_->rect.top) : GetTableHeight();
}

int XBaseMenuInfo::OnScreenResize() {
    if (firstPane_) {
        firstPane_->SetSize(firstPane_->GetWidth(), GetTableHeight());
        firstPane_->OnScreenResize();
    }
    // The table takes what the pane leaves: on a page 1000 wide without a first pane, 1000 - 265 -
    // 50 = 685.
    if (table_) table_->SetSize(GetWidth() - GetPaneWidth() - kTableRightMargin, GetHeight() - kTableTop);
    LayoutPanes();
    XMultiplayerBgWin::OnScreenResize();
    return 0;
}
