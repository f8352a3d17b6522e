#pragma once
// XTiledSprite: a texture repeated over the whole window (the last column and row cut).
#include <string>

#include "ui/win.h"

class XTiledSprite : public XWin {
public:
    XTiledSprite(const std::string& textureName, int32_t width, int32_t height);
    ~XTiledSprite() override;

    void Draw() override;
    enComplexSprite* Picture() const { return picture_; }

protected:
    enComplexSprite* picture_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
