// A click on the battlefield: the clicks the screen ignores, the distance tool, the implicit undo
// of a placement by clicking the placed unit, and the dispatch by phase; the right click's help,
// developer turn, deselection and the cancelling of a disclosure.
#include <cmath>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_screen.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "ingame/front_end_link.h"
#include "ingame/view/event_playback.h"
#include "model/commands/command_types.h"
#include "model/countries/country.h"
#include "model/grid/hex_grid.h"
#include "model/history/history.h"
#include "platform/input/scan_codes.h"
#include "ui/input_routing.h"
#include "ui/win.h"

namespace {

// A twenty-fourth of a full turn, 15 degrees in radians, so 24 clicks bring a unit round once.
constexpr float kGodTurnStep = 0.2617994f;
constexpr float kFullTurn = 6.2831855f;

bool ClickOnGrid(const XGameData& game, int32_t column, int32_t row) {
    return game.GetGrid().IsValidHex(column, row);
}

// The disclose money of a size class.
int32_t ClickFullDiscloseMoney(int32_t sizeClass) {
    // OnRightMapClick compares this with the money still available, and only an exact match lets
    // it rewind without asking. A size that is neither large nor medium counts as 8.
    return sizeClass == kSizeLarge ? 18 : sizeClass == kSizeMedium ? 12 : 8;
}

// The direction the unit faces, in radians from 0 to a full turn, as its facing hex tells it.
float ClickFacingAngle(const XUnit& unit) {
    const double dx = static_cast<double>(unit.facing.x) - unit.pos.x;
    const double dy = static_cast<double>(unit.facing.y) - unit.pos.y;
    if (dx == 0.0) return dy < 0.0 ? 1.5707964f : dy > 0.0 ? 4.712389f : 0.0f;
    double angle = std::atan2(dy / std::sqrt(3.0), dx);
    // atan2 answers from minus half a turn to half a turn, so negative angles are lifted by a full
    // turn: -0.5 becomes about 5.78. TurnUnitByGodClick relies on this range when it wraps.
    if (angle < 0.0) angle += 6.283185307179586;
    return static_cast<float>(angle);
}

// The type of the last applied command, the first of the list included; 0 when none is applied.
int32_t ClickLastAppliedType(const XHistory& history) {
    int32_t applied = history.CountApplied();
    int32_t type = 0;
    // The count drops once for each command visited, so commands behind the applied ones are not
    // read. With 2 applied of 5, the loop reads the first two, breaks at the third and returns the
    // second one's type.
    for (const XBasicCmdPtr& cmd : history.Commands()) {
        if (applied-- <= 0) break;
        type = cmd->GetTypeId();
    }
    return type;
}

}  // namespace

XMapOrders::XMapOrders(XClickScreen& screen, XUnitSelection& selection, XMapPointer& pointer, XUnitActionTests& tests)
    : screen_{screen, screen, screen, screen}, selection_(selection), pointer_(pointer), tests_(tests) {}

// A click passes through the guards, the distance tool, the hex contents and the implicit undo
// before its phase handles it. The order matters: what comes before the end-phase button test also
// works while that button is inactive, and the undo must get the click before the setup handlers
// do. The result is 0 on every path.
int XMapOrders::OnMapClick(int32_t column, int32_t row, int32_t pickedUid, bool alt) {
    XGameData* g = screen_.stage.Game();
    if (!g || screen_.stage.InWatchMode() || screen_.commands.IsClickHeldBack() || SelScriptPending()) return 0;
    if (!ClickOnGrid(*g, column, row)) return 0;
    XWinRef self(&screen_.stage.Window());
    const int32_t toolState = pointer_.GetDistanceToolState();
    // Neither state uses up the click. The first hex becomes the start of the measurement, a click
    // in state 2 switches the tool off, and both then go on as ordinary clicks.
    if (toolState == 1) {
        pointer_.SetDistanceStart(XPOS(column, row));
    } else if (toolState == 2) {
        if (XFrontEndLink* front = GetFrontEndLink()) front->SetDistanceTool(false);
    }
    const int32_t phase = g->GetPhase();
    // Phase 2 is left out because its own handler opens the contents, and only once it has found
    // that the click is no order.
    if (phase != 2) OpenHexContents(column, row);
    if (!GetClickPanels().IsEndPhaseButtonActive()) return 0;
    screen_.commands.MarkGameChanged();
    if (phase == 1 || phase == 4 || phase == 5) {
        XUnit* placed = g->GetUnitAt(XPOS(column, row));
        // The click ends here even when the player declines the undo, so it can't also reach the
        // setup handlers as a new placement on the same hex.
        if (placed && g->GetMainHistory().HasCommand(placed->id)) {
            UndoPlacementByClick(*placed, column, row);
            return 0;
        }
    }
    switch (phase) {
        case 1:
        case 5: OnSetupClick(column, row); break;
        case 2: OnCombatClick(column, row, pickedUid, alt); break;
        case 4:
            // A disclosure has first claim on the click; the setup click runs only if
            // OnDiscloseClick did not take it.
            if (!OnDiscloseClick(column, row)) OnSetupClick(column, row);
            break;
        default: break;
    }
    return 0;
}

