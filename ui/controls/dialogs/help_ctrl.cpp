/*
 * Runs the help window from construction to the end of its modal loop. A menu row calls an opener
 * through a member pointer; the chapter openers go through OpenChapter to ShowChapter, which has
 * the markup rendered into the text list. The unit card takes the place of the text instead, and
 * SetButtons switches the button row between its one-button and three-button forms to match. The
 * card pointer and the button count together are the state that tells which of the two views is
 * up.
 */
#include "ui/controls/dialogs/help_ctrl.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/render/bitmap_font.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/dialogs/help_unit_card.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

// The order matters: the openers pass these indices as plain numbers, and kFirstNetworkChapter
// splits the table into 0 to 6 for the in-game help and 7 to 13 for the network help. A name moved
// here opens under the wrong menu row.
const wchar_t* const kHelpChapters[kHelpChapterCount] = {
    L"IngameControls", L"Turn_Phases", L"Secret_Allies", L"Getting_Control", L"Victory_Conditions",
    L"Combat_Rules",   L"TIPS",        L"MPControls",    L"PlayNow",         L"Games",
    L"SendChallenge",  L"Chat",        L"MyProfile",     L"SentFinished",
};

std::string gHelpFolder = "local/";

namespace {

// Orange, opaque: a colour without its alpha byte would draw nothing.
constexpr uint32_t kHelpTitleColour = 0xFFFF6901;
constexpr uint32_t kHelpTitleMode = 3;
constexpr int32_t kHelpCaptionX = 33;
constexpr int32_t kHelpCaptionY = 5;

struct XHelpEntry {
    const char* key;
    int (XHelpCtrl::*open)();
};

// The first seven rows follow chapters 0 to 6; the last opens the unit card and has no chapter.
// The constructor narrows the letters of rows 2 and 3 by index, so reordering rows means changing
// that test too.
const XHelpEntry kIngameEntries[] = {
    {"menu_help_1", &XHelpCtrl::ShowIngameControls},
    {"menu_help_2", &XHelpCtrl::ShowTurnPhases},
    {"menu_help_3", &XHelpCtrl::ShowSecretAllies},
    {"menu_help_4", &XHelpCtrl::ShowGettingControl},
    {"menu_help_5", &XHelpCtrl::ShowVictoryConditions},
    {"menu_help_6", &XHelpCtrl::ShowCombatRules},
    {"menu_help_7", &XHelpCtrl::ShowTips},
    {"menu_help_8", &XHelpCtrl::ShowUnitCard},
};

// Row i must open chapter 7 + i, because the constructor selects the row by subtracting 7 from the
// chapter index.
const XHelpEntry kNetworkEntries[] = {
    {"menu_help_1", &XHelpCtrl::ShowMPControls},
    {"net_play", &XHelpCtrl::ShowPlayNow},
    {"multi_games", &XHelpCtrl::ShowGames},
    {"tab_send_challenge", &XHelpCtrl::ShowSendChallenge},
    {"multi_chat", &XHelpCtrl::ShowChat},
    {"multi_myprof", &XHelpCtrl::ShowMyProfile},
    {"tab_sent_and_finished", &XHelpCtrl::ShowSentFinished},
};

// A refused name gives an empty path, which the constructor also passes on to the markup reader as
// a flag.
std::string HelpFilePath(const std::string& fileName) {
    // The name is the caller's, but the folder is ours: a name is a name, never a path.
    if (!IsPlainResourceName(std::wstring(fileName.begin(), fileName.end()))) {
        LogWarning("help file '%.64s' is not a plain file name, not read.", fileName.c_str());
        return std::string();
    }
    return gHelpFolder + fileName;
}

}  // namespace

