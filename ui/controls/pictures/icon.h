#pragma once
// XIcon: one picture at its natural size at the window's top-left corner, with a tooltip; or,
// without a picture, a window of a given size that only shows its tooltip and children.
#include <string>

#include "ui/win.h"

class XIcon : public XWin {
public:
    // Loads the picture; the window takes the texture's size.
    XIcon(const std::string& textureName, const wchar_t* helpText);
    // Takes the caller's reference on the sprite (may be null: the window keeps size 0).
    XIcon(enComplexSprite* sprite, const wchar_t* helpText);
    // No picture.
    XIcon(int32_t width, int32_t height, const wchar_t* helpText);
    ~XIcon() override;

    void Draw() override;
    // The help text, also given to a single child, which takes this window's height.
    void SetHelpTextAll(const wchar_t* text);

    enComplexSprite* Picture() const { return picture_; }
    bool LoadedItself() const { return loaded_ != 0; }

protected:
    enComplexSprite* picture_ = nullptr;
    uint8_t loaded_ = 0;
};
