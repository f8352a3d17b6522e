/*
 * Builds the in-game menu and carries out its entries in two steps: RunEntry records a pending
 * action and starts the slide-out, then Tick runs the action once the column has stopped and
 * closes the dialog. The options menu, the confirmation questions and the surrender command run at
 * once, while the menu is still open. The list of entries is fixed in the constructor from one
 * reading of the game link, whereas RunEntry and RunPending ask the link afresh. While closing_ is
 * set, further entries and close requests are ignored.
 */
#include "frontend/game_end/quick_menu.h"

#include <functional>

#include "core/base/user_data/log.h"
#include "core/base/texts/text_table.h"
#include "frontend/files/folder_listing.h"
#include "frontend/game_end/game_end_engine.h"
#include "frontend/game_end/game_end_link.h"
#include "ingame/saves/saved_game_folders.h"
#include "frontend/game_end/quick_menu_entries.h"
#include "frontend/root/front_screens.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/focus.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kQuickColumnKind = 1;
constexpr int32_t kQuickEntryTextX = 33;
constexpr int32_t kQuickEntryTextY = 5;
constexpr int32_t kQuickTitleX = 9;
constexpr int32_t kQuickTitleY = 33;
constexpr int32_t kQuickTitleWidth = 225;
constexpr int32_t kQuickTitleHeight = 19;
constexpr int32_t kQuickTitleFormat = 3;
constexpr uint32_t kQuickEscape = 27;
constexpr const char* kQuickSaveExtension = ".svg";
// Picks the wording of the leave question in RunEntry; whether the surrender entry is offered is
// decided in QuickMenuEntries.
constexpr int32_t kQuickSurrenderModes = 0x20 | 0x100;

}  // namespace

XQuickMenu::XQuickMenu() {
    SetName("Quick Menu");
    XGameEndLink& link = GetGameEndLink();
    XQuickMenuGame game;
    game.modeFlags = link.ModeFlags();
    game.phase = link.Phase();
    game.gameType = link.GameType();
    game.localEndTurns = link.CountLocalEndTurns();
    game.sideOneEndTurnsBefore = link.CountSideOneEndTurnsBefore();
    game.clockTimeLeft = link.ChessClockTimeLeft();
    // Saves of an older version in the game folder count too: the load browser adopts them.
    game.hasSavedGames = FolderHasFileEndingWith(SavedGameFolder(game.modeFlags), kQuickSaveExtension) ||
                         FolderHasFileEndingWith(OldSavedGameFolder(game.modeFlags), kQuickSaveExtension);

    column_ = new XUniversalMenu(kQuickColumnKind, false, false);
    for (const char* key : QuickMenuEntries(game)) {
        keys_.push_back(key);
        const std::string entry = key;
        // The callback captures its own std::string copy of the key, so it does not depend on the
        // loop variable.
        column_->AddItem(XCallback<>(std::function<int()>([this, entry] { return RunEntry(entry); })), key,
                         kQuickEntryTextX, kQuickEntryTextY, 0);
    }
    AddChild(column_, false);
    title_ = new XTextCtrlEx(GetText("menu_text"), kTitleColour, kQuickTitleWidth, kQuickTitleHeight,
                             gUIFonts[kSystemFont13], kQuickTitleFormat);
    column_->AddChild(title_, false);
    title_->MoveToInParent(kQuickTitleX, kQuickTitleY);

    // The order matters: the column's height is final only after its entries are added, Centre
    // reads the height set here, and the slide below ends at the position Centre gives.
    SetSize(kWidth, column_->GetHeight());
    Centre();
    const XScreenSize screen = GetScreenSize();
    // Slides in along one row, from the right edge to the menu's own place. On a screen 1024 wide
    // it starts at x = 1024 and ends at (1024 - 246) / 2 = 389.
    column_->StartSlide(screen.width, rect.top, rect.left, rect.top);
}

XQuickMenu::~XQuickMenu() = default;

void XQuickMenu::Centre() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - GetHeight()) / 2);
}

void XQuickMenu::FocusColumn() {
    SetFocus(column_);
}

int XQuickMenu::OnShow() {
    LogDebug("quick menu shown (%zu entries)", keys_.size());
    FocusColumn();
    return XDialog::OnShow();
}

int XQuickMenu::OnSetFocus() {
    FocusColumn();
    // The base keeps the reference that losing the focus gives back.
    XWin::OnSetFocus();
    return 0;
}

int XQuickMenu::OnScreenResize() {
    // A running slide was given fixed end coordinates, so the menu is moved only while the column
    // is at rest.
    if (!column_->IsSliding()) Centre();
    return 0;
}

int XQuickMenu::OnChar(uint32_t character) {
    // Escape counts only while the menu is shown; otherwise it goes to the base class like other
    // characters.
    if (character == kQuickEscape && IsShown(true)) {
        CloseWithSlide();
        return 0;
    }
    return XDialog::OnChar(character);
}

int XQuickMenu::OnRButtonUp(XPoint) {
    CloseWithSlide();
    return 0;
}

void XQuickMenu::CloseWithSlide() {
    SlideOutThen(Pending::kNone);
}

// The first choice wins: a call during the slide returns before it can replace pending_. A hidden
// menu has nothing to slide, so its action runs and the dialog closes within this call.
void XQuickMenu::SlideOutThen(Pending action) {
    if (closing_) return;
    pending_ = action;
    if (!IsShown(true)) {
        RunPending();
        Close(1);
        return;
    }
    closing_ = 1;
    // Straight down: x stays the same and the top ends at the screen's height, just below the last
    // visible row.
    column_->StartSlide(column_->rect.left, column_->rect.top, column_->rect.left, GetScreenSize().height);
}

