// The statistics dialog: its layout, the unit tables with 18 and 19 columns and the slider, a type
// the side may not buy, empty cells and money totals, the country table's rows and money, the
// title's three formats, and the keys that close it.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "ingame/hud/stats/stats_title.h"
#include "ingame/hud/stats/tolv_country_stats_ctrl.h"
#include "ingame/hud/stats/tolv_stats_dialog.h"
#include "ingame/hud/stats/tolv_unit_stats_ctrl.h"
#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/lists/tiled_slider.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/window_tree.h"

namespace {

std::wstring ShownText(const XTextCtrlEx* label) {
    std::wstring text;
    if (!label) return L"<none>";
    for (const XTextCtrlEx::XLine& line : label->Lines()) text += line.label ? line.label->GetText() : L"";
    return text;
}

// Starts with 19 types for side 1 and 10 for side 2. A test that needs other numbers calls
// SetTypes again before it builds its dialog.
class StatsDialogTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        SetTypes(19, 10);
        gametest::SetUpBoard(game, 30, 20, 3);
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        SetScreenSize(1024, 768);
    }
    void TearDown() override {
        // Also removes the formats that a test has overwritten under these keys, so they do not
        // reach the next test.
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        ControlsFixture::TearDown();
    }
    // Side 1's faction: the first types; side 2's: the next ones; the rest belong to neither.
    void SetTypes(int32_t sideOneTypes, int32_t sideTwoTypes) {
        ResetUnitDescs();
        for (int32_t type = 0; type < 43; ++type) {
            UNIT* d = logic_getUnitDescP(type);
            d->type = type;
            // With 19 and 10, types 0 to 18 get race 1, types 19 to 28 race 0, and types 29 to 42
            // race 7.
            d->race = type < sideOneTypes ? 1 : type < sideOneTypes + sideTwoTypes ? 0 : 7;
            // Gives each type its own price, so a money total shows which types went into it: type
            // 1 costs 11 and type 2 costs 12.
            d->value = 10 + type;
            d->HP = 10;
            d->small_icon_id = "icon_" + std::to_string(type) + ".dds";
            d->scn_name = "unit_" + std::to_string(type);
        }
    }
    // The place follows from the id, so ids below 100 never share a field: id 11 stands at 2, 2
    // and id 16 would stand at 12, 2. The unit has half of its type's hit points, which must not
    // lower its value in the totals.
    XUnit* Unit(int32_t type, int32_t id, int32_t side) {
        XUnit* u = gametest::AddUnit(game, type, id, XPOS{2 * (id % 10), 2 * (id / 10) % 20}, false);
        u->side = side;
        u->hitPoints = 5;
        return u;
    }

    // The bars between the place holders make an empty argument visible, as in "VS Alpha|Beta||3",
    // where the third text is empty.
    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"stats_vs_ai", L"AI %s|%s|%s|%s|%d"},
        {"inet_stats_vs", L"NET %d|%s|%s|%s|%d"},
        {"stats_vs", L"VS %s|%s|%s|%d"},
        {"diff_02", L"Normal"},
        {"stddb_ok", L"OK"},
    };
    XGameData game;
    // Must stay declared before log, which is built from this folder's path.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

