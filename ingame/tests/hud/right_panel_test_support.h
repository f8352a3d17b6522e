/*
 * Gives the panel under test known texts, unit records and a game, and notes what the panel asks
 * of its screen. SetUp writes the layout texts and unit types into tables shared by the whole
 * program, then creates the game and hands it to the host. A test builds its panel on that host,
 * acts on the panel and reads the host's list of calls, and can set beforehand what the phase
 * handlers answer. TearDown takes it down again and puts the shared tables back, so panels must be
 * gone before it runs.
 */
#pragma once
// Support of the right panel's tests: the window tree with fixed fonts, fake sprites, a recording
// draw target and a fake clock; the panels' layout texts, tool tips (each text its own key) and
// button records; a few unit types; a game without a map; and a recording fake of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "ingame/hud/right_panel/right_panel_host.h"
#include "model/game_data.h"
#include "model/units/unit_desc.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/window_tree.h"

namespace rightpaneltest {

class FakePanelHost : public XRightPanelHost {
public:
    XGameData* PanelGame() override { return game; }
    int ShowStatistics() override { return Note("statistics"); }
    int OpenQuickMenu() override { return Note("quick menu"); }
    void OnRewindButton() override { Note("rewind"); }
    void OnUndoButton() override { Note("undo"); }
    // Note returns 1, so this records the call and then answers with phaseEnds. The other phase
    // handlers with a result work the same way.
    int EndGuerillaPhase() override { return Note("end guerilla") ? phaseEnds : 0; }
    int OnEndCombat() override { return Note("end combat") ? phaseEnds : 0; }
    int EndDisclosePhase() override { return Note("end disclose") ? phaseEnds : 0; }
    int EndDeploymentPhase() override { return Note("end deployment") ? phaseEnds : 0; }
    int EndTurnAgain() override { return Note("end turn again") ? phaseEnds : 0; }
    void OnSkipMovement() override { Note("skip movement"); }

    // The list grows in the order of the calls and is never emptied here; a test clears it before
    // the step it wants to judge.
    int Note(const std::string& what) {
        calls.push_back(what);
        return 1;
    }

    // Not owned. It points to the fixture's game, and a test sets it to null to stand for a screen
    // without one.
    XGameData* game = nullptr;
    // The answer of the phase handlers: 1 when the phase has ended, 0 when it goes on.
    int phaseEnds = 1;
    std::vector<std::string> calls;
};

// One unit type of the tests.
struct PanelTypeSpec {
    // The rows of specs are filled by position, and WR comes before WD. The row of type 9 thus
    // means 24 hit points, 35 movement, WR 3, WD 4 and WD2 2.
    int32_t type, HP, MP, WR, WD, WD2, transport, value, race;
};

class PanelFixture : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The copy is taken before the first text below is written, so that TearDown can put the
        // table back whole, including keys that were overwritten.
        savedTexts_ = gTextTable;
        // The coordinates the tests expect are worked out for this size, so it must be set before
        // a panel is built.
        SetScreenSize(1024, 768);
        const char* const layout[][2] = {
            {"tolv_right_panel_size", "230 260"},
            {"tolv_phase_data", "20, 8, 190, FFFF6901"},
            {"tolv_unit_info_data", "-432 0"},
            {"tolv_country_name_data", "150 20 FF0000 40 12"},
            {"tolv_panel_logo_pos", "30 40 120 40"},
            {"tolv_panel_money_pos", "210 20 210 45 210 70 210 95 210 120"},
            {"tolv_indemnity_pos", "190 118"},
            {"tolv_panel_info_data", "60 4 FFFF6901"},
            {"tolv_panel_leaked_resource", "leaked_resource.dds"},
            {"resources", "Bank: %d"},
            {"rewind_btn_shape", "4 0 0 40 0 40 20 0 20"},
            {"undo_btn_shape", "4 0 0 40 0 40 20 0 20"},
            {"end_phase_btn_shape", "6 0 20 20 0 120 0 140 20 120 40 20 40"},
        };
        for (const auto& entry : layout) gTextTable[entry[0]] = Widen(entry[1]);
        for (const char* key :
             {"tt_treasure", "tt_secret_army", "tt_indemnity", "tt_guerrilla", "tt_revenue_per_turn",
              "tt_revenue_turns_left", "tt_disabled_country", "tt_en_defeated", "tt_my_defeated", "tt_my_disclosed",
              "tt_en_disclosed", "tt_my_secret", "tt_en_secret", "tt_neutral", "tt_en_possible", "tt_my_control",
              "tt_en_control", "tt_disputed_control", "tt_neutral_control", "tt_rewind", "tt_undo", "tt_01", "tt_02",
              "tt_03", "tt_04", "tt_05", "tt_06", "Guerrilla", "Combat", "Disclose", "Recruitment", "Drop",
              "Waiting", "Enemy_turn", "key_thinking"})
            gTextTable[key] = Widen(key);

