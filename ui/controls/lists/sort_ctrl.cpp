/*
 * Draws clickable column captions with a sort arrow and lays a row of them out by percentage. A
 * click enters the header's OnClick, which runs its sort callback. Inside a row that callback is
 * OnHeaderClicked: it resets the other headers, turns the arrow, hands the column index to the
 * owner and turns the arrow again, before OnClick turns it a last time. The direction the owner
 * reads during its callback is thus the one the header ends with. The headers alone hold the sort
 * state; the row asks them for it.
 */
#include "ui/controls/lists/sort_ctrl.h"

#include "core/base/texts/text_table.h"
#include "ui/controls/pictures/icon.h"
#include "ui/drop_child.h"

XSortCtrl::XSortCtrl(const std::wstring& caption, int32_t width, int32_t captionX, int32_t arrowState)
    : XTiledLocalCtrlItem(caption, width, captionX, kCaptionY, kSkin) {
    up_ = new XIcon("sort_arrow_up.tga", ::GetText("ascend").c_str());
    down_ = new XIcon("sort_arrow_down.tga", ::GetText("descend").c_str());
    // Names the base setter because this class's override stores the sort callback instead and
    // would leave the item's click unconnected.
    XCtrlItem::SetClickHandler(XCallback<>([this] { return OnClick(); }));
    SetSortArrow(arrowState);
}

// At most one arrow is in the window tree at a time, so both are released here explicitly.
XSortCtrl::~XSortCtrl() {
    DropChild(up_);
    DropChild(down_);
}

void XSortCtrl::SetClickHandler(XCallback<> sort) {
    sort_ = std::move(sort);
}

// Shares sort_ with SetClickHandler, so a click runs whichever was set last.
void XSortCtrl::SetPressHandler(XCallback<XCtrlItem*> sort) {
    sort_ = XCallback<>([sort = std::move(sort), this] { return sort(this); });
}

void XSortCtrl::SetSortArrow(int32_t state) {
    arrowState_ = state;
    auto show = [this](XIcon* arrow, int32_t y) {
        // Setting the same state twice must not add the arrow twice.
        if (arrow->parent) return;
        AddChild(arrow, true);
        arrow->MoveTo(rect.left + GetWidth() - 10, rect.top + y);
    };
    if (state == kSortNone) {
        up_->RemoveFromParent();
        down_->RemoveFromParent();
    } else if (state == kSortAscending) {
        down_->RemoveFromParent();
        show(up_, 8);
    } else if (state == kSortDescending) {
        up_->RemoveFromParent();
        show(down_, 10);
    }
}

int XSortCtrl::OnClick() {
    XWinRef self(this);  // the owner may rebuild its headers while sorting
    // Called through a copy, so a handler may set a new sort callback while this one runs.
    const XCallback<> sort = sort_;
    sort();
    ToggleArrow();
    return 0;
}

void XSortCtrl::PlaceCenter(int32_t shift) {
    if (!center_) return;
    center_->MoveToInParent((GetWidth() - center_->GetWidth()) / 2 + shift,
                            (GetHeight() - center_->GetHeight()) / 2 + shift);
}

void XSortCtrl::SetCenterWindow(XWin* window) {
    if (!window) return;
    center_ = window;
    AddChild(window, false);
    PlaceCenter(0);
}

// The arrows are not moved here; Draw places them from the current width.
void XSortCtrl::SetWidth(int32_t width) {
    XTiledLocalCtrlItem::SetWidth(width);
    PlaceCenter(0);
}

void XSortCtrl::Draw() {
    // A pressed or selected header shifts its contents one pixel right and down. Positions are
    // computed afresh on each draw, so the shift never adds up.
    const int32_t s = state == kPressed || IsSelected() ? 1 : 0;
    if (up_->parent == this) up_->MoveToInParent(GetWidth() + s - 10, s + 8);
    if (down_->parent == this) down_->MoveToInParent(GetWidth() + s - 10, s + 10);
    if (center_ && center_->parent == this) PlaceCenter(s);
    XTiledLocalCtrlItem::Draw();
}

XTabSortCtrl::XTabSortCtrl(int32_t width, int32_t columnCount, const int32_t* percents, int32_t gap)
    : gap_(gap), width_(width) {
    if (percents && columnCount > 0) percents_.assign(percents, percents + columnCount);
    // Built just to read a header's height, then destroyed.
    auto* probe = new XSortCtrl(L"", -1, -1, kSortNone);
    const int32_t height = probe->GetHeight();
    probe->Destroy();
    XWin::SetSize(width, height);
    OnScreenResize();
}