// The table has room for 18 columns, so 19 types are the first number that hides one and brings up
// the slider.
TEST_F(StatsDialogTest, EighteenColumnsNeedNoSliderNineteenDo) {
    for (int32_t types : {18, 19}) {
        SCOPED_TRACE(types);
        SetTypes(types, 10);
        auto* dialog = new XTolvStatsDialog(1, &game);
        XTolvUnitStatsCtrl* own = dialog->LocalUnits();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->ColumnCount(), types);
        EXPECT_EQ(own->HiddenColumns(), types - 18);
        EXPECT_EQ(own->NeedsScrolling(), types == 19);
        EXPECT_EQ(dialog->Slider() != nullptr, types == 19);
        for (int32_t k = 0; k < types; ++k) {
            const XTolvUnitStatsCtrl::XColumn& c = own->Columns()[static_cast<size_t>(k)];
            // A column exists for each type, shown or not; a hidden one merely has no parent.
            EXPECT_EQ(c.icon->parent != nullptr, k < 18) << k;
            if (k < 18) {
                // The columns are 34 apart, so the last one that fits, k = 17, starts at 106 + 578
                // = 684.
                EXPECT_EQ(c.icon->rect.left - own->rect.left, 106 + 34 * k);
                EXPECT_EQ(c.icon->rect.top - own->rect.top, 3);
                EXPECT_EQ(c.alive->rect.top - own->rect.top, 38);
                EXPECT_EQ(c.lost->rect.top - own->rect.top, 65);
            }
        }
        if (types == 19) {
            XTiledSliderBar* slider = dialog->Slider();
            // The slider begins under the first column: the table stands at 5 and its first column
            // at 106, which makes 111.
            EXPECT_EQ(slider->rect.left - dialog->rect.left, 111);
            EXPECT_EQ(slider->rect.top - dialog->rect.top, 234);
            EXPECT_EQ(slider->GetWidth(), 610);
            dialog->ScrollUnitStats(1);
            // Scrolling attaches and moves the icons but keeps the order of the columns, so an
            // index means the same type before and after.
            const auto& columns = own->Columns();
            EXPECT_EQ(columns[0].icon->parent, nullptr);
            for (int32_t k = 1; k < 19; ++k) {
                ASSERT_EQ(columns[static_cast<size_t>(k)].icon->parent, own) << k;
                EXPECT_EQ(columns[static_cast<size_t>(k)].icon->rect.left - own->rect.left, 106 + 34 * (k - 1));
            }
            // With one hidden column only 0 and 1 are valid positions. The table stands at 1, and
            // these must leave it there; even -1 does not take it back to the start.
            for (int32_t position : {2, 3, -1}) {
                dialog->ScrollUnitStats(position);
                EXPECT_EQ(columns[0].icon->parent, nullptr) << position;
                EXPECT_EQ(columns[18].icon->rect.left - own->rect.left, 106 + 34 * 17) << position;
            }
            dialog->ScrollUnitStats(0);
            EXPECT_EQ(columns[0].icon->parent, own);
            EXPECT_EQ(columns[18].icon->parent, nullptr);
            // The opponent's table has nothing hidden and is never scrolled.
            EXPECT_FALSE(dialog->OpponentUnits()->NeedsScrolling());
        }
        dialog->Destroy();
    }
}

