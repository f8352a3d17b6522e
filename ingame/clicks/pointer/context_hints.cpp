// The hint line at the lower left (after the scenario's own OnUpdate()), the screen's tips, the
// invasion confirmation, and the balloon preview for scenario authors.
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_hover.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/pointer/context_hints.h"
#include "ingame/clicks/selection_rules.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "ingame/waits/scene_dialogs.h"
#include "model/countries/country.h"
#include "model/grid/hex_distance.h"
#include "model/grid/value_grid.h"
#include "model/player.h"
#include "model/units/unit_store.h"
#include "platform/window/main_window.h"
#include "scene/camera/camera.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/presentation/presentation_functions.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/drop_child.h"
#include "ui/modal_stack.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/window_tree.h"

namespace {

// Rebuilds the hint list on each OnUpdate call: it clears the old hints, lets the scenario script
// speak, and adds the built-in ones by phase only if no prompt is showing. Phase 2 is handed to
// AddCombatHints, which reads the selected unit and its surroundings. ShowTip swaps some tip
// numbers according to the game's mode before opening the dialog. PreviewBalloon stands apart from
// these and steps through the balloon styles, one per call.
constexpr int32_t kHintWidthWithChooser = 517;
constexpr int32_t kHintWidthPlain = 400;
constexpr int32_t kHintXWithChooser = 121;
constexpr int32_t kHintXPlain = 8;
constexpr int32_t kHintBottomGap = 8;
constexpr uint32_t kBalloonMs = 1000;
constexpr int32_t kBalloonLayout = 43;

void HintAdd(XClickPanels& panels, const char* key) {
    panels.AddHint(GetText(key));
}

}  // namespace

void JoinCountryNames(const XCountryPtrList& countries, std::wstring& out) {
    out.clear();
    // The separator is chosen before each name but the first. With three names, the second gets a
    // comma and the third the joining word; with two, only the joining word appears. A null entry
    // adds no name but keeps its separator.
    for (size_t i = 0; i < countries.size(); ++i) {
        if (i > 0) {
            if (i + 1 == countries.size())
                out += L" " + GetText("warning_007a") + L" ";
            else
                out += L", ";
        }
        if (countries[i]) out += countries[i]->GetName();
    }
}

void XMapPointer::AddCombatHints() {
    XGameData* g = screen_.stage.Game();
    XClickPanels& panels = GetClickPanels();
    // The game pointer is used unchecked here, so the caller must have tested it, as OnUpdate
    // does.
    XUnit* selected = g->GetUnit(selection_.SelectedUnit());
    if (!selected) {
        HintAdd(panels, "bhelp_select_unit");
        return;
    }
    int32_t ownUnits = 0;
    int32_t targets = 0;
    bool carrierInReach = false;
    bool capitalInReach = false;
    // Whole-number division: 45 movement points give a reach of 4 hexes.
    const int32_t rebaseReach = selected->GetMovePoints(0) / 10;
    const bool aircraft = selected->GetMoveClass() == kSelAircraftClass;
    for (const auto& [id, unit] : g->GetUnitStore().Units()) {
        if (!unit || unit->GetType() >= kSelTypeCount) continue;
        // Every unit that is not an enemy counts, the selected one included when it is on the
        // player's side.
        if (!g->IsEnemyUnit(*unit)) ++ownUnits;
        // An aircraft bombs within its bombing reach, not its weapon's range: its targets are
        // those a click would bomb.
        if (!aircraft && selected->damage > 0 && unit->IsNotOwnedBy(g->GetLocalPlayer()) && unit->hitPoints > 0 &&
            selected->IsUnitInRange(*unit))
            ++targets;
        // A base on the aircraft's own hex is left out, since there would be nowhere to go. The
        // capitals below are filtered the same way.
        if (unit->IsSpecialCarrier() && unit->side == selected->side && !(unit->pos == selected->pos) &&
            HexDistanceBetween(unit->pos, selected->pos) <= rebaseReach)
            carrierInReach = true;
    }
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* country = g->GetCountry(id);
        if (country && country->allianceSide == selected->side && !(country->capital == selected->pos) &&
            HexDistanceBetween(country->capital, selected->pos) <= rebaseReach)
            capitalInReach = true;
    }
    if (aircraft) {
        std::vector<int32_t> bombTargets;
        selection_.CollectBombTargets(*selected, bombTargets);
        targets = static_cast<int32_t>(bombTargets.size());
    }
    // The mask is static but rebuilt for the selected unit's side on every call, so nothing
    // carries over from an earlier selection.
    static XByteGrid mask;
    g->BuildMoveMask(mask, selected->side);
    if (!tests_.CanUnitStillAct(*selected, &mask)) {
        HintAdd(panels, "bhelp_unit_done");
        // More than one, because the selected unit is normally in the count itself.
        if (ownUnits > 1) HintAdd(panels, "bhelp_select_another_unit");
        return;
    }
    const bool canFire = screen_.handlers.CanFireThisPhase(*selected, false, false);
    const bool canMove = tests_.CanMoveThisPhase(*selected, false);
    if (aircraft) {
        if (canFire && targets > 0) HintAdd(panels, "bhelp_008");
        if (canMove && selected->movesLeft > 0) {
            // One text covers both kinds of base, and the other two name the single kind in reach.
            // With no base in reach there is no transfer hint.
            if (carrierInReach && capitalInReach)
                HintAdd(panels, "bhelp_032");
            else if (carrierInReach)
                HintAdd(panels, "bhelp_032b");
            else if (capitalInReach)
                HintAdd(panels, "bhelp_032a");
        }
        return;
    }
    if (canFire && targets > 0) HintAdd(panels, "bhelp_001");
    if (canMove) {
        XPosList reach;
        g->CollectReachHexes(reach, *selected, &mask, 0, false);
        // A list with a single hex is not enough for a movement hint. A carried unit gets a
        // different text from one on the map.
        if (reach.size() > 1) HintAdd(panels, selected->carried ? "bhelp_007" : "bhelp_003");
    }
}

