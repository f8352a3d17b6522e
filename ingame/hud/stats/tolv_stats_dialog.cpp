/*
 * Assembles the window from a title, two unit tables, a country table and, when needed, a slider,
 * all filled during construction. The slider's value goes through ScrollUnitStats to the unit
 * tables. Without a game the constructor stops after the backgrounds and the button, so the
 * tables, the title and the slider stay null. The button and the closing keys both end in
 * Close(1).
 */
#include "ingame/hud/stats/tolv_stats_dialog.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/render/complex_sprite.h"
#include "ingame/hud/stats/stats_title.h"
#include "ingame/hud/stats/tolv_country_stats_ctrl.h"
#include "ingame/hud/stats/tolv_unit_stats_ctrl.h"
#include "model/game_data.h"
#include "model/sides.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/lists/tiled_slider.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

// The pictures and the two coordinate arrays below share one index: upper left, upper right, lower
// left, lower right.
constexpr const char* kStatsBackgrounds[4] = {
    "Stats_upper_left_background_ext.dds", "Stats_upper_right_background_ext.dds",
    "Stats_lower_left_background_ext.dds", "Stats_lower_right_background_ext.dds"};
constexpr int32_t kStatsBackgroundX[4] = {0, 512, 0, 512};
constexpr int32_t kStatsBackgroundY[4] = {0, 0, 512, 512};

}  // namespace

XTolvStatsDialog::XTolvStatsDialog(int32_t, const XGameData* game) {
    for (size_t i = 0; i < backgrounds_.size(); ++i) backgrounds_[i] = LoadSprite(kStatsBackgrounds[i]);
    buttons_ = new XButtonsBlock(0);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XTolvStatsDialog::OnOk, this));
    AddChildAt(190, 405, buttons_, false);
    SetSize(kWidth, kHeight);
    // Needs the size set above and centres the button block too, which replaces the position given
    // to AddChildAt.
    OnScreenResize();
    if (!game) return;

    countries_ = new XTolvCountryStatsCtrl(*game);
    AddChildAt(5, 247, countries_, false);
    localUnits_ = new XTolvUnitStatsCtrl(*game, game->GetLocalSide());
    AddChildAt(5, 57, localUnits_, false);
    opponentUnits_ = new XTolvUnitStatsCtrl(*game, OppositeSide(game->GetLocalSide()));
    AddChildAt(5, 144, opponentUnits_, false);
    // One table with too many columns is enough for a slider; otherwise slider_ stays null.
    if (localUnits_->NeedsScrolling() || opponentUnits_->NeedsScrolling()) {
        slider_ = new XTiledSliderBar(
            XCallback<double>(std::function<int(double)>([this](double value) {
                // The cast drops the fraction, so a value of 2.9 still shows the columns from 2.
                return ScrollUnitStats(static_cast<int32_t>(value));
            })),
            kSliderWidth, kSliderRange);
        AddChildAt(111, 234, slider_, false);
    }
    title_ = new XTextCtrlEx(StatsTitle(*game), 0xFFFF6901u, 766, 19, gUIFonts[kSystemFont13], 3);
    AddChildAt(18, 30, title_, false);
    int32_t alive[43] = {};
    game->CountAliveUnitsByType(alive);
    int32_t units = 0;
    for (int32_t n : alive) units += n;
    LogDebug("statistics made: %d units alive, %d ends of turn", units,
             game->CountEndTurns(1, true, false) + game->CountEndTurns(2, true, false));
}

XTolvStatsDialog::~XTolvStatsDialog() {
    for (enComplexSprite* background : backgrounds_)
        if (background) background->Release();
}

int XTolvStatsDialog::OnOk() {
    Close(1);
    return 1;
}

int XTolvStatsDialog::ScrollUnitStats(int32_t first) {
    // A table whose columns all fit stays as it is; the null test covers a dialog built without a
    // game.
    for (XTolvUnitStatsCtrl* table : {localUnits_, opponentUnits_})
        if (table && table->NeedsScrolling()) table->ScrollTo(first);
    return 1;
}

void XTolvStatsDialog::Draw() {
    buttons_->PlaceConnector();
    for (size_t i = 0; i < backgrounds_.size(); ++i)
        DrawSpriteAt(kStatsBackgroundX[i], kStatsBackgroundY[i], backgrounds_[i]);
    XWin::Draw();
}

int XTolvStatsDialog::OnChar(uint32_t character) {
    if (character == 13 || character == 27 || character == 32) {
        Close(1);
        return 1;
    }
    return XDialog::OnChar(character);
}

int XTolvStatsDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    // On a 1024 x 768 screen the corner goes to (112, 84).
    MoveTo((screen.width - GetWidth()) / 2, (screen.height - GetHeight()) / 2);
    if (buttons_) {
        buttons_->OnScreenResize();
        // Reads rect after the dialog has moved, so it must follow MoveTo: with the top at 84 the
        // buttons stand at 617.
        buttons_->MoveTo(rect.left + (GetWidth() - buttons_->GetWidth()) / 2, rect.top + kButtonsTop);
    }
    return 1;
}