// A lost unit is one that was recorded as set up but does not live any more, whether it is gone
// from the game or still there with no hit points.
TEST_F(StatsDialogTest, CountsMoneyAndTypesTheSideMayNotBuy) {
    SetTypes(5, 5);
    // Set up in earlier turns: the units below and a type 1 that was lost.
    const struct {
        // Id 16 is recorded but gets no unit below, so it is the lost one of type 1.
        int32_t type, id, country;
    } setups[] = {{1, 11, 1}, {1, 12, 1}, {1, 16, 1}, {2, 14, 1}, {3, 13, 1}, {7, 15, 2}};
    for (const auto& s : setups) gametest::RecordSetup(game.GetPreviousHistory(), s.type, s.country, s.id);
    Unit(1, 11, 1);
    Unit(1, 12, 1);
    Unit(3, 13, 1);
    XUnit* dead = Unit(2, 14, 1);
    // The unit stays in the game with 0 hit points. It has to count as lost and not as alive.
    dead->hitPoints = 0;
    Unit(7, 15, 2);
    game.SetPurchaseRestriction(game.GetLocalSide(), 0, 3, 0);  // type 3 not for the local side

    auto* dialog = new XTolvStatsDialog(1, &game);
    XTolvUnitStatsCtrl* own = dialog->LocalUnits();
    std::vector<int32_t> types;
    for (const auto& c : own->Columns()) types.push_back(c.type);
    // From here on the index and the type part company: the fourth column holds type 4.
    EXPECT_EQ(types, (std::vector<int32_t>{0, 1, 2, 4})) << "type 3 is absent though a unit of it lives";
    EXPECT_EQ(ShownText(own->Columns()[1].alive), L"2");
    EXPECT_EQ(ShownText(own->Columns()[0].alive), L"") << "0 leaves the cell empty";
    EXPECT_EQ(ShownText(own->Columns()[0].lost), L"");
    EXPECT_EQ(ShownText(own->Columns()[1].lost), L"1");
    EXPECT_EQ(ShownText(own->Columns()[2].lost), L"1") << "the dead unit";
    // Two living units of type 1 at 11 each. The living unit of type 3 would add 13, but its
    // column is absent and so is its value.
    EXPECT_EQ(own->ArmyValue(), 2 * 11);
    EXPECT_EQ(ShownText(own->ArmyTotal()), L"$22");
    // One lost unit of type 1 and one of type 2: 11 + 12 = 23.
    EXPECT_EQ(ShownText(own->LossTotal()), L"$23");
    EXPECT_EQ(ShownText(dialog->OpponentUnits()->LossTotal()), L"$0") << "money always shows";
    EXPECT_EQ(own->rect.left - dialog->rect.left, 5);
    EXPECT_EQ(own->rect.top - dialog->rect.top, 57);
    XTolvUnitStatsCtrl* theirs = dialog->OpponentUnits();
    EXPECT_EQ(theirs->rect.top - dialog->rect.top, 144);
    EXPECT_EQ(theirs->ColumnCount(), 5);
    // Side 2's types are 5 to 9, so its third column is type 7, and the one unit is worth 10 + 7 =
    // 17.
    EXPECT_EQ(ShownText(theirs->Columns()[2].alive), L"1");  // type 7
    EXPECT_EQ(theirs->ArmyValue(), 17);
    EXPECT_EQ(dialog->Slider(), nullptr);
    dialog->Destroy();
}

