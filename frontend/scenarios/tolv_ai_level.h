#pragma once
// XTolvAILevel: the difficulty chooser of the scenario panel: a titled list of three levels
// (1 to 3) or, extended, five (0 to 4), kept in [misc] "AILevel".
#include <cstdint>

#include "ui/callback.h"
#include "ui/win.h"

class XCtrlItem;
class XSimpleListCtrl;
class XTextCtrlEx;

class XTolvAILevel : public XWin {
public:
    static constexpr const char* kBackgroundName = "Skills_background.dds";
    static constexpr const char* kBigBackgroundName = "Skills_background_big.dds";
    static constexpr uint32_t kTitleColour = 0xFFFF6901;
    static constexpr int32_t kWidth = 140;
    static constexpr int32_t kHeight = 143;

    // Reads [misc] "AILevel", clamps it to the chooser's levels and writes it back.
    XTolvAILevel(XCallback<int32_t> changed, bool extended);
    ~XTolvAILevel() override;

    void Draw() override;

    // A row chosen: its level is written to [misc] "AILevel" and given to the owner's callback.
    int OnSelect(XCtrlItem* row);

    // The level a row stands for, and the level "AILevel" becomes in the chooser.
    static int32_t LevelOfRow(int32_t row, bool extended) { return extended ? row : row + 1; }
    static int32_t ClampLevel(int32_t stored, bool extended);

    XSimpleListCtrl* GetLevels() const { return levels_; }
    bool IsExtended() const { return extended_; }

private:
    enComplexSprite* background_ = nullptr;
    XSimpleListCtrl* levels_ = nullptr;
    XCallback<int32_t> changed_;
    bool extended_ = false;
    XTextCtrlEx* title_ = nullptr;
};
