/*
 * Shows fourteen tick boxes for gameplay settings and writes them back on OK. The Row enum ties
 * everything together: captions, stored values and boxes are all indexed by it. ShowStoredValues
 * loads the ticks, turning two settings round so that a tick means the opposite of the stored
 * flag, and Apply turns them back. Apply stores in two batches, and between them, if the link
 * reports an in-game screen, it updates the engine's display flags and the running game. Without a
 * registered link that middle step is skipped.
 */
#include "frontend/options/preferences_dialog.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "core/engine/engine_settings.h"
#include "frontend/options/preferences_link.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kPreferencesEnter = 13;
constexpr uint32_t kPreferencesEscape = 27;

// Must stay in the order of the Row enum, as must the ticked array in ShowStoredValues; a row
// added or moved in one place only would show one setting under another's caption.
constexpr const char* kPreferenceCaptions[XPreferencesDialog::kRows] = {
    "g_050", "g_051", "g_057", "g_TransparentTrees", "g_069", "g_070", "g_071", "g_ReplayFreeCamera",
    "g_IngameFreeCamera", "g_ReplayFancyCamera", "g_IngameFancyCamera", "g_073", "g_074", "g_075"};

XPreferencesLink* gPreferencesLink = nullptr;

// Clicks have no effect of their own; the ticks are collected in Apply.
int KeepPreferenceBox() {
    return 0;
}

int32_t BoxValue(const XCheckBox* box) {
    return box->checked ? 1 : 0;
}

}  // namespace

// The pointer is stored without taking ownership. With null, ShowStoredValues assumes no clan war
// launch and Apply leaves the running program alone.
void SetPreferencesLink(XPreferencesLink* link) {
    gPreferencesLink = link;
}

XPreferencesLink* GetPreferencesLink() {
    return gPreferencesLink;
}

const char* XPreferencesDialog::CaptionKey(int32_t row) {
    // A row outside 0..13 gives an empty key instead of reading past the table.
    return row >= 0 && row < kRows ? kPreferenceCaptions[row] : "";
}

XPreferencesDialog::XPreferencesDialog() {
    result = 0;
    cancelKey = 0;
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kHeight - 60, 1);
    AddChild(background_, false);
    background_->SetSize(kWidth, kHeight - 60);
    background_->MoveToInParent(0, 0);

    for (int32_t row = 0; row < kRows; ++row) {
        auto* box = new XCheckBox(GetText(kPreferenceCaptions[row]), false,
                                  XCallback<>(std::function<int()>(&KeepPreferenceBox)), gUIFonts[kSystemFont13], false);
        AddChild(box, false);
        // Rows are 30 pixels apart, from 42 for the first to 432 for the last, which stays within
        // the 495 pixel background.
        box->MoveToInParent(kBoxX, 42 + 30 * row);
        boxes_[static_cast<size_t>(row)] = box;
    }
    // Needs all fourteen boxes in place, because it sets each one directly.
    ShowStoredValues();

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XPreferencesDialog::Apply, this));
    buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XPreferencesDialog::Cancel, this));
    AddChild(buttons_, false);
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kHeight - 50);
    OnScreenResize();
}

XPreferencesDialog::~XPreferencesDialog() = default;

void XPreferencesDialog::ShowStoredValues() {
    // The display aids are read with the default the engine acts on (it shows them unless told
    // otherwise), so that opening the dialog and pressing OK changes nothing.
    const bool clanWar = gPreferencesLink && gPreferencesLink->IsClanWarLaunch();
    // Listed by Row. Transparent trees and the computer player stopping at the end are the reverse
    // of their settings: solidTrees true leaves the box unticked, AIPlayUntilTheEnd 0 ticks it.
    // Text tips need exactly 1, while the other integer settings that tick on non-zero accept any
    // such value.
    const bool ticked[kRows] = {
        GetSettingBool("Graphix", "DrawFireArrows", true),
        GetSettingBool("Graphix", "DrawHitpoints", true),
        GetSettingInt("dialogs", "ShowTextTips", 1) == 1,
        !GetSettingBool("Graphix", "solidTrees", false),
        !clanWar && GetSettingInt("Misc", "ShowIntro", 1) != 0,
        GetSettingInt("Misc", "ShowUnitInfo", 1) != 0,
        GetSettingInt("Misc", "ImplicitUndo", 1) != 0,
        GetSettingBool("Replay", "ReplayFreeCamera", false),
        GetSettingBool("Replay", "IngameFreeCamera", false),
        GetSettingBool("Replay", "ReplayFancyCamera", false),
        GetSettingBool("Replay", "IngameFancyCamera", false),
        GetSettingInt("Misc", "AIPlayUntilTheEnd", 0) == 0,
        GetSettingInt("misc", "PlayAllAITurn", 0) != 0,
        GetSettingInt("misc", "AIPlayExtendedSet", 0) != 0,
    };
    for (int32_t row = 0; row < kRows; ++row) boxes_[static_cast<size_t>(row)]->checked = ticked[row] ? 1 : 0;
    // The intro cannot be switched on for a clan war launch.
    XCheckBox* intro = boxes_[kShowIntro];
    // Handles both directions because the method can be called again on an open dialog, when the
    // box may still be disabled from before.
    if (clanWar) {
        intro->Disable();
    } else if (!intro->enabled) {
        intro->Enable();
    }
}