TEST_F(StatsDialogTest, CountryRowsAndTheirMoney) {
    // Sets the fields that decide a country's row and column. The country has to exist already,
    // and the revenue is left alone, which is why the loop below creates the countries with a
    // revenue of 0.
    auto country = [&](int32_t id, int32_t size, int32_t alliance, int32_t disclosed, int32_t owner) {
        XCountry* c = game.GetCountries().Get(id);
        c->bank = 0;
        c->sizeClass = size;
        c->allianceSide = alliance;
        c->disclosed = disclosed;
        c->capitalOwnerSide = owner;
        return c;
    };
    for (int32_t id = 1; id <= 4; ++id) game.GetCountries().Create(id)->totalRevenue = 0;
    // One country can count in two rows: this one is in row 0 as controlled and in row 2 as a
    // disclosed ally.
    XCountry* a = country(1, kSizeLarge, 1, 1, 1);  // controlled by 1, disclosed ally
    a->bank = 30;
    a->totalRevenue = 5;
    country(2, kSizeSmall, 1, 0, 0);               // secret ally of 1
    country(3, kSizeMedium, 2, 0, 0);              // secret ally of 2
    // Counts for side 2 in row 0, since side 2 holds it, and for side 1 in row 3 as lost. Although
    // disclosed it stays out of side 1's row 2, whose money is the 18 of the large country alone.
    XCountry* lost = country(4, kSizeMedium, 1, 1, 2);  // ally of 1 conquered by 2, held by 2
    lost->conquerorSide = 2;
    lost->bank = 4;

    auto* dialog = new XTolvStatsDialog(1, &game);
    XTolvCountryStatsCtrl* table = dialog->Countries();
    EXPECT_EQ(table->rect.left - dialog->rect.left, 5);
    EXPECT_EQ(table->rect.top - dialog->rect.top, 247);
    const int32_t offsets[4] = {0, 48, 98, 148};
    for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(XTolvCountryStatsCtrl::RowOffset(n), offsets[n]);
    // The arguments are side, row and size. Side 0 is the local side, here side 1, and side 1 is
    // the opponent.
    EXPECT_EQ(table->Count(0, 0, kSizeLarge), 1);
    EXPECT_EQ(table->Count(1, 0, kSizeMedium), 1);
    EXPECT_EQ(table->Count(0, 1, kSizeSmall), 1);
    EXPECT_EQ(table->Count(1, 1, kSizeMedium), 1);
    EXPECT_EQ(table->Count(0, 2, kSizeLarge), 1);
    EXPECT_EQ(table->Count(0, 3, kSizeMedium), 1);
    // Row 0: bank plus remaining revenue; the other rows: 8, 12, 18 a country.
    EXPECT_EQ(table->Money(0, 0), 35);
    EXPECT_EQ(table->Money(1, 0), 4);
    EXPECT_EQ(table->Money(0, 1), 8);
    EXPECT_EQ(table->Money(1, 1), 12);
    EXPECT_EQ(table->Money(0, 2), 18);
    EXPECT_EQ(table->Money(0, 3), 12);
    // The opponent has no disclosed ally: the money still shows a zero, while the count is left
    // blank.
    EXPECT_EQ(ShownText(table->MoneyText(1, 2)), L"$0");
    EXPECT_EQ(ShownText(table->CountText(1, 2, 0)), L"");
    EXPECT_EQ(ShownText(table->CountText(0, 0, 2)), L"1");
    const struct {
        // The sides' lines begin at 36 and 60 and move down by the row's offset: side 1 in row 2
        // is at 60 + 98 = 158, side 0 in row 3 at 36 + 148 = 184. The size columns are 189 apart,
        // from 150 over 339 to 528.
        int32_t side, row, size, x, y;
    } places[] = {{0, 0, 0, 150, 36}, {1, 0, 0, 150, 60}, {0, 1, 1, 339, 84}, {1, 2, 2, 528, 158}, {0, 3, 2, 528, 184}};
    for (const auto& p : places) {
        const XTextCtrlEx* t = table->CountText(p.side, p.row, p.size);
        EXPECT_EQ(t->rect.left - table->rect.left, p.x) << p.side << p.row << p.size;
        EXPECT_EQ(t->rect.top - table->rect.top, p.y) << p.side << p.row << p.size;
        EXPECT_EQ(t->GetWidth(), p.size == 2 ? 190 : 185);
    }
    EXPECT_EQ(table->MoneyText(1, 3)->rect.left - table->rect.left, 718);
    EXPECT_EQ(table->MoneyText(1, 3)->rect.top - table->rect.top, 60 + 148);
    dialog->Destroy();
}

