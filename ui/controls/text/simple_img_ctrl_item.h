#pragma once
// XSimpleImgCtrlItem: one picture of a rendered markup text, at the picture's own size.
#include <string>

#include "ui/controls/buttons/ctrl_item.h"

class enComplexSprite;

class XSimpleImgCtrlItem : public XCtrlItem {
public:
    explicit XSimpleImgCtrlItem(const std::string& textureName);
    ~XSimpleImgCtrlItem() override;

    void Draw() override;
    enComplexSprite* Picture() const { return picture_; }

private:
    enComplexSprite* picture_ = nullptr;
};