// The 64-bit product cannot overflow. 33 percent of 202 is 6666, giving 67; 25 percent of 202 is
// 5050, and the exact half stays at 50.
int32_t XTabSortCtrl::PercentWidth(int32_t percent, int32_t width) {
    const int64_t product = static_cast<int64_t>(percent) * width;
    return static_cast<int32_t>(product / 100 + (product % 100 > 50 ? 1 : 0));
}

int XTabSortCtrl::AddColumn(const char* textKey, XCallback<int32_t> handler, int32_t captionX, int32_t arrowState) {
    const size_t column = headers_.size();
    const int32_t percent = column < percents_.size() ? percents_[column] : 0;
    // A column without a key (an icon column) has no caption: nothing to look up.
    const std::wstring caption = textKey && *textKey ? GetText(textKey) : std::wstring();
    auto* header = new XSortCtrl(caption, PercentWidth(percent, width_) - gap_, captionX, arrowState);
    sort_ = std::move(handler);
    header->SetClickHandler(XCallback<>([this, header] { return OnHeaderClicked(header); }));
    int32_t x = 0;
    for (XSortCtrl* before : headers_) x += before->GetWidth() + gap_;
    AddChild(header, false);
    header->MoveTo(rect.left + x, rect.top);
    headers_.push_back(header);
    return 0;
}

// From no arrow the turns run 1 (the owner sorts ascending), 2, then 1 in OnClick; the next click
// runs 2, 1, 2.
int XTabSortCtrl::OnHeaderClicked(XSortCtrl* header) {
    if (!header) return 0;
    XWinRef self(this);
    // The other headers are reset first, so that the owner reads no direction but the clicked
    // column's, whichever column that is.
    ClearOtherArrows(header);
    for (size_t i = 0; i < headers_.size(); ++i) {
        XSortCtrl* each = headers_[i];
        if (each->id != header->id) continue;
        XWinRef keep(each);
        // The header turns its arrow once more after this call, so the owner sees the new
        // direction and the header ends in it.
        each->ToggleArrow();
        const XCallback<int32_t> sort = sort_;
        sort(static_cast<int32_t>(i));
        each->ToggleArrow();
        // The owner may have added headers during the call, so the loop must not go on over
        // headers_.
        break;
    }
    return 0;
}

void XTabSortCtrl::ClearOtherArrows(XSortCtrl* header) {
    for (XSortCtrl* each : headers_)
        if (!header || each->id != header->id) each->SetSortArrow(kSortNone);
}

int32_t XTabSortCtrl::GetSortColumn() const {
    for (size_t i = 0; i < headers_.size(); ++i)
        if (headers_[i]->GetSortArrow() != kSortNone) return static_cast<int32_t>(i);
    return -1;
}

int32_t XTabSortCtrl::GetSortDirection(int32_t column) const {
    const XSortCtrl* header = GetHeader(column);
    return header ? header->GetSortArrow() : kSortNone;
}

XSortCtrl* XTabSortCtrl::GetHeader(int32_t column) const {
    return column >= 0 && column < HeaderCount() ? headers_[static_cast<size_t>(column)] : nullptr;
}

void XTabSortCtrl::SetHeaderIcon(int32_t column, XWin* window) {
    if (XSortCtrl* header = GetHeader(column); header && window) header->SetCenterWindow(window);
}

void XTabSortCtrl::SetSize(int32_t width, int32_t height) {
    // Keeps the requested width, since OnScreenResize may trim the control; later layouts then
    // take percentages of the request, not of the trimmed width.
    width_ = width;
    XWin::SetSize(width, height);
    OnScreenResize();
}

int XTabSortCtrl::OnScreenResize() {
    int32_t x = 0;
    for (size_t i = 0; i < headers_.size(); ++i) {
        XSortCtrl* header = headers_[i];
        const int32_t percent = i < percents_.size() ? percents_[i] : 0;
        header->SetWidth(PercentWidth(percent, width_) - gap_);
        header->MoveTo(rect.left + x, rect.top);
        x += header->GetWidth() + gap_;
    }
    // With width 200, gap 2 and three columns of 33 percent, x ends at 198, the gap after the last
    // header included, and the control is cut to that.
    if (!headers_.empty() && x != GetWidth()) rect.right = rect.left + x;
    return 0;
}
