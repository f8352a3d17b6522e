#pragma once
// XHelpCtrl: the modal help browser. It reads the markup file of the help, shows a menu of
// chapters on the left and the chosen chapter in a scrolling word-line list on the right, and
// closes with its OK button, Escape, Enter or blank. The in-game help and the network help have
// their own tables of contents; the in-game help also shows the unit card, with buttons to step
// through the unit types.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XHelpUnitCard;
class XMarkupText;
class XMultiLineCtrl;
class XTextCtrlEx;
class XTiledWin;
class XUniversalMenu;

constexpr int32_t kHelpChapterCount = 14;
// The folder help files are read from, with its separator: the text tables' folder "local/"
// (tests point it elsewhere).
extern std::string gHelpFolder;
// The chapter names of the help file, by chapter index.
extern const wchar_t* const kHelpChapters[kHelpChapterCount];

class XHelpCtrl : public XDialog {
public:
    enum Mode : int32_t { kIngameHelp = 0, kNetworkHelp = 1 };
    // The network help opens on one of its own chapters.
    static constexpr int32_t kFirstNetworkChapter = 7;

    // fileName: a plain name in the help folder ("help.txt"). chapterIndex: the network help's
    // chapter, 7..13 (others open its first chapter).
    XHelpCtrl(const std::string& fileName, int32_t mode, int32_t chapterIndex);
    ~XHelpCtrl() override;

    int OnShow() override;
    void Draw() override;
    int OnChar(uint32_t character) override;
    int OnSetFocus() override;
    int OnScreenResize() override;
    // Shows the browser modally (no backdrop), returns its result.
    int32_t DoModal(bool destroyAfter) override;

    // The chapter in the text list, from its start; a shown unit card goes.
    void ShowChapter(const std::wstring& name);
    int ShowIngameControls();
    int ShowTurnPhases();
    int ShowSecretAllies();
    int ShowGettingControl();
    int ShowVictoryConditions();
    int ShowCombatRules();
    int ShowTips();
    int ShowMPControls();
    int ShowPlayNow();
    int ShowGames();
    int ShowSendChallenge();
    int ShowChat();
    int ShowMyProfile();
    int ShowSentFinished();
    // The unit card with previous, OK and next buttons; nothing while it is shown.
    int ShowUnitCard();
    void ShowUnitType(int32_t unitType);
    // One OK button, or previous, OK and next.
    void SetButtons(bool single);
    int CloseBrowser();

    XMultiLineCtrl* TextCtrl() const { return textCtrl_; }
    XUniversalMenu* Menu() const { return menu_; }
    XButtonsBlock* Buttons() const { return buttons_; }
    XHelpUnitCard* UnitCard() const { return unitCard_; }
    XTiledWin* Frame() const { return frame_; }
    const std::wstring& ShownChapter() const { return shownChapter_; }

private:
    // A chapter opener: the chapter, one button, the layout.
    int OpenChapter(int32_t index);
    void EmptyText();
    void DestroyUnitCard();

    XMultiLineCtrl* textCtrl_ = nullptr;
    std::unique_ptr<XMarkupText> markup_;
    XUniversalMenu* menu_ = nullptr;
    XHelpUnitCard* unitCard_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    XTiledWin* frame_ = nullptr;
    std::wstring shownChapter_;
};
