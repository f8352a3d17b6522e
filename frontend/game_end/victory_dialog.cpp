/*
 * Shows the end-of-game screen and reports the player's choice as a flag. The constructor builds
 * the buttons, starts the music and prepares the statistics dialog; the destructor gives up the
 * picture and statistics and clears the playlist. A press goes through OnButton: saving a replay
 * or viewing statistics leaves the screen open, while the choices that end it go through
 * CloseWith, which stores the flag before closing. Loading and leaving can both be called off
 * before that point.
 */
#include "frontend/game_end/victory_dialog.h"

#include <functional>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/render/complex_sprite.h"
#include "frontend/files/file_dialog.h"
#include "frontend/game_end/game_end_engine.h"
#include "frontend/game_end/game_end_link.h"
#include "ingame/saves/saved_game_folders.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

struct XVictoryButton {
    uint32_t flag;
    const char* textKey;
};

// In the order the block shows them.
constexpr XVictoryButton kVictoryButtons[] = {
    {kVictorySaveReplay, "menu_creatreplay"}, {kVictoryStatistics, "menu_statistics"},
    {kVictoryPlayAgain, "v_playagain"},       {kVictoryLoad, "menu_load"},
    {kVictoryPlayNext, "v_playnext"},         {kVictoryRevenge, "v_revange"},
    {kVictoryExit, "v_exit"},                 {kVictoryGoOn, "stddb_ok"},
    {kVictoryNextMenu, "v_playnext"},
};

constexpr uint32_t kCampaignTextColour = 0xFFFFFFFF;

}  // namespace

XVictoryDialog::XVictoryDialog(uint32_t buttonFlags, const std::wstring& playerName, bool victory)
    : buttonFlags_(buttonFlags) {
    SetName("XVictoryDialog");
    picture_ = LoadSprite(victory ? kVictoryPictureName : kDefeatPictureName);
    SetSize(kWidth, kHeight);

    buttons_ = new XButtonsBlock(0);
    for (const XVictoryButton& b : kVictoryButtons) {
        // The table sets the button order, not the bit values. A flag without a row, such as
        // kVictoryNetwork, adds no button and only steers behaviour elsewhere.
        if (!(buttonFlags & b.flag)) continue;
        const uint32_t flag = b.flag;
        const int32_t index = buttons_->AddButton(
            GetText(b.textKey), XCallback<>(std::function<int()>([this, flag] { return OnButton(flag); })));
        // A button's index depends on which rows were skipped, so the flag is stored with the
        // button for ButtonFlag to read back.
        if (XButtonsBlockEntry* entry = buttons_->GetButton(index)) entry->data = static_cast<int32_t>(b.flag);
    }
    AddChild(buttons_, false);

    if (!playerName.empty()) {
        playerName_ = new XTextCtrl(playerName, kCampaignTextColour, gUIFonts[kSystemFont24], kWidth);
        AddChild(playerName_, false);
    }

    if (victory && (buttonFlags & kVictoryCampaignWon)) {
        const std::wstring& text = GetText("warning_083");
        if (!text.empty()) {
            campaignText_ = new XTextCtrl(text, kCampaignTextColour, gUIFonts[kSystemFont24], kWidth);
            AddChild(campaignText_, false);
        }
    }

    XGameEndLink& link = GetGameEndLink();
    // An exact comparison, not a mask test: the sound is left out only when the mode flags equal
    // kSilentModeFlags as a whole, and extra bits bring it back.
    if (link.ModeFlags() != kSilentModeFlags)
        link.PickSoundVariant(victory ? kVictorySoundGroup : kDefeatSoundGroup);
    GetGameEndEngine().PlayOnlyTrack(victory ? "victory.ogg" : "defeat.ogg");
    // Does the first layout, so it has to follow the creation of the buttons and texts it places.
    OnScreenResize();
    // Made now, so the figures are those of the game as it stands here. Null when there is no
    // game; OnButton then falls back to the link's own statistics.
    statistics_ = link.MakeStatistics();
    LogDebug("victory dialog made (%s)", victory ? "victory" : "defeat");
    LogDebug("victory screen: the player is '%s'", WStringToString(playerName).c_str());
}

