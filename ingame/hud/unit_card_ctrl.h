#pragma once
// XUnitCardCtrl: the unit card of the help browser's unit pages: a 400 x 300 page with a unit
// type's name, its big picture, the small parameter table and the type's description ("ud_NN",
// laid out as markup, so colour and link tags work). The browser's arrow buttons page through the
// types of one race and then on into the other race's.
#include <cstdint>

#include "ui/controls/dialogs/help_unit_card.h"

class XMarkupText;
class XMiniInfoCard;
class XMultiLineCtrl;
class XTextCtrlEx;

class XUnitCardCtrl : public XHelpUnitCard {
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;
    // Paging runs over these types.
    static constexpr int32_t kLastPagedType = 41;

    explicit XUnitCardCtrl(int32_t unitType);
    ~XUnitCardCtrl() override;

    void Draw() override;

    void SetUnitType(int32_t unitType) override;
    int ShowPrevUnitType() override { return ShowPreviousType(); }
    int ShowNextUnitType() override { return ShowNextType(); }
    int ShowNextType();
    int ShowPreviousType();

    // The next type of t's race after t, else the first type of the other race; t itself when
    // neither exists, and for a type without a record.
    static int32_t FindNextType(int32_t t);
    // The type of t's race before t, else the last type of the other race; t itself when neither
    // exists, and for a type without a record.
    static int32_t FindPreviousType(int32_t t);

    int32_t GetUnitType() const { return unitType_; }
    XTextCtrlEx* NameLabel() const { return name_; }
    XMiniInfoCard* SmallTable() const { return table_; }
    XMultiLineCtrl* Description() const { return description_; }
    // The markup the description was laid out from.
    const std::wstring& DescriptionMarkup() const { return markupText_; }

private:
    int32_t unitType_ = 0;
    enComplexSprite* underlay_ = nullptr;
    enComplexSprite* picture_ = nullptr;
    XTextCtrlEx* name_ = nullptr;
    XMiniInfoCard* table_ = nullptr;
    XMultiLineCtrl* description_ = nullptr;
    std::wstring markupText_;
};
