#pragma once
// XTolvInfoCtrl: the unit panel: a framed window with a unit's picture, its name and, in its full
// form, up to seven parameter rows (hit points, movement, damage, range, price, and transport
// capacity or second-weapon damage) with tool tips. The right panel shows one beside itself; the
// compact form (no rows) serves the dialogs of scripted scenes.
#include <array>
#include <cstdint>
#include <string>

#include "ui/win.h"

class XIcon;
class XTextCtrlEx;
class XUnit;

class XTolvInfoCtrl : public XWin {
public:
    enum Row : int32_t { kRowHP = 0, kRowMP, kRowWD, kRowWR, kRowPrice, kRowTransport, kRowWD2, kRowCount };
    enum Layout : int32_t { kLayoutPlain = 0, kLayoutTransport = 1, kLayoutSecondWeapon = 2 };
    static constexpr int32_t kNoUnitType = 43;
    static constexpr int32_t kFullWidth = 212;
    static constexpr int32_t kCompactWidth = 153;
    static constexpr int32_t kHeight = 167;

    explicit XTolvInfoCtrl(bool compact);
    ~XTolvInfoCtrl() override;

    void Draw() override;

    // Compact: the rows leave the panel, 153 x 167. Full: every row is back, 212 x 167.
    void SetCompact(bool compact);
    bool IsCompact() const { return compact_; }

    // The unit's values: MP in movement points (shown in hexes, / 10). An empty name shows the
    // type's name, a name that is a text key that key's text; an empty picture the type's big
    // picture. Type 43 changes nothing but dropping the picture.
    void ShowUnit(int32_t hp, int32_t mp, int32_t wd, int32_t wr, int32_t unitType, const std::string& name,
                  const std::string& picture);
    // A unit on the map, with its current values; null does nothing.
    void ShowUnitObject(const XUnit* unit);

    int32_t GetLayout() const { return layout_; }
    const std::wstring& NameText() const { return nameText_; }
    const std::wstring& RowText(int32_t row) const { return rowTexts_[static_cast<size_t>(row)]; }
    XTextCtrlEx* RowLabel(int32_t row) const { return labels_[static_cast<size_t>(row)]; }
    XIcon* RowIcon(int32_t row) const { return icons_[static_cast<size_t>(row)]; }
    enComplexSprite* UnitPicture() const { return picture_; }

private:
    void SetRow(int32_t row, const std::wstring& text, uint32_t argb);
    // The row's label at (labelX, y) and its icon at (iconX, y), relative to the panel.
    void PlaceRow(int32_t row, int32_t labelX, int32_t iconX, int32_t y);

    bool compact_ = false;
    int32_t layout_ = kLayoutPlain;
    XTextCtrlEx* name_ = nullptr;
    std::wstring nameText_;
    std::array<XTextCtrlEx*, kRowCount> labels_{};
    std::array<XIcon*, kRowCount> icons_{};
    std::array<std::wstring, kRowCount> rowTexts_{};
    enComplexSprite* picture_ = nullptr;
    enComplexSprite* rowsPlain_ = nullptr;
    enComplexSprite* rowsSix_ = nullptr;
    enComplexSprite* capacityIcon_ = nullptr;
    enComplexSprite* secondWeaponIcon_ = nullptr;
    enComplexSprite* frame_ = nullptr;
};