XVictoryDialog::~XVictoryDialog() {
    // The dialog is run with DoModal(false) and kept, so it can be opened repeatedly; this is
    // where it is finally destroyed.
    if (statistics_) statistics_->Destroy();
    GetGameEndEngine().ClearPlaylist();
    if (picture_) picture_->Release();
}

// Returns 0 for an index without a button, a value OnButton ignores.
uint32_t XVictoryDialog::ButtonFlag(int32_t index) const {
    XButtonsBlockEntry* entry = buttons_->GetButton(index);
    return entry ? static_cast<uint32_t>(entry->data) : 0;
}

int XVictoryDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kButtonsY);
    if (campaignText_) campaignText_->MoveToInParent((kWidth - campaignText_->GetWidth()) / 2, kCampaignTextY);
    if (playerName_) playerName_->MoveToInParent((kWidth - playerName_->GetWidth()) / 2, kPlayerNameY);
    return 0;
}

void XVictoryDialog::Draw() {
    buttons_->PlaceConnector();
    // The picture is drawn before the base class draws, so that it lies behind the buttons and
    // texts.
    DrawSpriteAt(0, 0, picture_);
    XWin::Draw();
    // Whoever drives the window from outside may look once a frame with the screen in it has
    // reached the display: the second frame that draws it.
    if (++framesDrawn_ == 2) LogDebug("victory screen shown");
}

void XVictoryDialog::CloseWith(uint32_t action) {
    chosenAction_ = action;
    result = static_cast<int32_t>(action);
    Close(1);
}

int XVictoryDialog::OnButton(uint32_t flag) {
    XWinRef self(this);
    XGameEndLink& link = GetGameEndLink();
    switch (flag) {
        case kVictorySaveReplay:
            link.SaveReplayDialog();
            break;
        case kVictoryStatistics:
            LogDebug("victory screen: statistics shown");
            if (statistics_)
                statistics_->DoModal(false);
            else
                link.ShowStatistics();
            LogDebug("victory screen: statistics closed");
            break;
        case kVictoryLoad:
            LoadSavedGame();
            break;
        case kVictoryExit:
            ExitGame();
            break;
        case 0:
            break;
        default:
            // Choices with no work to do here, such as play again or revenge, close the screen
            // with their own flag for the caller to act on.
            CloseWith(flag);
            break;
    }
    return 0;
}

void XVictoryDialog::LoadSavedGame() {
    const int32_t flags = GetGameEndLink().ModeFlags();
    const bool career = (flags & kGameModeCareer) != 0;
    // Comes before the browser is made, so that adopted older saves are already in the folder it
    // opens.
    AdoptOldSavedGames(flags);
    // Both flag sets share 0x05; a career game has 0x40 where the others have 0x20.
    auto* browser = new XFileDialog("*.*", SavedGameFolder(flags), career ? 0x45u : 0x25u, ".svg");
    if (browser->DoModal(false) == kFileAccepted) {
        // The path is stored before closing, so it is ready when the caller sees kVictoryLoad. Any
        // other browser result leaves the victory screen open.
        loadPath_ = browser->GetSelectedPath();
        CloseWith(kVictoryLoad);
    }
    browser->Destroy();
}

void XVictoryDialog::ExitGame() {
    XGameEndLink& link = GetGameEndLink();
    // Only a network game waiting for the opponent asks first. Without a network record
    // IsLocalSideToMove is true, so the exit goes straight through.
    if ((buttonFlags_ & kVictoryNetwork) && !link.IsLocalSideToMove()) {
        link.RefreshGameList();
        // OK waits here for the opponent's turn; Cancel leaves all the same.
        if (GetGameEndEngine().Ask("network_lag_whattodo", kGameEndAskOkCancel) == kGameEndAnswerOk) return;
    }
    CloseWith(kVictoryExit);
}
