// The lobby's scenario list, its rows, the network map icon and the side badge.
#include "frontend/scenarios/scenario_list2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/scenarios/completion_record.h"
#include "frontend/scenarios/net_map_icon.h"
#include "frontend/scenarios/race_logo_ctrl.h"
#include "frontend/tests/scenarios/panel_test_support.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/pictures/small_map_icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"

namespace {

// Shows the lobby's scenario list, the map icon and the side badge over scripts written into a
// scratch scenarios/net folder, and checks rows, captions, pictures and clicks. Scripts, settings
// and wins have to be written before List() runs, because the tests read the rows straight after
// it. The row callback appends the clicked file name to selected, so the order of clicks can be
// checked as well as the current row. Lists, rows and the badge hang on the fixture's root until
// the end of their test, while icons from MakeNetMapIcon stand alone and are destroyed directly.
class ScenarioList2Test : public fetest::PanelFixture {
protected:
    XScenarioList2* List() {
        // The callback keeps a pointer to the fixture and writes to selected, so it must not run
        // once the fixture is gone.
        auto* list = new XScenarioList2("./scenarios/net/", XCallback<XCtrlItem*>(std::function<int(XCtrlItem*)>(
                                                                [this](XCtrlItem* row) {
                                                                    selected.push_back(row->GetName());
                                                                    return 0;
                                                                })),
                                        {}, 145, false, true, 251);
        root->AddChild(list, false);
        return list;
    }
    static std::vector<std::string> Names(XScenarioList2* list) {
        std::vector<std::string> names;
        for (XCtrlItem* row : list->items) names.push_back(row->GetName());
        return names;
    }
    // The lines of the notice over a greyed icon joined by blanks; empty without one.
    static std::wstring Notice(XSmallMapIcon* icon) {
        std::wstring text;
        // Direct children alone are searched. Each line after the first gets a blank before it, so
        // "Map lost.map" and "is missing" on two lines would read as one sentence, and the
        // expected text need not follow the wrapping.
        for (XWin* child : icon->children)
            if (auto* label = dynamic_cast<XTextCtrlEx*>(child))
                for (const XTextCtrlEx::XLine& line : label->Lines())
                    text += (text.empty() ? L"" : L" ") + line.label->GetText();
        return text;
    }
    std::vector<std::string> selected;
};

TEST_F(ScenarioList2Test, RowsCaptionsAndMedals) {
    folders.WriteScript("net", "alpha.scl", fetest::ScriptSpec("Alpha", 1).Extra("GetProperties().MapSize = 1\n"));
    folders.WriteScript("net", "beta.scl", fetest::ScriptSpec("Beta", 2));
    // The difficulty is stored before the win is marked, so that the medal expected below belongs
    // to this level.
    SetSettingInt("misc", "AILevel", 2);
    MarkScenarioCompleted("alpha.scl");
    XScenarioList2* list = List();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"alpha.scl", "beta.scl"}));
    auto* alpha = dynamic_cast<XScenarioItem2*>(list->GetItem(0));
    auto* beta = dynamic_cast<XScenarioItem2*>(list->GetItem(1));
    std::wstring caption;
    alpha->GetText(caption);
    EXPECT_EQ(caption, L"Alpha (Medium)");
    // The same string is passed again: GetText has to replace its content, not append to it.
    beta->GetText(caption);
    EXPECT_EQ(caption, L"Beta (Small)");
    EXPECT_EQ(alpha->GetNarrowTitle(), "Alpha");
    ASSERT_NE(alpha->GetIcon(), nullptr);
    EXPECT_EQ(sprites.NameOf(alpha->GetIcon()->Picture()), "8508.dds") << "won at difficulty 1";
    EXPECT_EQ(beta->GetIcon(), nullptr);
    EXPECT_EQ(alpha->GetWidth(), list->itemWidth);
    EXPECT_EQ(list->GetHeight(), 64);
    // No row was clicked by the test, so this entry comes from building the list.
    EXPECT_EQ(selected, (std::vector<std::string>{"alpha.scl"})) << "the first row is clicked";
    list->RemoveFromParent();
}