void XQuickMenu::Tick() {
    XDialog::Tick();
    if (!placed_ && !closing_ && !column_->IsSliding()) {
        placed_ = 1;
        LogDebug("quick menu in place");
    }
    // Passes only when a close was asked for and its slide has ended; the slide-in also ends in
    // this function, but with closing_ still 0.
    if (!closing_ || column_->IsSliding()) return;
    // Cleared before the action runs, so that a Tick arriving during it stops at the test above
    // instead of running the close twice.
    closing_ = 0;
    XWinRef self(this);
    RunPending();
    Close(1);
}

void XQuickMenu::RunPending() {
    XGameEndLink& link = GetGameEndLink();
    const Pending action = pending_;
    // Taken and reset before the switch, so one choice is carried out at most once even if the
    // action leads back here.
    pending_ = Pending::kNone;
    switch (action) {
        case Pending::kNone: break;
        case Pending::kStatistics: link.ShowStatistics(); break;
        case Pending::kObjectives: link.ShowObjectives(); break;
        case Pending::kHelp: link.ShowHelp(); break;
        case Pending::kSave: link.SaveGameDialog(); break;
        case Pending::kLoad: link.LoadGameDialog(); break;
        case Pending::kReplay: link.SaveReplayDialog(); break;
        case Pending::kMessage: link.AskMessageText(); break;
        case Pending::kResume:
            // Shared by the return entry and both replay entries; an observer's replay bar is left
            // as it is.
            if (!(link.ModeFlags() & kModeObserving)) link.ResumeReplayBar();
            break;
        case Pending::kRestart:
            link.RestartScenario();
            link.ResumeReplayBar();
            break;
        case Pending::kQuit: GetGameEndEngine().CloseMainWindow(); break;
    }
}

// Dispatches on the text key. It returns 0 in every case, and a key without a branch does nothing,
// so a new entry in QuickMenuEntries needs a branch here too.
int XQuickMenu::RunEntry(const std::string& key) {
    XWinRef self(this);
    if (closing_) return 0;
    LogDebug("quick menu: %s", key.c_str());
    XGameEndLink& link = GetGameEndLink();
    const int32_t modes = link.ModeFlags();
    if (key == "menu_statistics") {
        SlideOutThen(Pending::kStatistics);
    } else if (key == "menu_options") {
        GetGameEndEngine().RunOptionsMenu();
    } else if (key == "menu_exitwindows") {
        if (GetGameEndEngine().Ask("warning_030", kGameEndAskOkCancel) != kGameEndAnswerOk) {
            FocusColumn();
            return 0;
        }
        result = kLeaveGame;
        SlideOutThen(Pending::kQuit);
    } else if (key == "menu_exittomenu") {
        if (!(modes & kModeReplay)) {
            const char* question = "warning_021";
            // Leaving a replay asks nothing. Otherwise, with neither 0x20 nor 0x100 set, the
            // question is warning_021 when unsaved and warning_022 once saved. With either bit set
            // the saved flag no longer matters: warning_020 applies, or warning_022 in
            // kPhaseShowMovement.
            if ((modes & kQuickSurrenderModes) || link.SavedSinceLastAction())
                question = ((modes & kQuickSurrenderModes) && link.Phase() != kPhaseShowMovement) ? "warning_020"
                                                                                                   : "warning_022";
            if (GetGameEndEngine().Ask(question, kGameEndAskOkCancel) != kGameEndAnswerOk) {
                FocusColumn();
                return 0;
            }
        }
        // Set only after the question is passed, so a cancelled leave does not report kLeaveGame
        // to the quick tools.
        result = kLeaveGame;
        SlideOutThen(Pending::kNone);
    } else if (key == "menu_continreplay" || key == "menu_continwatch" || key == "menu_return") {
        SlideOutThen(Pending::kResume);
    } else if (key == "menu_gameobj") {
        SlideOutThen(Pending::kObjectives);
    } else if (key == "menu_help") {
        SlideOutThen(Pending::kHelp);
    } else if (key == "menu_savegame") {
        SlideOutThen(Pending::kSave);
    } else if (key == "menu_loadgame") {
        SlideOutThen(Pending::kLoad);
    } else if (key == "menu_surrender") {
        if (GetGameEndEngine().Ask("warning_071", kGameEndAskOkCancel) != kGameEndAnswerOk) return 0;
        // Sent before the slide rather than left pending; the menu then closes with result 0,
        // because surrendering is not leaving.
        link.Surrender(link.LocalSide());
        result = 0;
        SlideOutThen(Pending::kNone);
    } else if (key == "menu_creatreplay") {
        SlideOutThen(Pending::kReplay);
    } else if (key == "menu_sendmessage") {
        SlideOutThen(Pending::kMessage);
    } else if (key == "menu_restartscen") {
        if (GetGameEndEngine().Ask("warning_070", kGameEndAskOkCancel) != kGameEndAnswerOk) return 0;
        SlideOutThen(Pending::kRestart);
    }
    return 0;
}

int32_t RunQuickMenu() {
    auto* menu = new XQuickMenu();
    // The menu is not touched after this call; callers get the outcome from the returned result
    // alone.
    const int32_t result = menu->DoModal(true);
    LogDebug("quick menu closed (result %d)", result);
    return result;
}

void InstallQuickMenu() {
    gFrontScreens.runQuickMenu = [] { return RunQuickMenu(); };
}
