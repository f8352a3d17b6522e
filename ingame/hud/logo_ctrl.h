#pragma once
// XLogoCtrl: a 56 x 40 status picture of the country panel, one of eleven: 8350.dds to 8359.dds
// and 835A.dds, by the slots below.
#include <array>
#include <cstdint>
#include <string>

#include "ui/win.h"

class XLogoCtrl : public XWin {
public:
    static constexpr int32_t kWidth = 56;
    static constexpr int32_t kHeight = 40;
    static constexpr int32_t kPictureCount = 11;

    // Picture indices; the side-dependent ones are the side 1 index, side 2 the next.
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kSecret = 0;
    static constexpr int32_t kDisclosed = 2;
    static constexpr int32_t kDefeated = 4;
    static constexpr int32_t kPossible = 6;
    static constexpr int32_t kNeutral = 8;
    static constexpr int32_t kDisputed = 9;
    static constexpr int32_t kDisabled = 10;
    // The slot of a side-dependent picture for side 1 or 2 (another side counts as 2).
    static constexpr int32_t ForSide(int32_t slot, int32_t side) { return side == 1 ? slot : slot + 1; }

    XLogoCtrl();
    ~XLogoCtrl() override;

    void Draw() override;

    // kNone clears the picture; an index outside the table too.
    void SetPicture(int32_t index);
    int32_t GetPicture() const { return current_; }
    // The texture name of picture index (8350.dds ... 835A.dds).
    static std::string PictureName(int32_t index);

private:
    std::array<enComplexSprite*, kPictureCount> pictures_{};
    int32_t current_ = kNone;
};
