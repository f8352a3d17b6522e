#pragma once
// XTableItem: the window of one cell of a list or table row. It shows one XListItemData record
// (its own copy) as a one-line label in the menu font (text, number or time span) or as an
// embedded window, aligned left, centred or right, with the record's tooltip. Rows make their
// cells once and refill them with SetCell whenever they show other data.
#include <cstdint>
#include <string>

#include "ui/controls/lists/list_item_data.h"
#include "ui/win.h"

class enScreenText;

// Cell alignments.
constexpr int32_t kCellCentred = 0;
constexpr int32_t kCellLeft = 1;
constexpr int32_t kCellRight = 2;

class XTableItem : public XWin {
public:
    static constexpr int32_t kMinIndent = 7;
    static constexpr uint32_t kLabelColor = 0xFFFFFFFF;

    XTableItem(const XListItemData& record, int32_t width, int32_t height, int32_t alignment);
    ~XTableItem() override;

    // Shows the record; resetShift clears the shift.
    void SetCell(const XListItemData& record, bool resetShift);
    // Each acts only when the cell is empty (kind 0) or already of that kind (texts: 0 to 2).
    void SetTextCell(const std::wstring& text, int32_t key1, int32_t key2);
    void SetIntCell(int32_t value);
    void SetTimeCell(int64_t time, int64_t timeFrom);
    void SetObjectCell(XWin* window, int32_t key1, int32_t key2);
    // Takes the embedded window out of the cell (kept alive: it belongs to its maker).
    void ClearObjectCell();
    // While set, label and embedded window are drawn one pixel right and down.
    void SetShift(bool shift) { shift_ = shift ? 1 : 0; }
    bool GetShift() const { return shift_ != 0; }
    const XListItemData* GetDataPtr() const { return &data_; }

    void Draw() override;
    // The row shows its hover look while the mouse is over any of its cells.
    int OnMouseEnter() override;
    int OnMouseLeave() override;

    int32_t GetIndent() const { return indent_; }
    // The shown text (empty without a label).
    std::wstring GetLabelText() const;
    XWin* GetEmbedded() const { return embedded_; }

private:
    void ShowLabel(const std::wstring& text);
    int32_t IndentFor(int32_t contentWidth) const;
    void DropEmbedded();

    XListItemData data_;
    enScreenText* label_ = nullptr;
    int32_t lineOffset_ = 0;
    uint8_t shift_ = 0;
    int32_t alignment_ = kCellLeft;
    int32_t indent_ = 5;
    XWin* embedded_ = nullptr;
};
