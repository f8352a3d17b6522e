#pragma once
// Column headers. XSortCtrl is one header: a tiled item in the header skin with a caption and an
// arrow showing whether its column is sorted ascending or descending; a click calls its sort
// callback and then turns the arrow (the first click ascending, then alternating). XTabSortCtrl
// is a row of headers whose widths are percentages of the row's width; a click on one clears
// the arrows of the others and reports the clicked column to the owner, who sorts.
#include <cstdint>
#include <vector>

#include "ui/callback.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"

class XIcon;

// Sort directions.
constexpr int32_t kSortNone = 0;
constexpr int32_t kSortAscending = 1;
constexpr int32_t kSortDescending = 2;

class XSortCtrl : public XTiledLocalCtrlItem {
public:
    static constexpr int32_t kSkin = 6;
    static constexpr int32_t kCaptionY = 8;

    XSortCtrl(const std::wstring& caption, int32_t width, int32_t captionX, int32_t arrowState);
    ~XSortCtrl() override;

    void Draw() override;
    // Both set the sort callback; the item's own click runs the header's click.
    void SetClickHandler(XCallback<> sort) override;
    void SetPressHandler(XCallback<XCtrlItem*> sort) override;
    void SetWidth(int32_t width) override;

    // 0 takes both arrows off, 1 shows the up arrow, 2 the down arrow; other values are only
    // stored.
    void SetSortArrow(int32_t state);
    int32_t GetSortArrow() const { return arrowState_; }
    // The next direction of a click: 2 after 1, else 1.
    void ToggleArrow() { SetSortArrow(arrowState_ == kSortAscending ? kSortDescending : kSortAscending); }
    // A window (an icon) kept centred on the header; null is ignored.
    void SetCenterWindow(XWin* window);
    XWin* CenterWindow() const { return center_; }
    XIcon* UpArrow() const { return up_; }
    XIcon* DownArrow() const { return down_; }

private:
    int OnClick();
    void PlaceCenter(int32_t shift);

    int32_t arrowState_ = kSortNone;
    XIcon* up_ = nullptr;
    XIcon* down_ = nullptr;
    XCallback<> sort_;
    XWin* center_ = nullptr;
};

class XTabSortCtrl : public XWin {
public:
    XTabSortCtrl(int32_t width, int32_t columnCount, const int32_t* percents, int32_t gap);

    // A header for the next column, captioned with the text of the key (none for an empty key);
    // handler receives the clicked column (each call replaces it).
    int AddColumn(const char* textKey, XCallback<int32_t> handler, int32_t captionX = -1,
                  int32_t arrowState = kSortNone);
    int32_t GetSortColumn() const;
    int32_t GetSortDirection(int32_t column) const;
    XSortCtrl* GetHeader(int32_t column) const;
    int32_t HeaderCount() const { return static_cast<int32_t>(headers_.size()); }
    void ClearOtherArrows(XSortCtrl* header);
    void SetHeaderIcon(int32_t column, XWin* window);

    void SetSize(int32_t width, int32_t height) override;
    // Lays the headers out left to right; the control ends where the last one does.
    int OnScreenResize() override;

    // percent of width in pixels, rounded up only past one half.
    static int32_t PercentWidth(int32_t percent, int32_t width);

private:
    int OnHeaderClicked(XSortCtrl* header);

    int32_t gap_ = 0;
    int32_t width_ = 0;
    std::vector<int32_t> percents_;
    std::vector<XSortCtrl*> headers_;
    XCallback<int32_t> sort_;
};