void XMapOrders::UndoPlacementByClick(XUnit& unit, int32_t column, int32_t row) {
    XGameData* g = screen_.stage.Game();
    if (GetSettingInt("misc", "ImplicitUndo", 0) == 0 && GetSettingInt("dialogs", "InformImplicitUndo", 1) != 0) {
        // The offer to turn the implicit undo on appears only while it is off and its notice is
        // still wanted. Answer 0 accepts it, and the setting is read again below, so the same
        // click can go on to the undo.
        if (screen_.commands.ShowTip(53, GetText("deploy_unit_message"), L"") == 0) SetSettingInt("Misc", "ImplicitUndo", 1);
    }
    if (GetSettingInt("misc", "ImplicitUndo", 0) == 0 || GetSettingInt("misc", "WarningImplicitUndo", 1) == 0) return;
    if (screen_.commands.ShowTip(54, GetText("implicit_undo_warning"), L"") == 1) return;
    // Country, type and group are read before UndoUnit, because the unit may be gone once its
    // placement is taken back. Don't read the unit after that call.
    const int32_t countryId = g->GetSetupCountry(column, row);
    const int32_t type = unit.GetType();
    const int32_t group = unit.type.group;
    screen_.turn.UndoUnit(unit.id);
    screen_.handlers.SelectCountry(countryId, 0);
    XClickPanels& panels = GetClickPanels();
    // The chooser is put back on the tab and type of the unit just taken back, so the same type
    // can be placed again at once. The type is chosen before ChosenType is asked for the hexes to
    // highlight.
    panels.ShowChooserTab(group);
    panels.SelectChooserType(type);
    selection_.ShowCountryPanel(countryId, true);
    screen_.commands.RefreshMoneyMarkers();
    if (const UNIT* chosen = panels.ChosenType()) screen_.handlers.HighlightSetupHexes(countryId, chosen->type, true);
    if (countryId != 0) screen_.commands.RefreshCountryOwners();
}

