// The scenario catalogue: which scripts of a folder are listed, their order, and their completion
// marks from "complete.bin".
#include "frontend/scenarios/scenario_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/root/front_screens.h"
#include "frontend/scenarios/completion_record.h"
#include "frontend/scenarios/scenarios_install.h"
#include "frontend/tests/scenarios/scenario_test_support.h"
#include "script/scenario/scenario_info.h"
#include "ui/looks/wait_cursor.h"

namespace {

// Checks how a folder of scenario scripts becomes a list of catalogue rows. A test writes its
// script files through the folders member, records wins where it needs them, then scans and
// compares the names, order, availability and completion marks of the rows. Files and wins must be
// in place before Scan, because the rows are a snapshot of that moment. The last two tests leave
// Scan aside and check the folder of each kind and the hook that fills the information cache.
class ScenarioCatalogueTest : public ::testing::Test {
protected:
    std::vector<ScenarioCatalogueEntry> Scan(const char* folder, bool everyFile) {
        std::vector<ScenarioCatalogueEntry> rows;
        ScanScenarioCatalogue(folder, rows, everyFile);
        return rows;
    }
    static std::vector<std::string> Names(const std::vector<ScenarioCatalogueEntry>& rows) {
        std::vector<std::string> names;
        for (const ScenarioCatalogueEntry& row : rows) names.push_back(row.fileName);
        return names;
    }
    void Win(const char* name, int32_t level) {
        // The difficulty must be stored before the win is marked, since the mark takes its value
        // from this setting: level 2 gives 40, level 3 gives 90.
        SetSettingInt("misc", "AILevel", level);
        MarkScenarioCompleted(name);
    }

    fetest::ScenarioFolders folders;
};

TEST_F(ScenarioCatalogueTest, SortOrderThenNameAndFoundNamesLowerCased) {
    // a.scl and b.scl share order 10, so only their names can put a before b; c.scl with 5 leads
    // despite its later name.
    folders.WriteScript("train", "b.scl", fetest::ScriptSpec("Bee", 10));
    folders.WriteScript("train", "a.scl", fetest::ScriptSpec("Ay", 10));
    folders.WriteScript("train", "c.scl", fetest::ScriptSpec("Sea", 5));
    folders.WriteScript("train", "Islands.SCL", fetest::ScriptSpec("Isles", 7));
    // Three entries that must not become rows: a wrong extension, an empty script and a directory
    // whose name ends like a script.
    folders.WriteScript("train", "notes.txt", fetest::ScriptSpec("not a script"));
    fetest::WriteFileText(folders.ScriptPath("train", "empty.scl"), "");
    std::filesystem::create_directories(folders.ScriptPath("train", "folder.scl"));
    const std::vector<ScenarioCatalogueEntry> rows = Scan(kTrainingFolder, false);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"c.scl", "islands.scl", "a.scl", "b.scl"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].title, L"Isles");
    EXPECT_EQ(rows[1].sortOrder, 7);
    // Outside the network folder nothing is in the information cache: every row is unavailable.
    for (const ScenarioCatalogueEntry& row : rows) EXPECT_TRUE(row.unavailable) << row.fileName;
    EXPECT_EQ(gWaitCursor, nullptr) << "the busy cursor is gone after the scan";
}

TEST_F(ScenarioCatalogueTest, NetworkFolderListsTheDefaultScenariosThroughTheCache) {
    // Order 1 would put this row ahead of the two with order 9, but its missing map sends it to
    // the end.
    folders.WriteScript("net", "ridavezu_late.scl", fetest::ScriptSpec("Late", 1).Map("absent.map"));
    folders.WriteScript("net", "ridavezu_b.scl", fetest::ScriptSpec("B", 9));
    folders.WriteScript("net", "RidaVezu_A.scl", fetest::ScriptSpec("A", 9));
    folders.WriteScript("net", "ridavezu_novictory.scl", fetest::ScriptSpec("N", 0).NoVictory());
    folders.WriteScript("net", "other.scl", fetest::ScriptSpec("Other", 0));
    fetest::WriteFileText(folders.ScriptPath("net", "ridavezu_empty.scl"), "");

    std::vector<ScenarioCatalogueEntry> rows = Scan(kNetworkFolder, false);
    // Playable first by sort order and name; a missing map or no victory check sorts after them.
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"ridavezu_a.scl", "ridavezu_b.scl", "ridavezu_novictory.scl",
                                                     "ridavezu_late.scl"}));
    EXPECT_FALSE(rows[0].unavailable);
    EXPECT_TRUE(rows[3].unavailable);
    // Cache keys are lower case and lack the extension, so RidaVezu_A.scl is found as ridavezu_a.
    EXPECT_EQ(gScenarioInfoCache.count("ridavezu_a"), 1u);
    EXPECT_EQ(gScenarioInfoCache.count("other"), 0u) << "skipped before anything was loaded";

    // With everyFile set, the name prefix no longer matters: other.scl joins the list, and its
    // order 0 puts it first among the playable rows.
    rows = Scan(kNetworkFolder, true);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"other.scl", "ridavezu_a.scl", "ridavezu_b.scl",
                                                     "ridavezu_novictory.scl", "ridavezu_late.scl"}));
}