// An AI level of 0 or more decides first, so a game with level 2 and id 77 still gets the AI
// title. Only without an AI does a game id other than 0 choose the network format.
TEST_F(StatsDialogTest, TitleFormatsByGameKind) {
    const struct {
        // Level -1 stands for no AI, and level 2 shows the text of "diff_02". Mode flag 0x800 puts
        // the map's name in the third place, which is empty without it.
        int32_t aiLevel, gameId, modes;
        const wchar_t* title;
    } cases[] = {
        {2, 0, 0, L"AI Alpha|Beta||Normal|3"},
        {2, 77, 0, L"AI Alpha|Beta||Normal|3"},
        {-1, 77, 0, L"NET 77|Alpha|Beta||3"},
        {-1, 0, 0, L"VS Alpha|Beta||3"},
        {-1, 0, 0x800, L"VS Alpha|Beta|sample planet|3"},
    };
    game.GetPlayerBySide(1).SetName(L"Alpha");
    game.GetPlayerBySide(2).SetName(L"Beta");
    // The map's name is kept even though no such map exists here.
    game.LoadMap("sample planet.map", nullptr, false, nullptr);
    gametest::RecordEndTurns(game.GetPreviousHistory(), 1, 3);
    gametest::RecordEndTurns(game.GetMainHistory(), 2, 1);
    for (const auto& tc : cases) {
        // All three are set for each row, so that nothing of the row before can choose the format.
        game.SetAILevel(tc.aiLevel);
        game.SetGameId(tc.gameId);
        game.SetModeFlags(tc.modes);
        EXPECT_EQ(StatsTitle(game), tc.title);
    }
    // A title that is a key of the text table (what a replay may hold) shows its text.
    game.SetModeFlags(0);
    // With the mode flags at 0 the third place would be empty; the scenario title fills it, here
    // after being looked up as a key.
    game.SetScenarioTitle("scn_stats_test_title");
    gTextTable["scn_stats_test_title"] = L"Duel";
    EXPECT_EQ(StatsTitle(game), L"VS Alpha|Beta|Duel|3");
    gTextTable.erase("scn_stats_test_title");
    game.SetScenarioTitle("");
    // A format that asks for more than it gets keeps its place holders and logs once.
    gTextTable["stats_vs"] = L"VS %s|%s|%s|%d|%s";
    game.SetModeFlags(0);
    EXPECT_EQ(StatsTitle(game), L"VS Alpha|Beta||3|%s");
    // A long text makes a long title: nothing is cut at 1024 characters.
    gTextTable["stats_vs"] = std::wstring(2000, L'x') + L" %s|%s|%s|%d";
    EXPECT_EQ(StatsTitle(game), std::wstring(2000, L'x') + L" Alpha|Beta||3");
}

TEST_F(StatsDialogTest, LayoutAndClosingKeys) {
    // 13, 27 and 32 are Enter, Escape and the space bar, which must close the dialog. 65 is the
    // letter A, which must not.
    for (uint32_t key : {13u, 27u, 32u, 65u}) {
        auto* dialog = new XTolvStatsDialog(0, &game);
        EXPECT_EQ(dialog->GetWidth(), 800);
        EXPECT_EQ(dialog->GetHeight(), 600);
        EXPECT_EQ(dialog->rect.left, (1024 - 800) / 2);
        EXPECT_EQ(dialog->rect.top, (768 - 600) / 2);
        XButtonsBlock* ok = dialog->Buttons();
        ASSERT_EQ(ok->GetButtonCount(), 1);
        // The strip is centred by its real width, which depends on the button in it.
        EXPECT_EQ(ok->rect.left - dialog->rect.left, (800 - ok->GetWidth()) / 2);
        EXPECT_EQ(ok->rect.top - dialog->rect.top, 533);
        EXPECT_EQ(dialog->Title()->rect.left - dialog->rect.left, 18);
        EXPECT_EQ(dialog->Title()->rect.top - dialog->rect.top, 30);
        int pumps = 0;
        bool neededOk = false;
        // Runs inside the loop of DoModal. The first pump sends the key; if that closes the
        // dialog, the third is never reached and neededOk stays false. For the letter A the third
        // pump closes it through OnOk.
        nullWindow->onPump = [&](int) {
            ++pumps;
            if (pumps == 1) dialog->OnChar(key);
            if (pumps == 3) {
                neededOk = true;
                dialog->OnOk();
            }
            // Ends the loop if neither the key nor OnOk closed the dialog. The check below then
            // fails on the count, and the test does not hang.
            if (pumps > 50) engine->exitLoop(1);
        };
        dialog->DoModal(true);
        EXPECT_EQ(neededOk, key == 65) << key;
        EXPECT_LT(pumps, 50);
        // The function holds references to dialog, pumps and neededOk, which end with this round
        // of the loop, so it must be unhooked before then.
        nullWindow->onPump = nullptr;
    }
}

}  // namespace
