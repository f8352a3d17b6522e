#pragma once
// The scenario panels' tests: the window tree with fake fonts and sprites and scripted modal
// loops, the button records the panels draw with, the texts they show, and a scratch game folder
// with scenario scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/tests/scenarios/scenario_test_support.h"
#include "ui/tests/controls/modal_script.h"

namespace fetest {

class PanelFixture : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::wstring>>{
                 {"ca_change", L"Change"},     {"stddb_back", L"Back"},       {"ca_start", L"Start"},
                 {"dm_options", L"Options"},   {"stddb_ok", L"OK"},           {"stddb_cancel", L"Cancel"},
                 {"difficulty", L"Difficulty"}, {"FNU", L"Union"},           {"PL", L"League"},
                 {"side_random", L"Random"},  {"menuca_seltr", L"Training"}, {"menuca_selmap", L"Maps"},
                 {"menuca_selsc", L"Scenarios"}, {"menuca_selca", L"Campaign"}, {"allies_density", L"Allies"},
                 {"revenue_turns", L"Revenue"}, {"map_size_0", L"Small"},    {"map_size_1", L"Medium"},
                 {"net_nomap", L"Map %s is missing"}, {"net_short_scenario", L"%s cannot be won"},
                 {"diff_00", L"Easiest"},     {"diff_01", L"Easy"},          {"diff_02", L"Normal"},
                 {"diff_03", L"Hard"},        {"diff_04", L"Hardest"},       {"density_00", L"Sparse"},
                 {"density_01", L"Few"},      {"density_02", L"Some"},       {"density_03", L"Many"},
                 {"density_04", L"Crowded"}})
            Text(key, text);
        // The panel's settings live in the fixture's file; the scenarios in the scratch folder.
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
    }

    // n training scripts t00.scl... with sort orders in name order.
    void TrainingScripts(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string name = (i < 10 ? "t0" : "t") + std::to_string(i);
            folders.WriteScript("train", name + ".scl", ScriptSpec("Training " + std::to_string(i), i));
        }
    }

    uitest::ButtonRecords panelRecords{{
        L"tolv_std_item 0 0 235 32 row.dds row_h.dds row_p.dds row_d.dds row_s.dds",
        L"tolv_ttb_left 0 0 12 32 bl.dds bl1.dds bl2.dds",
        L"tolv_ttb_mid 0 0 8 32 bm.dds bm1.dds bm2.dds",
        L"tolv_ttb_right 0 0 12 32 br.dds br1.dds br2.dds",
        L"tolv_ailevel_left 0 0 10 28 al.dds al1.dds al2.dds",
        L"tolv_ailevel_mid 0 0 8 28 am.dds am1.dds am2.dds",
        L"tolv_ailevel_right 0 0 10 28 ar.dds ar1.dds ar2.dds",
        L"tolv_listitem_left 0 0 8 29 rl.dds rl1.dds rl2.dds",
        L"tolv_listitem_mid 0 0 8 29 rm.dds rm1.dds rm2.dds",
        L"tolv_listitem_right 0 0 8 29 rr.dds rr1.dds rr2.dds",
        L"tolv_slider 0 0 12 24 cknob.dds cknob1.dds cknob2.dds",
    }};
    ScenarioFolders folders;
};

}  // namespace fetest
