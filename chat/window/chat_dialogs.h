#pragma once
// The chat's small modal dialogs: the list of channels or users to pick from (or only to read),
// the name of a new channel, the 16 colours of the own chat text, and the strip's menu.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/dialogs/dialog.h"

struct XChatChoice;
class XButtonsBlock;
class XSimpleListCtrl;
class XTextInputCtrl;

// Shows at most this many rows; more scroll.
inline constexpr int32_t kChannelDialogMaxRows = 12;

// The names sorted, the built-in opponents left out; private entries carry the private caption.
std::vector<XChatChoice> ChannelDialogEntries(std::vector<XChatChoice> entries);

class XShowChannelsDlg : public XDialog {
public:
    XShowChannelsDlg(const std::wstring& caption, const std::vector<XChatChoice>& entries, bool showOk);
    int OnShow() override;
    int OnChar(uint32_t character) override;
    void Tick() override;
    int32_t Rows() const { return rows_; }
    // How many entries the list shows without scrolling.
    int32_t ShownEntries() const;

    std::string selectedName;
    bool selectedPrivate = false;

private:
    int OnOk();
    int OnCancel();

    XSimpleListCtrl* list_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    std::vector<XChatChoice> entries_;
    int32_t rows_ = 0;
    bool showOk_ = false;
    std::string lastLogged_;
};

class XCreateChannelDlg : public XDialog {
public:
    static constexpr int32_t kWidth = 250;
    static constexpr int32_t kHeight = 201;
    static constexpr int32_t kNameLength = 16;
    XCreateChannelDlg();
    int OnShow() override;
    int OnChar(uint32_t character) override;
    std::wstring Name() const;
    // OK refuses an empty name and the built-in opponents' aliases (the dialog stays open).
    int OnOk();

private:
    int OnCancel();
    XTextInputCtrl* input_ = nullptr;
};

// The 16 colours of the palette in 4 rows; the arrows move, Return confirms.
class XChoiceColor16Dialog : public XDialog {
public:
    static constexpr int32_t kWidth = 450;
    static constexpr int32_t kHeight = 240;
    explicit XChoiceColor16Dialog(uint32_t initial, bool hasInitial);
    int OnKeyDown() override;
    void Press(int32_t cell);
    int32_t SelectedCell() const { return selected_; }
    uint32_t chosenColour = 0;

private:
    int OnOk();
    int OnCancel();
    int32_t selected_ = 0;
    std::vector<XWin*> cells_;
    XWin* preview_ = nullptr;
    XWin* frame_ = nullptr;
};

bool RunChannelListDialog(const std::wstring& caption, const std::vector<XChatChoice>& entries, bool showOk,
                          XChatChoice* chosen);
bool RunCreateChannelDialog(std::string* name);
// False when cancelled.
bool RunColourDialog(uint32_t initial, bool hasInitial, uint32_t* chosen);
// The strip's menu: the entries' text keys in order; the chosen key, empty when closed.
std::string RunChatMenu(const std::vector<std::string>& entries);