        // Clears what other tests may have written. The types without a row in specs keep the
        // values this gives them.
        ResetUnitDescs();
        const PanelTypeSpec specs[] = {
            // type HP  MP  WR WD WD2 trans value race
            {0, 10, 30, 1, 4, 0, 0, 4, 0},    {1, 16, 20, 1, 6, 0, 0, 7, 0},   {2, 14, 40, 1, 5, 0, 0, 6, 0},
            {5, 20, 10, 2, 5, 0, 0, 7, 0},    {6, 10, 50, 1, 1, 0, 2, 4, 0},   {9, 24, 35, 3, 4, 2, 0, 14, 0},
            {12, 20, 40, 1, 2, 3, 4, 12, 0},  {13, 10, 30, 1, 4, 0, 0, 4, 1},  {15, 14, 40, 1, 5, 0, 0, 6, 1},
            {18, 20, 10, 2, 5, 0, 0, 7, 1},   {41, 16, 40, 4, 6, 0, 0, 12, 0}, {42, 30, 10, 2, 8, 0, 0, 0, -1},
        };
        for (const PanelTypeSpec& s : specs) {
            // This points into the shared table itself, so the values stay in force after SetUp,
            // until TearDown resets the records.
            UNIT* d = logic_getUnitDescP(s.type);
            d->HP = s.HP;
            d->MP = s.MP;
            d->WR = s.WR;
            d->WD = s.WD;
            d->WD2 = s.WD2;
            d->transport = s.transport;
            d->value = s.value;
            d->race = s.race;
            d->scn_name = "unit_" + std::to_string(s.type);
            d->big_icon_id = "unit_" + std::to_string(s.type) + "_big.dds";
            gTextTable[d->scn_name] = Widen(d->scn_name.c_str());
        }
        game = std::make_unique<XGameData>();
        host.game = game.get();
    }

    void TearDown() override {
        // The reverse of SetUp: the game goes before the records and texts it was built on. From
        // here host.game holds an old address, so nothing may ask the host for its game any more.
        game.reset();
        ResetUnitDescs();
        gTextTable = savedTexts_;
        ControlsFixture::TearDown();
    }

    // Widens char by char without decoding, which is right for the plain ASCII texts used here.
    static std::wstring Widen(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

    // The five picture buttons at their records' places (x, y) with sizes.
    uitest::ButtonRecords buttons{{
        L"tolv_stats_button 20 160 60 20 s0 s1 s2 s3 s4",
        L"tolv_menu_button 140 160 60 20 m0 m1 m2 m3 m4",
        L"tolv_rewind_button 20 190 40 20 r0 r1 r2 r3 r4",
        L"tolv_undo_button 160 190 40 20 u0 u1 u2 u3 u4",
        L"tolv_end_phase_button 45 215 140 40 e0 e1 e2 e3 e4",
    }};
    FakePanelHost host;
    std::unique_ptr<XGameData> game;

private:
    XTextTable savedTexts_;
};

}  // namespace rightpaneltest