void XMapPointer::OnUpdate() {
    XClickPanels& panels = GetClickPanels();
    // The list is emptied before any early return, so hints vanish as soon as one of the
    // conditions below stops the update.
    panels.ClearHints();
    HidePrompting();
    XGameData* g = screen_.stage.Game();
    if (!g || SelGodMode(*g) || screen_.stage.InWatchMode() || g->GetPhase() >= 6) return;
    XBattlefieldView* view = GetBattlefieldView();
    if (panels.IsChatShown() || GetSceneDialogs().IsBriefingShown() || screen_.hover.IsCameraFlightRunning() ||
        (view && view->IsCameraFlying()))
        return;
    XWinRef self(&screen_.stage.Window());
    const bool chooserShown = panels.IsChooserShown();
    const XScreenSize screen = GetScreenSize();
    // The hints get what the screen leaves after a fixed margin. On a screen 1280 wide that is 763
    // with the chooser open and 880 without it.
    panels.SetHintWidth(screen.width - (chooserShown ? kHintWidthWithChooser : kHintWidthPlain));
    // An open modal window stops both the script call and the built-in hints.
    if (!gModalStack.empty()) return;
    // A pending script skips only the scenario's OnUpdate(); the built-in hints below can still
    // appear.
    if (!SelScriptPending()) {
        // A scenario without the function is not asked, so that no error line repeats four times
        // a second.
        enLuaVM* host = EnsureGameLuaVM();
        if (host && host->hasFunction("OnUpdate")) host->doString("OnUpdate()");
    }
    // The prompt was hidden at the start, so one found here was raised since then, as the
    // scenario's OnUpdate() may do. It takes the place of the built-in hints.
    if (!XMapPointer::TextTipsOn() || HasPrompting()) return;
    const int32_t phase = g->GetPhase();
    const bool hasCountry = panels.ChooserCountry() != 0;
    if (phase == 1) {
        if (hasCountry) {
            HintAdd(panels, "bhelp_012");
            HintAdd(panels, "bhelp_must_use_all_guerilla");
        } else {
            XCountryPtrList left;
            g->CollectGuerillaCountries(left);
            HintAdd(panels, left.empty() ? "bhelp_end_phase" : "bhelp_028");
        }
    } else if (phase == 2) {
        AddCombatHints();
    } else if (phase == 4) {
        if (hasCountry) {
            HintAdd(panels, "bhelp_012");
            HintAdd(panels, "bhelp_015");
        } else if (g->GetRemainingDisclosures() > 0) {
            HintAdd(panels, "bhelp_016");
            // Ending the phase is offered beside a further disclosure only when the money already
            // disclosed is spent.
            if (screen_.handlers.DisclosedMoneySpent()) HintAdd(panels, "bhelp_or_end_phase");
        } else {
            HintAdd(panels, "bhelp_end_phase");
        }
    } else if (phase == 5) {
        XCountryPtrList left;
        g->CollectDeploymentCountries(left);
        if (hasCountry) {
            HintAdd(panels, "bhelp_012");
            // This hint is left out when mode flag 0x80 is set.
            if ((g->GetModeFlags() & 0x80) == 0) HintAdd(panels, "bhelp_022");
        } else if (!left.empty()) {
            HintAdd(panels, "bhelp_023");
            HintAdd(panels, "bhelp_or_end_phase");
        } else {
            HintAdd(panels, "bhelp_end_phase");
        }
    }
    // The left edge moves from 8 to 121 while the chooser is shown, and the position is measured
    // up from the bottom of the screen.
    panels.PlaceHints(chooserShown ? kHintXWithChooser : kHintXPlain, screen.height - kHintBottomGap);
}

