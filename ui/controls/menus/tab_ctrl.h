#pragma once
// XTabCtrl: a row of tab buttons along the top of a rectangle, with one page window per tab
// below them; selecting a tab shows its page and takes the others out of the tree. Clicks and
// keys ask the change handler first, which lets the switch happen by answering non-zero (the
// default answers 0, so a control without a handler never switches on user input).
//
// Framed controls draw a tiled frame below an inset tab row; plain ones have neither. Pages (any
// of which may be null, or shared by several tabs) belong to their creators: the control holds
// no reference of its own on them and adds them to the tree kept alive.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"

class XTiledWin;

class XTabBtn : public XTiledLocalCtrlItem {
public:
    XTabBtn(const std::wstring& caption, int32_t width, int32_t style);
    // The width the button was made with: its weight when the tabs are stretched.
    int32_t NominalWidth() const { return nominalWidth_; }

private:
    int32_t nominalWidth_;
};

class XTabCtrl : public XWin {
public:
    // Framed layout: the tabs start this far right and share the width less kFramedMargin; the
    // frame starts kFrameTop below the top; the page area keeps kFramedInset from the right and
    // bottom edges.
    static constexpr int32_t kFirstTabFramed = 114;
    static constexpr int32_t kFramedMargin = 229;
    static constexpr int32_t kFrameTop = 31;
    static constexpr int32_t kFramedInset = 30;
    static constexpr int32_t kFrameStyle = 8;

    // plain 0: framed.
    XTabCtrl(int32_t width, int32_t height, int32_t plain, bool stretch);
    ~XTabCtrl() override;

    void SetChangeHandler(XCallback<int32_t> handler) { change_ = std::move(handler); }

    // Appends a tab of percent of the shared width and selects it; returns its index.
    int32_t AddTab(XWin* page, const std::wstring& text, int32_t percent, const wchar_t* tooltip,
                   int32_t style);
    void SetPage(int32_t index, XWin* page);
    XWin* GetPage(int32_t index) const;
    void SetTabText(int32_t index, const std::wstring& text, const wchar_t* tooltip);
    void EnableTab(int32_t index);
    void DisableTab(int32_t index);
    bool IsTabEnabled(int32_t index) const;
    void CheckTab(int32_t index);
    void UncheckTab(int32_t index);
    // Selects without asking the change handler.
    void SelectTab(int32_t index);
    int32_t GetSelected() const { return selected_; }
    int32_t GetPrevious() const { return previous_; }
    XRect GetPageRect() const;
    XRect GetPageBackRect() const;
    int32_t GetPageTop() const { return pageTop_; }
    int32_t GetPageLeft() const { return pageLeft_; }
    int32_t TabCount() const { return static_cast<int32_t>(buttons_.size()); }
    XTabBtn* Button(int32_t index) const;
    XTiledWin* Frame() const { return frame_; }

    void SetSize(int32_t width, int32_t height) override;
    int OnKeyDown() override;
    void Tick() override;

private:
    int32_t SharedWidth() const;
    int32_t FirstTabOffset() const { return plain_ ? 0 : kFirstTabFramed; }
    int32_t Inset() const { return plain_ ? 0 : kFramedInset; }
    void LayoutTabs();
    // A tab button was pressed: the first pressed button's index goes to the change handler.
    int OnTabClick();
    void AskAndSelect(int32_t index);

    std::vector<XWin*> pages_;
    std::vector<XTabBtn*> buttons_;
    int32_t previous_ = -1;
    int32_t selected_ = -1;
    bool reselect_ = false;
    bool stretch_ = false;
    int32_t gap_ = 5;
    int32_t pageTop_ = 41;
    int32_t pageLeft_ = 10;
    XCallback<int32_t> change_;
    int32_t plain_ = 1;
    XTiledWin* frame_ = nullptr;
};
