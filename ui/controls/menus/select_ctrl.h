#pragma once
// XSelectCtrl: the toolkit's drop-down selector: a read-only field showing the chosen entry, an
// arrow button beside it and a drop-down smart list of entries that opens below the field on a
// dark layered background. Entries are texts with an integer id and an optional tooltip; the
// owner adds them, selects one by text or by id, and is told when the user picks one. Typing
// and the Up and Down keys only move the highlight of the open list; a click on an entry picks
// it.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/win.h"

class XLayeredPieWin;
class XListItemData;
class XLocalButton;
class XSmartItem;
class XSmartListCtrl;
class XTextCtrl;
class XTiledLocalCtrlItem;

class XSelectCtrl : public XWin {
public:
    static constexpr int32_t kDefaultWidth = 240;
    static constexpr int32_t kArrowRoom = 24;
    static constexpr int32_t kHolderStyle = 3;
    static constexpr uint32_t kFocusedLabelColor = 0xFFFFFF00;
    static constexpr uint32_t kLabelColor = 0xFFD4D5F5;

    // width 0: 240. visibleRows < 0: 3 entry rows.
    XSelectCtrl(int32_t width, int32_t skin, bool spare, int32_t visibleRows);
    ~XSelectCtrl() override;

    void AddItem(const std::wstring& text, int32_t id, const wchar_t* tooltip);
    // The field's text (the tooltip, when given, its help text).
    void SetText(const std::wstring& text, const wchar_t* tooltip);
    // The first entry of exactly that text, else the one whose text is that of the key
    // "country_ru_" + the text in lower case. 0 when disabled.
    int SelectByText(const std::wstring& text);
    int SelectById(int32_t id);
    // The first cell of every entry (text, id in key2, tooltip).
    void GetEntries(std::vector<const XListItemData*>& out) const;
    // The row window showing the entry of that id, null when not shown, unknown or disabled.
    XSmartItem* FindItemById(int32_t id) const;
    void Disable();
    void Enable();
    bool IsEnabled() const { return enabled_ != 0; }
    bool IsOpen() const;
    void ToggleDropDown();
    void CloseDropDown();
    // Called with the field after the user picked an entry.
    void SetSelectionHandler(XCallback<XTiledLocalCtrlItem*> handler) { selection_ = std::move(handler); }
    // A caption whose colour follows the focus (not owned).
    void SetLabel(XTextCtrl* label) { label_ = label; }

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnRButtonDown(XPoint point) override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    int OnSetFocus() override;
    int OnKillFocus(XWin* newFocus) override;

    XTiledLocalCtrlItem* Field() const { return field_; }
    XSmartListCtrl* List() const { return list_; }
    XLayeredPieWin* Holder() const { return holder_; }
    XLocalButton* Arrow() const { return arrow_; }
    int32_t RowLimit() const { return rows_; }

private:
    int OnEntrySelected(XListItemData* cells);
    int FindByPrefix(const std::string& typed);
    int32_t FindEntry(const std::wstring& text) const;

    int32_t width_ = kDefaultWidth;
    int32_t skin_ = 0;
    XCallback<XTiledLocalCtrlItem*> selection_;
    XTiledLocalCtrlItem* field_ = nullptr;
    XSmartListCtrl* list_ = nullptr;
    enComplexSprite* picture_ = nullptr;
    XLayeredPieWin* holder_ = nullptr;
    XLocalButton* arrow_ = nullptr;
    int32_t holderX_ = 0;
    int32_t holderY_ = 0;
    XTextCtrl* label_ = nullptr;
    [[maybe_unused]] uint8_t spare_ = 0;
    uint8_t enabled_ = 1;
    int32_t rows_ = 4;
    enComplexSprite* overlay_ = nullptr;
};