int32_t XMapPointer::ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText) {
    // A result of 0 means no tip was shown, so it is not an answer. Callers that compare with one
    // particular answer must be right for 0 too.
    if (screen_.stage.InWatchMode() || !screen_.stage.Window().parent) return 0;
    XGameData* g = screen_.stage.Game();
    std::wstring shown = text;
    // With mode flag 0x80, tip 18 becomes 45, and tips 25 and 26 both become 44 without the
    // caller's text. The extra text is passed on in either case.
    if (g && (g->GetModeFlags() & 0x80) != 0) {
        if (tipId == 18) tipId = 45;
        if (tipId == 25 || tipId == 26) {
            tipId = 44;
            shown.clear();
        }
    }
    // An empty string is passed as a null pointer, so the dialog can tell that no text was given.
    return ShowTipDialog(tipId, shown.empty() ? nullptr : shown.c_str(), moreText.empty() ? nullptr : moreText.c_str());
}

void XMapPointer::PreviewBalloon(XPOS hex) {
    XWinRef self(&screen_.stage.Window());
    const int32_t style = hover_.balloonStyle;
    auto* balloon = new XBallonBox(L"Oh! What a wonderful feature is made! Good! Yeah...", style, kBalloonLayout);
    const char* styleName = style == 1 ? "MBS_LEFT" : style == 2 ? "MBS_RIGHT" : "MBS_CENTER";
    const std::string line = FormatTextNarrow("ShowBallon(???, -1, %s, %d, %d, \"\")", styleName, hex.x, hex.y);
    if (gEngine && gEngine->window) gEngine->window->setClipboardText(std::wstring(line.begin(), line.end()));
    float centre[3] = {0.0f, 0.0f, 0.0f};
    XBattlefieldView* view = GetBattlefieldView();
    // The balloon falls back to the screen's corner if there is no view or the hex has no centre
    // to project.
    int32_t x = 0, y = 0;
    if (view && view->HexCentre(hex, centre)) {
        plat::gfx::Vec3 screenPoint;
        ProjectToScreen(&screenPoint, plat::gfx::Vec3{centre[0], centre[1], centre[2]});
        x = static_cast<int32_t>(screenPoint.x);
        y = static_cast<int32_t>(screenPoint.y);
    }
    const int32_t width = balloon->rect.right - balloon->rect.left;
    const int32_t height = balloon->rect.bottom - balloon->rect.top;
    screen_.stage.Window().AddChild(balloon, false);
    // The balloon's bottom edge sits on the hex centre. For a balloon 200 by 80 and a centre at
    // 500, 300, style 2 puts its top left corner at 300, 220, style 1 at 500, 220 and the others
    // at 400, 220.
    if (style == 2)
        balloon->MoveTo(x - width, y - height);
    else if (style == 1)
        balloon->MoveTo(x, y - height);
    else
        balloon->MoveTo(x - width / 2, y - height);
    // The modal delay keeps the balloon up for a second before the code goes on to remove it.
    auto* delay = new XInvisibleDelayDialog(kBalloonMs);
    delay->DoModal(true);
    // Off the screen as well: a balloon only destroyed would stay in the child list, its arrow
    // still drawn every frame.
    RemoveAndDestroy(balloon);
    // Styles run 1, 2, 3, 4 and back to 1. Styles 3 and 4 share the centred placement and the
    // MBS_CENTER name.
    hover_.balloonStyle = style >= 4 ? 1 : style + 1;
}
