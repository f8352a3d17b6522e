/*
 * Pairs tab buttons with pages by position: the same index in buttons_ and pages_ belongs to one
 * tab. Clicks and keys find a target index and pass it to AskAndSelect, while AddTab calls
 * SelectTab directly, without the handler. SelectTab checks the index against pages_, so a page
 * must be stored before its tab is selected. Layout depends on the plain or framed offsets fixed
 * in the constructor.
 */
#include "ui/controls/menus/tab_ctrl.h"

#include <cmath>

#include "platform/input/scan_codes.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/tiled_win.h"

XTabBtn::XTabBtn(const std::wstring& caption, int32_t width, int32_t style)
    : XTiledLocalCtrlItem(caption, width, -1, -1, style), nominalWidth_(width) {}

XTabCtrl::XTabCtrl(int32_t width, int32_t height, int32_t plain, bool stretch)
    : stretch_(stretch), change_(XCallback<int32_t>([](int32_t) { return 0; })), plain_(plain) {
    // There are no tabs, pages or frame yet, so this sets only the window's own size, which
    // SharedWidth needs later.
    XTabCtrl::SetSize(width, height);
    if (!plain_) {
        pageTop_ = 62;
        pageLeft_ = kFramedInset;
        gap_ = 0;
        frame_ = new XTiledWin(width, height - kFrameTop, kFrameStyle);
        AddChild(frame_, false);
        frame_->MoveTo(rect.left, rect.top + kFrameTop);
    }
}

XTabCtrl::~XTabCtrl() = default;

int32_t XTabCtrl::SharedWidth() const {
    return plain_ ? GetWidth() : GetWidth() - kFramedMargin;
}

XTabBtn* XTabCtrl::Button(int32_t index) const {
    return index >= 0 && index < TabCount() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

int32_t XTabCtrl::AddTab(XWin* page, const std::wstring& text, int32_t percent, const wchar_t* tooltip,
                         int32_t style) {
    // A framed control 829 wide shares 829 - 229 = 600, so 25 percent gives a tab of 150.
    const int32_t w = SharedWidth() * percent / 100;
    auto* button = new XTabBtn(text, w, style);
    button->SetClickHandler(XCallback<>([this] { return OnTabClick(); }));
    if (tooltip) button->SetHelpText(tooltip);
    const int32_t x = buttons_.empty() ? FirstTabOffset() : buttons_.back()->rect.right + gap_ - rect.left;
    AddChild(button, false);
    button->MoveTo(rect.left + x, rect.top);
    buttons_.push_back(button);
    LayoutTabs();
    pages_.push_back(page);
    reselect_ = true;
    const int32_t index = static_cast<int32_t>(pages_.size()) - 1;
    // After several AddTab calls the last tab added is the selected one.
    SelectTab(index);
    return index;
}

void XTabCtrl::LayoutTabs() {
    if (buttons_.empty()) return;
    int32_t x = FirstTabOffset();
    if (!stretch_) {
        for (XTabBtn* button : buttons_) {
            button->MoveTo(rect.left + x, rect.top);
            x += button->GetWidth() + gap_;
        }
        return;
    }
    int64_t sum = 0;
    for (XTabBtn* button : buttons_) sum += button->NominalWidth();
    if (sum <= 0) return;  // tabs of no width have nothing to share
    // The gaps are taken off before scaling. A plain control 610 wide with gap 5 and tabs of 100,
    // 100 and 200 has scale (610 - 10) / 400 = 1.5, giving 150, 150 and 300.
    const double scale =
        static_cast<double>(SharedWidth() - gap_ * (static_cast<int32_t>(buttons_.size()) - 1)) / static_cast<double>(sum);
    for (XTabBtn* button : buttons_) {
        // Scaling starts from the nominal width, so rounding down does not add up over repeated
        // resizes.
        button->SetWidth(static_cast<int32_t>(std::trunc(button->NominalWidth() * scale)));
        button->MoveTo(rect.left + x, rect.top);
        x += button->GetWidth() + gap_;
    }
}

void XTabCtrl::SetPage(int32_t index, XWin* page) {
    // Only the stored pointer changes; the new page enters the tree when SelectTab next switches
    // to this index.
    if (index >= 0 && index < static_cast<int32_t>(pages_.size())) pages_[static_cast<size_t>(index)] = page;
}

XWin* XTabCtrl::GetPage(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(pages_.size()) ? pages_[static_cast<size_t>(index)] : nullptr;
}

void XTabCtrl::SetTabText(int32_t index, const std::wstring& text, const wchar_t* tooltip) {
    if (index < 0 || index >= static_cast<int32_t>(pages_.size())) return;
    if (XTabBtn* button = Button(index)) button->SetText(text, tooltip);
}

void XTabCtrl::EnableTab(int32_t index) {
    if (XTabBtn* button = Button(index)) button->Enable();
}

void XTabCtrl::DisableTab(int32_t index) {
    if (XTabBtn* button = Button(index)) button->Disable();
}

bool XTabCtrl::IsTabEnabled(int32_t index) const {
    XTabBtn* button = Button(index);
    return button && button->IsEnabled();
}

void XTabCtrl::CheckTab(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(pages_.size()))
        if (XTabBtn* button = Button(index)) button->SetChecked();
}