TEST_F(ScenarioList2Test, SelectByNameIsExact) {
    // The sort order is the code of the name's first letter, 97, 98 and 99, which puts the rows in
    // the order a, b, c.
    for (const char* name : {"a.scl", "b.scl", "c.scl"})
        folders.WriteScript("net", name, fetest::ScriptSpec(name, name[0]));
    XScenarioList2* list = List();
    // Drops the click made while the list was built, leaving those of SelectByName.
    selected.clear();
    EXPECT_TRUE(list->SelectByName("c.scl"));
    EXPECT_EQ(list->GetCurrentIndex(), 2);
    // Case counts: "B.scl" does not match "b.scl". A miss returns false but still moves to row 0
    // and clicks it.
    EXPECT_FALSE(list->SelectByName("B.scl"));
    EXPECT_EQ(list->GetCurrentIndex(), 0);
    EXPECT_FALSE(list->SelectByName(nullptr));
    // One hit and two misses. The null name clicks "a.scl" again although that row is already
    // current.
    EXPECT_EQ(selected, (std::vector<std::string>{"c.scl", "a.scl", "a.scl"}));
    list->RemoveFromParent();
}

TEST_F(ScenarioList2Test, FillReordersWithoutRebuilding) {
    folders.WriteScript("net", "a.scl", fetest::ScriptSpec("A", 1));
    folders.WriteScript("net", "b.scl", fetest::ScriptSpec("B", 2));
    folders.WriteScript("net", "c.scl", fetest::ScriptSpec("C", 3));
    XScenarioList2* list = List();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"a.scl", "b.scl", "c.scl"}));
    // The ids serve as identity: finding an old id at a new index proves that the row was moved
    // and not made again.
    const std::vector<int32_t> ids = {list->GetItem(0)->id, list->GetItem(1)->id, list->GetItem(2)->id};
    list->GetItem(1)->Disable();
    // "a" becomes unavailable: its map checksum is now 0 in the information cache.
    gScenarioInfoCache["a"].status = kScenarioMapChecksumZero;
    list->Fill();
    // An unavailable scenario goes behind the available ones, even though its sort order of 1 is
    // the lowest.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b.scl", "c.scl", "a.scl"}));
    EXPECT_EQ(list->GetItem(0)->id, ids[1]);
    EXPECT_EQ(list->GetItem(2)->id, ids[0]);
    EXPECT_EQ(list->GetItem(2)->GetData(), 3);
    EXPECT_TRUE(dynamic_cast<XScenarioItem2*>(list->GetItem(0))->IsRowEnabled()) << "every row enabled again";
    EXPECT_TRUE(list->GetItem(0)->IsEnabled());
    // An empty catalogue changes nothing.
    std::filesystem::remove_all(folders.dir.path() / "scenarios/net");
    // The cache goes as well as the folder, so that no entry left by the earlier fill can stand in
    // for a deleted script.
    gScenarioInfoCache.clear();
    list->Fill();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b.scl", "c.scl", "a.scl"}));
    list->RemoveFromParent();
}

TEST_F(ScenarioList2Test, RowsEnableAndDisable) {
    auto* row = new XScenarioItem2("x.scl", L"X", L"X (Small)", 100, 0, 0, 200);
    root->AddChild(row, false);
    EXPECT_TRUE(row->IsRowEnabled());
    row->Disable();
    EXPECT_FALSE(row->IsRowEnabled());
    EXPECT_EQ(row->state, XCtrlItem::kDisabled);
    // Earlier draws are dropped so that front() and back() belong to this row.
    target.draws.clear();
    row->MoveTo(10, 20);
    row->Draw();
    ASSERT_FALSE(target.draws.empty());
    EXPECT_EQ(target.draws.front(), "sprite 850B.dds at 30,17");
    // The disabled look is drawn last, over the rest, from the row's corner. Searching backwards
    // from position 0 is a prefix test, so the size after the dash is left open.
    EXPECT_EQ(target.draws.back().rfind("stretch 8513.dds 10,20-", 0), 0u) << target.draws.back();
    row->Enable();
    EXPECT_EQ(row->state, XCtrlItem::kNormal);
    row->Select();
    target.draws.clear();
    row->Draw();
    // A selected row shifts its content one pixel right and down, from 30,17 to 31,18.
    EXPECT_EQ(target.draws.front(), "sprite 850B.dds at 31,18");
    EXPECT_EQ(target.Starting("stretch 8513").size(), 0u);
    row->RemoveFromParent();
}