int XMapOrders::OnRightMapClick(int32_t column, int32_t row, int32_t pickedUid) {
    XGameData* g = screen_.stage.Game();
    if (!g || screen_.stage.InWatchMode()) return 0;
    XWinRef self(&screen_.stage.Window());
    if (pointer_.GetDistanceToolState() == 2) {
        if (XFrontEndLink* front = GetFrontEndLink()) front->SetDistanceTool(false);
    }
    const int32_t phase = g->GetPhase();
    if (phase == 5 && g->GetModeFlags() == 0x80) return 0;
    screen_.commands.MarkGameChanged();
    const bool onGrid = ClickOnGrid(*g, column, row);
    XUnit* unit = onGrid ? g->GetUnitAt(XPOS(column, row)) : nullptr;
    // Off the grid or on an empty hex, the unit picked by its id stands in.
    if (!unit) unit = g->GetUnit(pickedUid);
    const bool god = SelGodMode(*g);
    if (unit && unit->GetType() != kSelBaseType) {
        if (!god) {
            // Help opens only while nothing is selected; with a selection the right click serves
            // to drop it.
            if (GetSettingInt("Misc", "ShowUnitInfo", 1) != 0 && selection_.SelectedUnit() == 0)
                ShowUnitHelp(unit->GetType());
        } else if (IsKeyDown(plat::kScanLeftAlt, false) && unit->hitPoints > 0) {
            TurnUnitByGodClick(*unit);
        }
    }
    XClickPanels& panels = GetClickPanels();
    if (phase != 4 || god) {
        screen_.handlers.SelectCountry(0, 0);
        // Off the grid the country is 0, but the panel call is still made. The unit selection is
        // kept off the grid and while the passengers panel is shown.
        selection_.ShowCountryPanel(onGrid ? g->GetGrid().GetCountryIdAt(XPOS(column, row)) : 0, true);
        if (onGrid && !panels.IsPassengersPanelShown()) screen_.handlers.ClearSelection();
        return 0;
    }
    // Cancelling this phase's disclosure of the chosen country.
    const XCountry* chosen = panels.IsChooserShown() ? g->GetCountry(panels.ChooserCountry()) : nullptr;
    if (!chosen || !g->IsLocalDisclosedAlly(chosen) || !g->GetMainHistory().IsDisclosedThisPhase(chosen->id)) return 0;
    const int32_t money = g->GetAvailableMoney(chosen, 0, 0);
    if (money <= 0) return 0;
    if (money == ClickFullDiscloseMoney(chosen->sizeClass)) {
        // With the full sum still available, a single rewind is enough and no question is asked.
        // For a medium country that is 12; at 7 the code below asks first.
        screen_.turn.OnRewindButton();
        return 0;
    }
    screen_.commands.FocusCountry(chosen->id, true);
    if (screen_.commands.ShowTip(9, L"", L"") != 8) return 0;
    // Back command by command until the disclosure itself is undone, and no further than the
    // history goes.
    XHistory& history = g->GetMainHistory();
    while (history.CountApplied() > 0) {
        // The type is read before the rewind, since afterwards that command no longer counts as
        // applied. With a disclosure followed by two placements, the loop rewinds three times.
        // Comparing the counts ends it when a rewind takes nothing back, which would otherwise
        // loop for ever.
        const int32_t last = ClickLastAppliedType(history);
        const int32_t before = history.CountApplied();
        screen_.turn.OnRewindButton();
        if (last == cmdtype::kDiscloseCountry || history.CountApplied() >= before) break;
    }
    return 0;
}

void XMapOrders::TurnUnitByGodClick(XUnit& unit) {
    XGameData* g = screen_.stage.Game();
    // Removes the unit's view and sets it up again under the same id, which passes on its current
    // position and facing. The facing must therefore be changed before this runs.
    auto recreate = [this](XUnit& u, float ratio) {
        screen_.stage.ShowEvent(XViewEvent(viewevent::kRemove, u.id, 0));
        XViewEvent setup(viewevent::kSetup, u.id, 0, u.pos.x, u.pos.y, u.GetType(), u.facing.x, u.facing.y, ratio);
        screen_.stage.ShowEvent(setup);
    };
    float angle = ClickFacingAngle(unit) + kGodTurnStep;
    // One subtraction is enough, as the angle was at most a full turn before the step: 6.1 plus
    // the step is about 6.362, which wraps to about 0.079.
    if (angle >= kFullTurn) angle -= kFullTurn;
    unit.SetFacingAngle(angle);
    // The casts keep the fraction, so 3 of 4 hit points give 0.75 and not 0. A type with no hit
    // points takes 1, which avoids dividing by zero.
    const float ratio = unit.type.HP > 0 ? static_cast<float>(unit.hitPoints) / static_cast<float>(unit.type.HP) : 1.0f;
    recreate(unit, ratio);
    if (!unit.IsSpecialCarrier()) return;
    // The carrier's own view is set up before those of its cargo. A slot whose unit is not found
    // is skipped.
    for (int slot = 0; slot < unit.GetCargoCount(); ++slot)
        if (XUnit* cargo = g->GetUnit(unit.GetCargo(slot))) recreate(*cargo, 1.0f);
}