void XTabCtrl::UncheckTab(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(pages_.size()))
        if (XTabBtn* button = Button(index)) button->ClearChecked();
}

void XTabCtrl::SelectTab(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(pages_.size())) return;
    if (index == selected_ && !reselect_) return;
    // At -1 nothing has been selected yet, so there is nothing to clear.
    if (selected_ != -1) {
        for (XWin* page : pages_)
            if (page) page->RemoveFromParent();
        for (XTabBtn* button : buttons_) button->Deselect();
    }
    previous_ = selected_;
    selected_ = index;
    reselect_ = false;
    if (XTabBtn* button = Button(index)) button->Select();
    XWin* page = pages_[static_cast<size_t>(index)];
    // A tab with a null page is still selected and leaves the page area empty.
    if (page && !page->parent) {
        AddChild(page, true);
        page->MoveTo(rect.left + pageLeft_, rect.top + pageTop_);
    }
}

XRect XTabCtrl::GetPageRect() const {
    // A framed control of 800 by 600 at 0, 0 gives 30, 62, 770, 570.
    return XRect{rect.left + pageLeft_, rect.top + pageTop_, rect.right - Inset(), rect.bottom - Inset()};
}

XRect XTabCtrl::GetPageBackRect() const {
    // When framed, this is the page rectangle grown by 10 on each side: 20, 52, 780, 580 for the
    // same control.
    return XRect{rect.left + pageLeft_ - 10, rect.top + pageTop_ - 10, rect.right - 20, rect.bottom - 20};
}

int XTabCtrl::OnTabClick() {
    // The click handler gets no index, so the button is found by its state; if none is pressed,
    // the last tab is used.
    int32_t index = TabCount() - 1;
    for (int32_t i = 0; i < TabCount(); ++i) {
        if (buttons_[static_cast<size_t>(i)]->state == XCtrlItem::kPressed) {
            index = i;
            break;
        }
    }
    AskAndSelect(index);
    return 0;
}

void XTabCtrl::AskAndSelect(int32_t index) {
    XWinRef self(this);  // the handler may close the screen the tabs belong to
    // The handler may replace change_ while it runs, so a copy is called.
    const XCallback<int32_t> change = change_;
    if (change(index)) SelectTab(index);
}

int XTabCtrl::OnKeyDown() {
    const int32_t pages = static_cast<int32_t>(pages_.size());
    int32_t target;
    // Shift with Tab must be tested before Tab alone, which the next branch accepts. Both
    // directions wrap: with 3 pages, left from 0 goes to 2 and right from 2 goes to 0.
    if (IsKeyDown(plat::kScanLeft, false) || (IsKeyDown(plat::kScanTab, false) && IsKeyDown(plat::kScanLeftShift, false))) {
        if (pages == 0) return 0;
        target = selected_ - 1 < 0 ? pages - 1 : selected_ - 1;
    } else if (IsKeyDown(plat::kScanRight, false) || IsKeyDown(plat::kScanTab, false)) {
        target = selected_ + 1 >= pages ? 0 : selected_ + 1;
    } else {
        return XWin::OnKeyDown();
    }
    XTabBtn* button = Button(target);
    // A disabled neighbour is not skipped: the key is used up and the selection stays.
    if (!button || !button->IsEnabled()) return 0;
    AskAndSelect(target);
    return 0;
}

void XTabCtrl::Tick() {
    // Takes the focus when no window has it, so the keys work without a click first.
    if (!gFocusWin && IsShown(true)) SetFocus(this);
    XWin::Tick();
}

void XTabCtrl::SetSize(int32_t width, int32_t height) {
    XWin::SetSize(width, height);
    if (frame_) {
        frame_->SetSize(width, height - kFrameTop);
        frame_->XWin::SetSize(width, height - kFrameTop);
    }
    if (stretch_) LayoutTabs();
    for (XWin* page : pages_)
        if (page) page->SetSize(width - pageLeft_ - Inset(), height - pageTop_ - Inset());
}