TEST_F(ScenarioList2Test, NetMapIconByStatus) {
    // The length is given because a plain literal would end at its first zero byte.
    folders.WriteMap("zero.map", std::string(4, '\0'));
    folders.WriteScript("net", "fine.scl", fetest::ScriptSpec("Fine").Picture("fine_pic.dds"));
    folders.WriteScript("net", "nomap.scl", fetest::ScriptSpec("No map").Map("lost.map"));
    folders.WriteScript("net", "zero.scl", fetest::ScriptSpec("Zero").Map("zero.map"));
    folders.WriteScript("net", "short.scl", fetest::ScriptSpec("Short").NoVictory());
    folders.WriteScript("net", "badpic.scl", fetest::ScriptSpec("Bad").Picture("../x.dds"));
    struct Case {
        const char* name;
        std::wstring notice;
    } cases[] = {
        {"fine.scl", L""},
        {"nomap.scl", L"Map lost.map is missing"},
        {"zero.scl", L"Map zero.map is missing"},
        {"short.scl", L"short.scl cannot be won"},
    };
    for (const Case& c : cases) {
        XSmallMapIcon* icon = MakeNetMapIcon(c.name);
        ASSERT_NE(icon, nullptr) << c.name;
        EXPECT_EQ(Notice(icon), c.notice) << c.name;
        // The icon has no parent here, so the test has to destroy it.
        icon->Destroy();
    }
    XSmallMapIcon* fine = MakeNetMapIcon("fine.scl");
    EXPECT_EQ(sprites.NameOf(fine->Picture()), "fine_pic.dds");
    EXPECT_STREQ(fine->GetHelpText(), L"Fine");
    fine->Destroy();
    XSmallMapIcon* bad = MakeNetMapIcon("badpic.scl");
    ASSERT_NE(bad, nullptr);
    // A refused picture still gives an icon, just without a picture.
    EXPECT_EQ(bad->Picture(), nullptr);
    EXPECT_GT(folders.log.Count("Scenario picture refused"), 0);
    bad->Destroy();
    EXPECT_EQ(MakeNetMapIcon(""), nullptr);
    EXPECT_EQ(MakeNetMapIcon(nullptr), nullptr);
    // Without a script there is no icon at all, unlike a script with a missing map, which gets an
    // icon with a notice.
    EXPECT_EQ(MakeNetMapIcon("absent.scl"), nullptr);
}

TEST_F(ScenarioList2Test, SideBadgeReplacedNotAdded) {
    auto* logo = new XRaceLogoCtrl();
    root->AddChild(logo, false);
    logo->MoveTo(100, 100);
    sprites.sizes["League_badge.dds"] = {96, 100};
    const struct {
        int32_t side;
        const char* badge;
        const wchar_t* tip;
    } table[] = {{1, "League_badge.dds", L"League"}, {0, "FNU_badge.dds", L"Union"},
                 {2, "RANDOM_badge.dds", L"Random"}, {-3, "RANDOM_badge.dds", L"Random"},
                 {1, "League_badge.dds", L"League"}};
    for (const auto& c : table) {
        // The last case goes back to side 1, so returning to an earlier badge is covered too.
        logo->SetSide(c.side);
        ASSERT_EQ(logo->children.size(), 1u) << c.side;
        ASSERT_NE(logo->GetBadge(), nullptr);
        EXPECT_EQ(sprites.NameOf(logo->GetBadge()->Picture()), c.badge);
        EXPECT_STREQ(logo->GetBadge()->GetHelpText(), c.tip);
        // The badge sits 10 right of and 13 below the logo's corner at 100,100.
        EXPECT_EQ(logo->GetBadge()->rect.left, 110);
        EXPECT_EQ(logo->GetBadge()->rect.top, 113);
        // The number is kept as given: -3 shows the Random badge but is still read back as -3.
        EXPECT_EQ(logo->GetSide(), c.side);
    }
    // The logo takes the size of the last badge, the 96 x 100 registered above.
    EXPECT_EQ(logo->GetWidth(), 96);
    EXPECT_EQ(logo->GetHeight(), 100);
    logo->RemoveFromParent();
}

}  // namespace
