#pragma once
// XPreferencesDialog: the gameplay preferences: fourteen boxes for display aids, hints, the
// intro, undo, the computer opponent's turn and the cameras of replays and games. OK writes them
// all and applies what the running program holds in memory; Cancel and Esc write nothing.
#include <array>
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XCheckBox;
class XTiledWin;

class XPreferencesDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 500;
    static constexpr int32_t kHeight = 555;
    static constexpr int32_t kRows = 14;
    static constexpr int32_t kBoxX = 43;

    enum Row : int32_t {
        kFireArrows = 0,
        kHitpoints,
        kTextTips,
        kTransparentTrees,
        kShowIntro,
        kShowUnitInfo,
        kImplicitUndo,
        kReplayFreeCamera,
        kIngameFreeCamera,
        kReplayFancyCamera,
        kIngameFancyCamera,
        kAIStopsAtTheEnd,
        kPlayAllAITurn,
        kAIPlayExtendedSet,
    };

    XPreferencesDialog();
    ~XPreferencesDialog() override;

    int OnShow() override;
    void Draw() override;
    // Enter applies, Esc closes without writing.
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;

    // Ticks every box as the settings hold it now, as a new dialog shows them.
    void ShowStoredValues();
    int Apply();
    int Cancel();

    XCheckBox* GetBox(int32_t row) const { return boxes_[static_cast<size_t>(row)]; }
    XButtonsBlock* GetButtons() const { return buttons_; }
    // The caption key of a row.
    static const char* CaptionKey(int32_t row);

private:
    XTiledWin* background_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    std::array<XCheckBox*, kRows> boxes_{};
};
