#pragma once
// XStdDialog: the dialog of a numbered tip: the tip's message on the dialog body, its stock
// buttons (each answering its own id), the check box that stops the tip (written to the settings
// at once), and a "btn_more" button that unfolds the longer explanation inside the dialog.
// ShowTipDialog shows a tip when it is enabled and otherwise answers at once.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XCheckBox;
class XTiledWin;
struct XTipRow;

// Whether the tip shows: never while a command-line replay plays or when the running game's
// scenario switched it off; always when it has no switch; otherwise as its switch says.
bool IsTipEnabled(int32_t id);
// The tip's answer. Switched off: 1 for the autofinish tips (16 to 19 and 45), else its Enter
// answer, with nothing shown. text and moreText (null: the table's keys) replace the message and
// the longer explanation.
int32_t ShowTipDialog(int32_t id, const wchar_t* text, const wchar_t* moreText);

class XStdDialog : public XDialog {
public:
    static constexpr const char* kMoreKey = "btn_more";
    // The chapter of a longer explanation.
    static constexpr const wchar_t* kMoreChapter = L"xxx";

    XStdDialog(int32_t id, const wchar_t* text, const wchar_t* moreText);
    ~XStdDialog() override;

    void Draw() override;
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;
    virtual int OnButton();

    void AddStockButton(int32_t id);
    // Sets the answer, closes and plays the closing sound.
    void Finish(int32_t answer);
    int OnDontShowToggled();
    // Unfolds the longer explanation; the dialog stays open.
    int ShowMore();

    XButtonsBlock* Block() const { return block_; }
    XCheckBox* CheckBox() const { return checkBox_; }
    XTiledWin* Background() const { return background_; }
    // The message; null once the explanation has taken its place.
    XWin* Message() const { return message_; }
    const XTipRow& Row() const { return *row_; }
    // The window the explanation was rendered into, once unfolded.
    XWin* MoreView() const { return moreView_; }

    // The chosen stock id: what ShowTipDialog returns.
    int32_t tipResult = 0;

private:
    XButtonsBlock* block_ = nullptr;
    XTipRow* row_ = nullptr;
    XCheckBox* checkBox_ = nullptr;
    std::optional<std::wstring> moreText_;
    XTiledWin* background_ = nullptr;
    XWin* message_ = nullptr;
    XWin* moreView_ = nullptr;
    int32_t framesDrawn_ = 0;
};
