// The placement phases' clicks: setting up the chosen unit type in the chosen country (ending the
// phase when nothing is left to place), and disclosing a secret ally in the disclose phase.
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/clicks/click_commands.h"
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/click_turn_controls.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/win.h"

// Handles a placement click in two ways: it places the chosen type when the clicked hex belongs to
// the country in the chooser, and otherwise switches country or explains the mistake. Adding the
// setup command comes first, then the highlights and country panel are refreshed, and last the
// player may be offered the end of the phase. The disclosure click works only while the chooser
// holds no country, and ends by selecting the disclosed one. God mode lifts the money, country and
// disclosure limits.
int XMapOrders::OnSetupClick(int32_t column, int32_t row) {
    XGameData* g = screen_.stage.Game();
    if (!g) return 0;
    XWinRef self(&screen_.stage.Window());
    const bool god = SelGodMode(*g);
    XCountry* country = g->GetCountry(g->GetSetupCountry(column, row));
    if (!country) return 0;
    if (!god && g->GetAvailableMoney(country, 0, 0) <= 0) return 0;
    const int32_t phase = g->GetPhase();
    XClickPanels& panels = GetClickPanels();
    const int32_t current = panels.ChooserCountry();
    if ((current != 0 && current == country->id) || god) {
        // The scenario script's event record gets the clicked hex before the placement is checked,
        // so it changes even when the placement is then refused.
        if (XLuaScriptParser* parser = dynamic_cast<XLuaScriptParser*>(g->GetScenarioScript())) {
            SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
            record.x = column;
            record.y = row;
        }
        const UNIT* type = panels.ChosenType();
        if (!type) return 0;
        if (!g->CanSetupUnit(column, row, *type, g->GetLocalSide(), 0)) return 1;
        XPOS target(column, row);
        // Aircraft are placed in the country's capital, whichever hex was clicked. Answer 1 to the
        // tip cancels the placement.
        if (type->ability == kSelAircraftClass) {
            if (screen_.commands.ShowTip(36, L"", L"") == 1) return 1;
            target = country->capital;
        }
        if (god)
            screen_.commands.AddCommand(std::make_unique<XDumbSetupCmd>(type->type, country->id, target.x, target.y, -1));
        else
            screen_.commands.AddCommand(std::make_unique<XSetupCmd>(type->type, country->id, target.x, target.y, phase, -1));
        screen_.handlers.HighlightSetupHexes(country->id, type->type, true);
        selection_.ShowCountryPanel(country->id, true);
        // The country stays selected while it has money left or mode flag 0x80 is set. Otherwise
        // the selection is dropped, and the country panel is then shown again for the same
        // country.
        if (g->GetAvailableMoney(country, 0, 0) > 0 || (g->GetModeFlags() & 0x80) != 0) {
            screen_.commands.RefreshMoneyMarkers();
        } else {
            screen_.handlers.SelectCountry(0, 0);
            selection_.ShowCountryPanel(country->id, true);
        }
        // Each phase has its own test for being finished: no guerilla country left in 1, the
        // disclosed money spent in 4, no deployment country left in 5. Only answer 3 ends the
        // phase; any other keeps it open for more clicks.
        if (phase == 1) {
            XCountryPtrList left;
            g->CollectGuerillaCountries(left);
            if (left.empty() && screen_.commands.ShowTip(16, L"", L"") == 3) return screen_.turn.EndGuerillaPhase();
        } else if (phase == 4) {
            if (screen_.handlers.DisclosedMoneySpent() && !god && screen_.commands.ShowTip(17, L"", L"") == 3) return screen_.turn.EndDisclosePhase();
        } else if (phase == 5) {
            XCountryPtrList left;
            g->CollectDeploymentCountries(left);
            if (left.empty() && screen_.commands.ShowTip(18, L"", L"") == 3) return screen_.turn.EndDeploymentPhase();
        }
        return 1;
    }
    // Outside phase 4, or with an empty chooser, a click on another country selects that country
    // and places nothing. In phase 4 a country already in the chooser is kept, and the click only
    // brings the explanation below.
    if (phase != 4 || current == 0) {
        if (g->GetAvailableMoney(country, 0, 0) > 0) screen_.handlers.SelectCountry(country->id, 0);
        screen_.commands.RefreshMoneyMarkers();
        return 0;
    }
    if (GetSettingInt("dialogs", "ExplainWrongDsclClicks", 1) != 0) {
        screen_.commands.FocusCountry(current, false);
        const XCountry* chosen = g->GetCountry(current);
        // The name goes into the text twice, and is empty if the chosen country cannot be found.
        const std::wstring name = chosen ? chosen->GetName() : std::wstring();
        screen_.commands.ShowTip(38, FormatText(GetText("warning_056"), name, name), L"");
    }
    return 1;
}

bool XMapOrders::OnDiscloseClick(int32_t column, int32_t row) {
    XGameData* g = screen_.stage.Game();
    if (!g || !g->IsOnMap(column, row)) return false;
    XWinRef self(&screen_.stage.Window());
    XCountry* country = g->GetCountryAt(XPOS(column, row));
    // OpenHexContents stands first because it acts as well as tests: it closes open panels and may
    // show a cargo even when the chooser already holds a country.
    if (OpenHexContents(column, row) || GetClickPanels().ChooserCountry() != 0 || !country) return false;
    const bool god = SelGodMode(*g);
    if (!country->IsSecretAllyOf(g->GetLocalSide()) && !god) return false;
    if (g->GetRemainingDisclosures() <= 0 && !god) {
        screen_.commands.ShowTip(1, GetText("warning_017"), L"");
        return false;
    }
    // Only answer 17 discloses. Every other result, including 0 for a tip that was not shown,
    // leaves the country secret.
    if (screen_.commands.ShowTip(23, L"", FormatText(GetText("tip_029"), country->contribution)) != 17) return false;
    screen_.commands.AddCommand(std::make_unique<XDiscloseCountryCmd>(country->id, g->GetLocalSide()));
    screen_.handlers.SelectCountry(country->id, 0);
    return true;
}
