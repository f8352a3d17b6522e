#pragma once
// XRefreshRateDialog: tries another refresh rate of the display. OK (or Enter) switches to the
// chosen rate and asks whether the picture is fine; unless the player confirms within 15 seconds
// (measured on the interface clock), the previous rate comes back. Cancel and Esc close.
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XSimpleSelectBox;
class XTextCtrlEx;
class XTiledWin;

class XRefreshRateDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 450;
    static constexpr int32_t kHeight = 485;
    static constexpr int32_t kSkinHeight = 412;
    static constexpr int32_t kButtonsY = 427;
    // A test the player does not confirm within this long is undone.
    static constexpr float kTestSeconds = 15.0f;
    static constexpr int32_t kRates[] = {60, 72, 75, 85, 100, 120};

    explicit XRefreshRateDialog(int32_t currentRate);
    ~XRefreshRateDialog() override;

    int OnChar(uint32_t character) override;
    int OnScreenResize() override;
    void Tick() override;
    void Draw() override;

    // Switches to the chosen rate and runs the confirmation; closes the dialog when confirmed.
    int TryRate();
    int Cancel();

    XSimpleSelectBox* GetRates() const { return rates_; }
    XButtonsBlock* GetButtons() const { return buttons_; }
    XDialog* GetConfirmation() const { return confirmation_; }

private:
    XTiledWin* background_ = nullptr;
    XSimpleSelectBox* rates_ = nullptr;
    XTextCtrlEx* notice_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    XDialog* confirmation_ = nullptr;
    float testStarted_ = 0.0f;
};