// The order of the steps matters: OnScreenResize reads frame_ and buttons_, and ShowChapter needs
// the text list, the buttonless card state and markup_, so all of these are set up before the
// first chapter is shown.
XHelpCtrl::XHelpCtrl(const std::string& fileName, int32_t mode, int32_t chapterIndex) {
    SetSize(768, 512);
    SetName("HelpCtrl");

    frame_ = new XTiledWin(417, 450, 1);
    AddChild(frame_, true);
    frame_->MoveTo(rect.left + 237, rect.top + 20);

    menu_ = new XUniversalMenu(1, false, false);
    auto* title = new XTextCtrlEx(GetText("menu_help"), kHelpTitleColour, 225, 19, gUIFonts[kSystemFont13],
                                  kHelpTitleMode);
    menu_->AddChild(title, false);
    title->MoveTo(menu_->rect.left + 9, menu_->rect.top + 33);
    menu_->SetEnterHandler(XCallback<>(&XHelpCtrl::CloseBrowser, this));
    AddChild(menu_, true);
    menu_->MoveTo(rect.left, rect.top);

    textCtrl_ = new XMultiLineCtrl(368, 330, gUIFonts[kSystemFont13], kScrollCompact);
    AddChild(textCtrl_, true);
    textCtrl_->MoveTo(rect.left + 282, rect.top + 80);

    buttons_ = new XButtonsBlock(0);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XHelpCtrl::CloseBrowser, this));
    AddChild(buttons_, true);
    buttons_->MoveTo(rect.left + 370, rect.top + 460);

    OnScreenResize();

    const std::string path = HelpFilePath(fileName);
    markup_ = std::make_unique<XMarkupText>(std::wstring(path.begin(), path.end()), path.empty());

    const bool network = mode != kIngameHelp;
    const XHelpEntry* entries = network ? kNetworkEntries : kIngameEntries;
    const size_t count = network ? std::size(kNetworkEntries) : std::size(kIngameEntries);
    for (size_t i = 0; i < count; ++i) {
        // The two longest captions fit only with the letters one pixel closer.
        enFont* menuFont = gUIFonts[kMenuFont];
        const bool narrow = !network && (i == 2 || i == 3) && menuFont;
        // The font object is shared, so its spacing is put back as soon as the row is added;
        // otherwise each narrow row would leave the letters tighter for all other text in this
        // font.
        if (narrow) menuFont->spacing -= 1;
        menu_->AddItem(XCallback<>(entries[i].open, this), entries[i].key, kHelpCaptionX, kHelpCaptionY, 0);
        if (narrow) menuFont->spacing += 1;
    }

    // The in-game help starts on chapter 0 whatever chapterIndex says. The list is still new, so
    // nothing has to be cleared or scrolled back first.
    if (!network) {
        markup_->RenderChapter(kHelpChapters[0], *textCtrl_);
        textCtrl_->Relayout();
        shownChapter_ = kHelpChapters[0];
        return;
    }
    if (chapterIndex < kFirstNetworkChapter || chapterIndex >= kHelpChapterCount) {
        LogWarning("help chapter %d is not one of the network help, its first chapter shown.", chapterIndex);
        chapterIndex = kFirstNetworkChapter;
    }
    ShowChapter(kHelpChapters[chapterIndex]);
    // Chapter 9 selects row 9 - 7 = 2, "multi_games". The range check above keeps the row between
    // 0 and 6.
    menu_->SelectIndex(chapterIndex - kFirstNetworkChapter);
}

XHelpCtrl::~XHelpCtrl() {
    DestroyUnitCard();
    // The parts were added kept alive: they are the browser's to destroy.
    for (XWin* part : {static_cast<XWin*>(textCtrl_), static_cast<XWin*>(frame_), static_cast<XWin*>(menu_),
                       static_cast<XWin*>(buttons_)})
        RemoveAndDestroy(part);
}

// ShowUnitCard returns early while unitCard_ is set, so the pointer must be null after this or the
// card could not be opened again.
void XHelpCtrl::DestroyUnitCard() {
    DropChild(unitCard_);
}

int XHelpCtrl::OnShow() {
    SetFocus(textCtrl_);
    return 0;
}

void XHelpCtrl::Draw() {
    buttons_->PlaceConnector();
    XWin::Draw();
}

int XHelpCtrl::OnChar(uint32_t character) {
    if (character == 27 || character == 13 || character == 32) {
        Close(1);
        return 0;
    }
    return XWin::OnChar(character);
}

// Focus given to the browser itself is passed on to the menu, whereas OnShow starts with the text
// list.
int XHelpCtrl::OnSetFocus() {
    XWin::OnSetFocus();
    SetFocus(menu_);
    return 1;
}

// The buttons are centred under the frame: a block 117 wide under the 417 wide frame starts 150
// from its left edge. On a 1024 by 768 screen the browser goes to x 128 - 20 = 108 and y 128.
// SetButtons calls this as well, since a changed row has another width.
int XHelpCtrl::OnScreenResize() {
    buttons_->MoveTo(frame_->rect.left + (frame_->GetWidth() - buttons_->GetWidth()) / 2, rect.top + 472);
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - GetWidth()) / 2 - 20, (screen.height - GetHeight()) / 2);
    return 0;
}

// The keyboard is flushed after the loop so that the key that closed the browser is not taken as
// input by what follows. With destroyAfter false the browser is only detached from its parent, and
// the caller still has to destroy it.
int32_t XHelpCtrl::DoModal(bool destroyAfter) {
    XWinRef self(this);
    PushModal(this, true);
    RunModalLoop(this);
    if (gEngine && gEngine->input) gEngine->input->keyboard.flush();
    // Read before Destroy, after which the member may no longer be used.
    const int32_t value = result;
    RemoveFromParent();
    if (destroyAfter) Destroy();
    return value;
}