TEST_F(ScenarioCatalogueTest, OtherFoldersNeedTheDefaultNameUnlessEveryFile) {
    folders.WriteScript("", "hotseat.scl", fetest::ScriptSpec("Hot"));
    folders.WriteScript("", "ridavezu_x.scl", fetest::ScriptSpec("X"));
    // Unlike the training folder, where a.scl is listed without everyFile, this folder passes only
    // names that begin with ridavezu.
    EXPECT_EQ(Names(Scan(kScenariosFolder, false)), (std::vector<std::string>{"ridavezu_x.scl"}));
    EXPECT_EQ(Names(Scan(kScenariosFolder, true)), (std::vector<std::string>{"hotseat.scl", "ridavezu_x.scl"}));
    EXPECT_TRUE(Scan("./scenarios/none/", true).empty());
    EXPECT_TRUE(Scan(nullptr, true).empty());
}

TEST_F(ScenarioCatalogueTest, CompletionMarksByRecordedDifficulty) {
    const struct {
        const char* file;
        int32_t level;  // "AILevel" at the win; 0 for never won
        int32_t value;
    } table[] = {{"d0.scl", 1, 20}, {"d1.scl", 2, 40}, {"d2.scl", 3, 90}, {"dm1.scl", 0, 0},
                 {"d3.scl", 4, 0},  {"never.scl", -100, 0}};
    int32_t order = 0;
    for (const auto& row : table) {
        // The sort order equals the table index, so rows[i] can be compared with table[i] below.
        folders.WriteScript("train", row.file, fetest::ScriptSpec(row.file, order++));
        // Level -100 stands for a script that was never won. Level 0 does record a win, so dm1.scl
        // is completed with value 0, as is d3.scl won at level 4.
        if (row.level != -100) Win(row.file, row.level);
    }
    folders.WriteScript("train", "Islands.SCL", fetest::ScriptSpec("Isles", order));
    // The win is recorded under another spelling than the file's, and the row still gets it:
    // completion is looked up without regard to case.
    Win("ISLANDS.scl", 2);
    const std::vector<ScenarioCatalogueEntry> rows = Scan(kTrainingFolder, false);
    ASSERT_EQ(rows.size(), std::size(table) + 1);
    for (size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(rows[i].fileName, table[i].file);
        EXPECT_EQ(rows[i].completed, table[i].level != -100) << table[i].file;
        EXPECT_EQ(rows[i].completionValue, table[i].value) << table[i].file;
    }
    EXPECT_TRUE(rows.back().completed);
    EXPECT_EQ(rows.back().completionValue, 40);
}

TEST_F(ScenarioCatalogueTest, KindsAndTheirFolders) {
    // Kinds are matched as whole numbers, not as bit flags: 5 is 1 + 4, yet it gives the general
    // folder, as do 0 and -1.
    const std::pair<int32_t, const char*> table[] = {
        {1, "./scenarios/train/"}, {4, "./scenarios/net/"},      {32, "./scenarios/net/"},
        {512, "./scenarios/net/"}, {1024, "./scenarios/net/"},   {8, "./scenarios/campaign/"},
        {128, "./scenarios/assault/"}, {2, "./scenarios/"},      {0, "./scenarios/"},
        {-1, "./scenarios/"},      {5, "./scenarios/"}};
    for (const auto& [kind, folder] : table) EXPECT_STREQ(ScenarioFolderOfKind(kind), folder) << kind;
}

TEST_F(ScenarioCatalogueTest, RootWindowScanFillsTheCache) {
    const auto saved = gFrontScreens.scanNetworkScenarios;
    gFrontScreens.scanNetworkScenarios = nullptr;
    InstallScenarioScreens();
    ASSERT_TRUE(gFrontScreens.scanNetworkScenarios);
    folders.WriteScript("net", "any.scl", fetest::ScriptSpec("Any"));
    // The script is already on disk here, so this status shows that the query with false does not
    // load it; only the scan below does.
    EXPECT_EQ(GetScenarioStatus("any.scl", false), kScenarioNotCached);
    gFrontScreens.scanNetworkScenarios();
    EXPECT_EQ(GetScenarioStatus("any.scl", false), kScenarioPlayable) << "every file, not only the default ones";
    gFrontScreens.scanNetworkScenarios = saved;
}

}  // namespace
