#pragma once
// XLocalCtrlItem: a selectable item drawn from the five looks of one buttons-file record (normal,
// hover, pressed, disabled, selected) at the record's size.
#include <string>

#include "ui/controls/buttons/ctrl_item.h"

class XLocalCtrlItem : public XCtrlItem {
public:
    // A name missing from the buttons file is logged once; the item then has no size and no
    // looks and draws only its children.
    explicit XLocalCtrlItem(const std::string& buttonName);
    ~XLocalCtrlItem() override;

    void Draw() override;

    enComplexSprite* Look(int look) const;

private:
    enComplexSprite* normal_ = nullptr;
    enComplexSprite* pressed_ = nullptr;
    enComplexSprite* hover_ = nullptr;
    enComplexSprite* disabled_ = nullptr;
    enComplexSprite* selected_ = nullptr;
};