int XPreferencesDialog::OnShow() {
    LogDebug("gameplay preferences shown");
    return XDialog::OnShow();
}

void XPreferencesDialog::Draw() {
    buttons_->PlaceConnector();
    XWin::Draw();
}

int XPreferencesDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    // Centres the dialog; at 1024x768 it is placed at 262, 106, the odd pixel being dropped by the
    // division.
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    return 0;
}

int XPreferencesDialog::OnChar(uint32_t character) {
    if (character == kPreferencesEnter) return Apply();
    if (character == kPreferencesEscape) return Cancel();
    return XDialog::OnChar(character);
}

int XPreferencesDialog::Cancel() {
    LogDebug("gameplay preferences left");
    Close(1);
    return 0;
}

int XPreferencesDialog::Apply() {
    // Holds a reference to the dialog for the whole method, across the link calls and Close.
    XWinRef self(this);
    // Read before the batch below can overwrite it. The comparison is needed twice: to write the
    // intro setting only on a change, and later to decide on the menu background.
    const int32_t storedIntro = GetSettingInt("Misc", "ShowIntro", 1);
    const int32_t intro = BoxValue(boxes_[kShowIntro]);
    const bool introChanged = intro != storedIntro;
    {
        XSettingsBatch batch;
        if (introChanged) SetSettingInt("Misc", "ShowIntro", intro);
        SetSettingInt("Misc", "ShowUnitInfo", BoxValue(boxes_[kShowUnitInfo]));
        SetSettingInt("Misc", "ImplicitUndo", BoxValue(boxes_[kImplicitUndo]));
        // Turned back from the box's meaning to the setting's: ticked stores 0, unticked stores 1.
        // The solidTrees line below does the same.
        SetSettingInt("Misc", "AIPlayUntilTheEnd", 1 - BoxValue(boxes_[kAIStopsAtTheEnd]));
        SetSettingInt("Misc", "PlayAllAITurn", BoxValue(boxes_[kPlayAllAITurn]));
        SetSettingInt("Misc", "AIPlayExtendedSet", BoxValue(boxes_[kAIPlayExtendedSet]));
        SetSettingInt("Graphix", "solidTrees", 1 - BoxValue(boxes_[kTransparentTrees]));
    }

    XPreferencesLink* link = gPreferencesLink;
    if (link && link->InGameScreenExists()) {
        // Stands in for the engine's record when there is no engine, so the same steps can still
        // fill the flags and save them.
        enEngineSettings scratch;
        enEngineSettings& flags = gEngine ? gEngine->settings : scratch;
        // Kept so that the old flags can be put back after saving if no game is in play.
        const int32_t oldArrows = flags.drawFireArrows;
        const int32_t oldHitpoints = flags.drawHitpoints;
        flags.drawFireArrows = BoxValue(boxes_[kFireArrows]);
        flags.drawHitpoints = BoxValue(boxes_[kHitpoints]);
        // The new flags must already be in the record here, since the engine's call takes no
        // arguments and the other saves the record it is given.
        if (gEngine)
            gEngine->saveHudFlags();
        else
            SaveHudFlags(flags);
        // Saving comes before this restore; the other way round the old flags would be stored and
        // the player's choice lost.
        if (!link->GameInPlay()) {
            // Outside a game the flags wait in the settings for the next game.
            flags.drawFireArrows = oldArrows;
            flags.drawHitpoints = oldHitpoints;
            // The menu background is shown anew only when the intro choice changed and no lobby
            // exists.
            if (introChanged && !link->LobbyExists()) link->ShowMenuBackground();
        } else {
            // A game in play gets the text tips at once; the setting itself is written below in
            // either case.
            link->SetTextTips(boxes_[kTextTips]->checked != 0);
        }
    }
    {
        // Outside the link condition, so the tips and the four camera choices are stored whether
        // or not an in-game screen exists.
        XSettingsBatch batch;
        SetSettingInt("dialogs", "ShowTextTips", BoxValue(boxes_[kTextTips]));
        SetSettingInt("Replay", "ReplayFreeCamera", BoxValue(boxes_[kReplayFreeCamera]));
        SetSettingInt("Replay", "IngameFreeCamera", BoxValue(boxes_[kIngameFreeCamera]));
        SetSettingInt("Replay", "ReplayFancyCamera", BoxValue(boxes_[kReplayFancyCamera]));
        SetSettingInt("Replay", "IngameFancyCamera", BoxValue(boxes_[kIngameFancyCamera]));
    }
    LogDebug("gameplay preferences kept");
    Close(1);
    return 0;
}