void XHelpCtrl::EmptyText() {
    // The list's own clear keeps its line count and first line in step with what it holds.
    textCtrl_->Clear();
    textCtrl_->Relayout();
}

// The card and the old lines go before the new chapter is rendered into the same list. The button
// row is left alone here; OpenChapter takes care of it.
void XHelpCtrl::ShowChapter(const std::wstring& name) {
    XWinRef self(this);
    DestroyUnitCard();
    EmptyText();
    markup_->RenderChapter(name, *textCtrl_);
    shownChapter_ = name;
    // The list's first line and the bar's position are set separately, so both must return to 0 or
    // they would disagree.
    textCtrl_->firstVisible = 0;
    XScrollBar* bar = textCtrl_->GetScrollBar();
    // The range ends at the last line's index: 40 lines give 39.
    bar->SetRange(textCtrl_->GetLineCount() - 1, 0, 1);
    bar->SetPosition(0);
    bar->StepBack();
    textCtrl_->Relayout();
}

// The index is not checked, so callers must pass 0 to 13. Three buttons mean that the unit card
// was up, and its previous and next buttons must go with it.
int XHelpCtrl::OpenChapter(int32_t index) {
    XWinRef self(this);
    ShowChapter(kHelpChapters[index]);
    if (buttons_->GetButtonCount() == 3) SetButtons(true);
    OnScreenResize();
    return 0;
}

// This opener and those below take no arguments so that they fit the member pointer in XHelpEntry;
// each supplies only its index in kHelpChapters.
int XHelpCtrl::ShowIngameControls() {
    return OpenChapter(0);
}
int XHelpCtrl::ShowTurnPhases() {
    return OpenChapter(1);
}
int XHelpCtrl::ShowSecretAllies() {
    return OpenChapter(2);
}
int XHelpCtrl::ShowGettingControl() {
    return OpenChapter(3);
}
int XHelpCtrl::ShowVictoryConditions() {
    return OpenChapter(4);
}
int XHelpCtrl::ShowCombatRules() {
    return OpenChapter(5);
}
int XHelpCtrl::ShowTips() {
    return OpenChapter(6);
}
int XHelpCtrl::ShowMPControls() {
    return OpenChapter(7);
}
int XHelpCtrl::ShowPlayNow() {
    return OpenChapter(8);
}
int XHelpCtrl::ShowGames() {
    return OpenChapter(9);
}
int XHelpCtrl::ShowSendChallenge() {
    return OpenChapter(10);
}
int XHelpCtrl::ShowChat() {
    return OpenChapter(11);
}
int XHelpCtrl::ShowMyProfile() {
    return OpenChapter(12);
}
int XHelpCtrl::ShowSentFinished() {
    return OpenChapter(13);
}

// A second call changes nothing, so the card keeps its unit type. While the card is up
// ShownChapter() is empty.
int XHelpCtrl::ShowUnitCard() {
    if (unitCard_) return 0;
    XWinRef self(this);
    EmptyText();
    shownChapter_.clear();
    unitCard_ = MakeHelpUnitCard();
    AddChild(unitCard_, true);
    unitCard_->MoveTo(rect.left + 260, rect.top + 5);
    SetButtons(false);
    return 0;
}

void XHelpCtrl::ShowUnitType(int32_t unitType) {
    ShowUnitCard();
    if (unitCard_) unitCard_->SetUnitType(unitType);
}

// The present count serves as the state: only 3 to 1 and 1 to 3 rebuild the row, and any other
// case just repeats the layout.
void XHelpCtrl::SetButtons(bool single) {
    const int32_t count = buttons_->GetButtonCount();
    if (single && count == 3) {
        // Removing from the last button down keeps the remaining indices valid.
        for (int32_t i = count - 1; i >= 0; --i) buttons_->RemoveButton(i);
        buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XHelpCtrl::CloseBrowser, this));
    } else if (!single && count == 1) {
        buttons_->RemoveButton(0);
        buttons_->AddButton(GetText("ca_prev"),
                            XCallback<>([this] { return unitCard_ ? unitCard_->ShowPrevUnitType() : 0; }));
        buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XHelpCtrl::CloseBrowser, this));
        buttons_->AddButton(GetText("ca_next"),
                            XCallback<>([this] { return unitCard_ ? unitCard_->ShowNextUnitType() : 0; }));
    }
    OnScreenResize();
}

int XHelpCtrl::CloseBrowser() {
    Close(1);
    return 0;
}
