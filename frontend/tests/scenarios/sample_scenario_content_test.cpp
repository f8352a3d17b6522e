// The sample content of the scenario panels: the network folder lists its Ridavezu scenarios,
// the training folder its two, the sample deathmatch offers three densities, and every text and
// the row look the panels ask for are in the sample text table and buttons file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/scenarios/death_match_options.h"
#include "frontend/scenarios/scenario_catalogue.h"
#include "frontend/scenarios/scenario_ctrl.h"
#include "frontend/scenarios/scenario_item.h"
#include "frontend/tests/scenarios/panel_test_support.h"
#include "platform/tests/source_tree.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"

namespace {

// The sample content in the source tree is checked against the code that reads it. The fixture
// loads the sample texts in place of the fake ones and copies the scenarios into the scratch
// folder, where the catalogue and the parser find them under "./scenarios/". The tests then
// compare listings, offered densities, texts, the row look and wallpaper names with what the
// panels need. A file that cannot be opened comes back here as an empty vector, so callers check
// for that before parsing.
std::vector<uint8_t> SampleFile(const std::string& relative) {
    std::ifstream in(qrvtest::SourcePath(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class SampleScenarioContentTest : public fetest::PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // Taken after the base SetUp, so it holds the fixture's fake texts, and TearDown puts them
        // back before the base class cleans up.
        savedTexts_ = gTextTable;
        // Without this a key missing from the sample file would be answered by a fake text such as
        // "Change" and go unnoticed.
        gTextTable.clear();
        const std::vector<uint8_t> texts = SampleFile("content/local/misc.txt");
        ASSERT_FALSE(texts.empty());
        ParseTextFile(gTextTable, texts, "misc.txt");
        // Recursive because the scripts lie in subfolders such as net and train.
        std::filesystem::copy(qrvtest::SourcePath("content/scenarios"), folders.dir.path() / "scenarios",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        gTextTable = savedTexts_;
        PanelFixture::TearDown();
    }
    static std::vector<std::string> Names(const char* folder) {
        std::vector<ScenarioCatalogueEntry> rows;
        ScanScenarioCatalogue(folder, rows, false);
        std::vector<std::string> names;
        for (const ScenarioCatalogueEntry& row : rows) names.push_back(row.fileName);
        return names;
    }

private:
    XTextTable savedTexts_;
};

TEST_F(SampleScenarioContentTest, FoldersListTheirScenarios) {
    // The order is part of the check. The deathmatch comes before the border scenario, so the
    // catalogue does not sort by file name.
    EXPECT_EQ(Names(kNetworkFolder),
              (std::vector<std::string>{"ridavezu.scl", "ridavezu_deathmatch.scl", "ridavezu_border.scl"}));
    EXPECT_EQ(Names(kTrainingFolder), (std::vector<std::string>{"training.scl", "versus_ai.scl"}));
    std::vector<ScenarioCatalogueEntry> rows;
    ScanScenarioCatalogue(kNetworkFolder, rows, false);
    EXPECT_EQ(rows[0].title, L"Two Capitals");
    EXPECT_EQ(rows[1].title, L"Ridavezu Melee");
}

TEST_F(SampleScenarioContentTest, DeathmatchOffersThreeDensitiesAtEveryLevel) {
    // Kind 4 makes the dialog read the row of the current level. Any other kind reads row 2, and
    // the loop would test that one row five times.
    SetSettingInt("misc", "menu", 4);
    for (int32_t level = 0; level <= 4; ++level) {
        XLuaScriptParser parser(0);
        // Loading the script fills the ally table the dialog reads, so it has to come before the
        // dialog is built.
        ASSERT_TRUE(parser.Load("./scenarios/net/ridavezu_deathmatch.scl"));
        EXPECT_EQ(parser.GetPlayerFaction(), 2);
        SetSettingInt("misc", "AILevel", level);
        // An empty callback is enough, since neither OK nor Cancel is used here.
        auto* dialog = new XDeathMatchOptions(XCallback<int32_t, int32_t>());
        std::vector<int32_t> offered;
        for (const XSimpleCheckBox* option : dialog->GetDensityBox()->Options()) offered.push_back(option->value);
        EXPECT_EQ(offered, (std::vector<int32_t>{1, 2, 4})) << level;
        EXPECT_EQ(dialog->GetDensityBox()->GetChecked()->value, 2);
        dialog->Destroy();
    }
}

TEST_F(SampleScenarioContentTest, PanelTextsAndRowLookAreThere) {
    for (const char* key : {"menuca_seltr", "menuca_selsc", "menuca_selca", "menuca_selmap", "ca_start", "ca_change",
                            "dm_options", "stddb_back", "stddb_ok", "stddb_cancel", "difficulty", "diff_00", "diff_01",
                            "diff_02", "diff_03", "diff_04", "FNU", "PL", "side_random", "allies_density",
                            "revenue_turns", "density_00", "density_01", "density_02", "density_03", "density_04",
                            "net_nomap", "net_short_scenario", "map_size_0", "map_size_1", "map_size_2",
                            "scn_ridavezu_title", "scn_ridavezu_desc", "scn_ridavezu_border_title",
                            "scn_ridavezu_deathmatch_title"}) {
        const std::wstring* text = FindTextRecord(gTextTable, key);
        // Ends the test on a missing key, because the next check dereferences the pointer.
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
    // The message needs a place for the map's name. The [] lookup would insert a missing key, but
    // the loop above has already shown that this one exists.
    EXPECT_NE(gTextTable["net_nomap"].find(L"%s"), std::wstring::npos);
    EXPECT_NE(gTextTable["net_short_scenario"].find(L"%s"), std::wstring::npos);

    // Parsing a button line changes the global table, so the copy is put back at the end.
    XButtonTable saved = gButtonTable;
    const std::vector<uint8_t> buttons = SampleFile("content/local/buttons.txt");
    ASSERT_FALSE(buttons.empty());
    std::string text(buttons.begin(), buttons.end());
    bool found = false;
    for (size_t at = 0; at < text.size();) {
        // A last line without a newline makes find return npos; the minimum turns that into the
        // text's size, and at then moves past the end and stops the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        // The trailing space belongs to the match: it keeps out longer names that merely begin
        // with tolv_std_item.
        if (line.rfind("tolv_std_item ", 0) == 0) {
            ASSERT_TRUE(ParseButtonLine(std::wstring(line.begin(), line.end())));
            found = true;
        }
        at = end + 1;
    }
    // The fixture has its own tolv_std_item record, which could answer the lookup below even if
    // the sample file lacked the line.
    ASSERT_TRUE(found);
    XButtonRecord record;
    ASSERT_TRUE(GetButtonRecord(XScenarioItem::kLookName, record));
    EXPECT_EQ(record.height, 32) << "rows are 32 pixels high";
    gButtonTable = saved;
}

// The loading screen shows a scenario's wallpaper: every sample scenario names one the content's
// texture descriptions make, or the start of its game logs the missing resource as an error.
TEST_F(SampleScenarioContentTest, EveryScenarioWallpaperIsMade) {
    std::set<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(qrvtest::SourcePath("content/textures"))) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string word, name;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            // Both fields must be present, so blank lines and a lone "texture" are skipped. The
            // name is taken from the second field only when the first is exactly that word.
            if (fields >> word >> name && word == "texture") made.insert(name);
        }
    }
    int scenarios = 0;
    const std::filesystem::path copied = folders.dir.path() / "scenarios";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copied)) {
        if (entry.path().extension() != ".scl") continue;
        ++scenarios;
        XLuaScriptParser parser(0);
        // Rebuilds the form the game uses, with forward slashes on every platform: a copied
        // net/ridavezu.scl becomes ./scenarios/net/ridavezu.scl.
        const std::string path = "./scenarios/" + std::filesystem::relative(entry.path(), copied).generic_string();
        ASSERT_TRUE(parser.Load(path)) << path;
        // Must stop the test on null, because the lookup below builds a std::string from this
        // pointer.
        ASSERT_NE(parser.GetWallpaper(), nullptr) << entry.path();
        EXPECT_TRUE(made.count(parser.GetWallpaper())) << entry.path() << " names " << parser.GetWallpaper();
    }
    // Guards against an empty or partial copy, with which the loop would pass without having
    // checked much.
    EXPECT_GE(scenarios, 9);
}

}  // namespace
