#pragma once
// XDialogSettingsDialog: the two pages of message switches of the options menu: page 1 the
// confirmations and automatic phase ends, page 2 the phase hints and event notices. Each switch
// is an integer in section "dialogs", the key the tips and warnings consult before they show.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XCheckBox;
class XTiledWin;

// One switch: its key in "dialogs" and its caption's text key.
struct XDialogSwitch {
    const char* key;
    const char* captionKey;
};

class XDialogSettingsDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 500;
    static constexpr int32_t kBoxX = 43;
    static constexpr int32_t kBoxStep = 29;
    static constexpr const char* kSection = "dialogs";

    // page 1 or 2 (any other value shows page 2's switches).
    explicit XDialogSettingsDialog(int32_t page);
    ~XDialogSettingsDialog() override;

    // The buttons block's connector, then the children (no dimmed backdrop).
    void Draw() override;
    // Enter applies, Esc closes without writing.
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;

    // Writes every box (1 ticked, 0 clear) and closes.
    // Ticks every switch as the settings hold it now, as a new dialog shows them.
    void ShowStoredValues();
    int Apply();
    int Cancel();

    // The switches of a page, in order.
    static const std::vector<XDialogSwitch>& Switches(int32_t page);

    struct Binding {
        XCheckBox* box;
        std::string section;
        std::string key;
    };
    const std::vector<Binding>& GetBindings() const { return bindings_; }
    XButtonsBlock* GetButtons() const { return buttons_; }

private:
    XButtonsBlock* buttons_ = nullptr;
    int32_t boxX_ = kBoxX;
    int32_t lastY_ = 0;
    std::vector<Binding> bindings_;
    XTiledWin* background_ = nullptr;
};
