// The country panel: the status and control pictures, their tool tips and the five money values
// of a table of country records; the shield; the blinking of the value being spent.
#include "ingame/hud/country_ctrl.h"

#include <functional>

#include "ingame/hud/logo_ctrl.h"
#include "ingame/hud/money_ctrl.h"
#include "ingame/tests/hud/right_panel_test_support.h"
#include "model/game_phases.h"
#include "ui/controls/pictures/icon.h"

namespace {

using rightpaneltest::PanelFixture;

// A hidden value is checked twice: GetValue must return -1 and IsValueVisible must be false. A
// field that merely stops drawing but keeps its old number would fail the first check.
constexpr int32_t H = -1;  // hidden value
// The rows add their second country under id 7, so it does not collide with this one.
constexpr int32_t kShown = 3;  // the country the case shows

// One row of the table. setUp changes the fresh record of country 3, and the game around it,
// before the panel reads them; the remaining members are what the panel must then report. The
// values stand in the panel's order: bank, disclose money or contribution, guerrilla money,
// revenue dose, revenue turns left.
struct CountryCase {
    const char* what;
    std::function<void(XGameData&, XCountry&)> setUp;
    int32_t status;
    const char* statusTip;
    int32_t control;
    const char* controlTip;
    int32_t values[XCountryCtrl::kValueCount];
    const char* secondTip;
    bool shield;
};

// Creates a record with its money fields at zero, so a row sets just the amounts it is about.
// Fields not assigned here, such as disclosed, invaderSide and conquerorSide, keep what Create
// gives them. The reference points into the game's own table, which is cleared before the next
// row, so it must not be kept beyond its row.
XCountry& AddCountry(XGameData& game, int32_t id, int32_t size, int32_t alliance) {
    XCountry* c = game.GetCountries().Create(id);
    c->sizeClass = size;
    c->allianceSide = alliance;
    c->bank = 0;
    c->totalRevenue = 0;
    c->revenueDose = 0;
    c->contribution = 0;
    c->guerillaMoney = 0;
    c->disclosureMoney = 0;
    return *c;
}

// Makes the country an open ally of the side, which also holds its capital. Rows about a conquest
// call this first and then overwrite capitalOwnerSide; the other way round, the conqueror's hold
// on the capital would be lost.
void Disclose(XCountry& c, int32_t side) {
    c.allianceSide = side;
    c.disclosed = 1;
    c.capitalOwnerSide = side;
}

// Side 1 is the local player, side 2 the opponent and 0 neither. In these rows the shield and the
// tt_indemnity tip go together: both appear where the country is disclosed and its disclosureMoney
// is 0, whichever of the two sides it belongs to.
const CountryCase kCountryCases[] = {
    {"untouched, the opponent has no secret ally of its size: neutral; revenue 7 at 3 shows 3 and 2",
     [](XGameData&, XCountry& k) {
         // The dose of 3 is shown as it is, and the turns left are the whole doses in the total: 7
         // / 3 gives 2. The bank of 5 and the disclose money of 8 are set to prove that they stay
         // hidden here.
         k.totalRevenue = 7;
         k.revenueDose = 3;
         k.disclosureMoney = 8;
         k.bank = 5;
     },
     8, "tt_neutral", 8, "tt_neutral_control", {H, H, H, 3, 2}, "tt_secret_army", false},
    {"no revenue left shows neither revenue value",
     [](XGameData&, XCountry& k) {
         // The dose is still 3, but a total of 0 hides it along with the turns left.
         k.totalRevenue = 0;
         k.revenueDose = 3;
     },
     8, "tt_neutral", 8, "tt_neutral_control", {H, H, H, H, H}, "tt_secret_army", false},
    {"own secret ally: its disclose money, plus 2 for the local player's bonus",
     [](XGameData& g, XCountry& k) {
         k.allianceSide = 1;
         k.disclosureMoney = 8;
         // The flag 0x40 on the owner's player adds 2 to the disclose money: 8 + 2 = 10.
         g.GetLocalPlayer().flags = 0x40;
     },
     0, "tt_my_secret", 8, "tt_neutral_control", {H, 10, H, H, H}, "tt_secret_army", false},
    {"neutral while the opponent may still have a secret ally of its size: possible, money revealed",
     [](XGameData& g, XCountry& k) {
         k.disclosureMoney = 12;
         // Country 7 has the same size class and is the opponent's secret ally, so the local side
         // cannot tell which of the two it is. The neutral country is therefore shown as possible,
         // with its 12.
         AddCountry(g, 7, 0, 2);
     },
     7, "tt_en_possible", 8, "tt_neutral_control", {H, 12, H, H, H}, "tt_secret_army", false},
    {"the opponent's secret ally while another country is open: still only possible",
     [](XGameData& g, XCountry& k) {
         k.allianceSide = 2;
         k.disclosureMoney = 12;
         // Two countries of size class 0 are open and one of them is the opponent's ally, so 1
         // against 2 leaves the answer uncertain.
         AddCountry(g, 7, 0, 0);
     },
     7, "tt_en_possible", 8, "tt_neutral_control", {H, 12, H, H, H}, "tt_secret_army", false},
    {"the opponent's secret ally once its allies equal the open countries: secret, with its bonus",
     [](XGameData& g, XCountry& k) {
         k.allianceSide = 2;
         k.disclosureMoney = 12;
         AddCountry(g, 7, 1, 0);  // another size class does not count
         // With country 7 in another size class, the count is one ally against one open country,
         // which makes the secret certain. The opponent's flag then gives 12 + 2 = 14.
         g.GetOpponent().flags = 0x40;
     },
     1, "tt_en_secret", 8, "tt_neutral_control", {H, 14, H, H, H}, "tt_secret_army", false},
    {"neutral country the opponent invaded: neutral though the opponent has secret allies",
     [](XGameData& g, XCountry& k) {
         // The invasion settles the status as neutral: country 7 would otherwise turn it into
         // possible, as in the row with 12 above. The opponent's hold on the capital gives the
         // control picture, and the bank of 6 becomes visible.
         k.invaderSide = 2;
         k.capitalOwnerSide = 2;
         k.bank = 6;
         AddCountry(g, 7, 0, 2);
     },
     8, "tt_neutral", 3, "tt_en_control", {6, H, H, H, H}, "tt_secret_army", false},
    {"own disclosed ally without money: the shield, the indemnity tip and no second value",
     [](XGameData&, XCountry& k) {
         Disclose(k, 1);
         k.bank = 15;
     },
     2, "tt_my_disclosed", 2, "tt_my_control", {15, H, H, H, H}, "tt_indemnity", true},
    {"conquered by the local side: defeated in the opponent's colours, its contribution shown",
     [](XGameData&, XCountry& k) {
         Disclose(k, 2);
         k.conquerorSide = 1;
         k.capitalOwnerSide = 1;
         // For a country the local side has conquered, the second value carries the contribution
         // instead of the disclose money.
         k.contribution = 5;
     },
     5, "tt_en_defeated", 2, "tt_my_control", {H, 5, H, H, H}, "tt_indemnity", true},
    {"conquered by the opponent: defeated in the local colours",
     [](XGameData&, XCountry& k) {
         Disclose(k, 1);
         k.conquerorSide = 2;
         k.capitalOwnerSide = 2;
         k.disclosureMoney = 4;
     },
     4, "tt_my_defeated", 3, "tt_en_control", {H, 4, H, H, H}, "tt_secret_army", false},
    {"the opponent's disclosed ally: guerrilla money with the opponent's bonus",
     [](XGameData& g, XCountry& k) {
         Disclose(k, 2);
         // The 4 stays out of sight for the opponent's disclosed ally, yet being above zero it
         // keeps the shield off.
         k.disclosureMoney = 4;
         k.guerillaMoney = 3;
         // The flag 0x80 raises the guerrilla money as 0x40 does the disclose money: 3 + 2 = 5.
         g.GetOpponent().flags = 0x80;
     },
     3, "tt_en_disclosed", 3, "tt_en_control", {H, H, 5, H, H}, "tt_secret_army", false},
    {"territory disputed by the local invader's guerrillas",
     [](XGameData&, XCountry& k) {
         k.invaderSide = 1;
         k.capitalOwnerSide = 1;
         // Guerrilla money in a country the local side has invaded turns the control picture from
         // the local one into the disputed one. No bonus flag is set, so the 4 is shown unchanged.
         k.guerillaMoney = 4;
         k.bank = 2;
     },
     8, "tt_neutral", 9, "tt_disputed_control", {2, H, 4, H, H}, "tt_secret_army", false},
    {"out of play: the disabled picture twice and no values at all",
     [](XGameData&, XCountry& k) {
         Disclose(k, 1);
         // Being disabled overrides the pictures and hides the bank, guerrilla and revenue values
         // set below, while the shield and its tip still follow the disclosure.
         k.disabled = 1;
         k.bank = 9;
         k.guerillaMoney = 2;
         k.totalRevenue = 6;
         k.revenueDose = 2;
     },
     10, "tt_disabled_country", 10, "tt_disabled_country", {H, H, H, H, H}, "tt_indemnity", true},
    {"replay: the view of both sides, without a status tip",
     [](XGameData& g, XCountry& k) {
         // The mode is set on the shared game, so the loop below resets the mode flags before each
         // row.
         g.SetModeFlags(kModeReplay);
         k.disclosureMoney = 8;
         AddCountry(g, 7, 0, 2);
     },
     7, "", 8, "tt_neutral_control", {H, 8, H, H, H}, "tt_secret_army", false},
};

// Lets tips be compared with plain literals. A null pointer gives an empty string, and each wide
// character is cut to one char, so the result is faithful only for texts of single-byte characters
// such as these tip keys.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p) out.push_back(static_cast<char>(*p));
    return out;
}

class CountryCtrlTest : public PanelFixture {};

// One panel serves all the rows, so a picture, tip or value left over from the previous row shows
// up as a failure in the next.
TEST_F(CountryCtrlTest, ShowsPicturesTipsAndValuesOfEachCountry) {
    auto* panel = new XCountryCtrl();
    root->AddChild(panel, false);
    for (const CountryCase& c : kCountryCases) {
        SCOPED_TRACE(c.what);
        // The game is shared too: countries, mode and both players' flags go back to nothing
        // before setUp, or the bonus and replay rows would leak into later ones.
        game->GetCountries().Clear();
        game->SetModeFlags(0);
        game->GetLocalPlayer().flags = 0;
        game->GetOpponent().flags = 0;
        XCountry& k = AddCountry(*game, kShown, 0, 0);
        k.SetName("Country_Three");
        c.setUp(*game, k);
        panel->ShowCountry(kShown, game.get());

        EXPECT_EQ(panel->StatusLogo()->GetPicture(), c.status);
        EXPECT_EQ(Narrow(panel->StatusLogo()->GetHelpText()), c.statusTip);
        EXPECT_EQ(panel->ControlLogo()->GetPicture(), c.control);
        EXPECT_EQ(Narrow(panel->ControlLogo()->GetHelpText()), c.controlTip);
        for (int32_t i = 0; i < XCountryCtrl::kValueCount; ++i) {
            EXPECT_EQ(panel->MoneyValue(i)->GetValue(), c.values[i]) << "value " << i;
            EXPECT_EQ(panel->MoneyValue(i)->IsValueVisible(), c.values[i] >= 0) << "value " << i;
        }
        EXPECT_EQ(Narrow(panel->MoneyIcon(1)->GetHelpText()), c.secondTip);
        EXPECT_EQ(Narrow(panel->MoneyIcon(0)->GetHelpText()), "tt_treasure");
        EXPECT_EQ(Narrow(panel->MoneyIcon(4)->GetHelpText()), "tt_revenue_turns_left");
        EXPECT_EQ(panel->HasShield(), c.shield);
        EXPECT_EQ(panel->LastCountryId(), kShown);
    }
    panel->RemoveFromParent();
}

// The panel first shows a country with a name, money and a shield, so that the clearing has
// something to remove.
TEST_F(CountryCtrlTest, NoCountryClearsAllButTheShield) {
    auto* panel = new XCountryCtrl();
    root->AddChild(panel, false);
    XCountry& k = AddCountry(*game, kShown, 0, 0);
    Disclose(k, 1);
    k.bank = 3;
    k.SetName("Country_Three");
    panel->ShowCountry(kShown, game.get());
    ASSERT_TRUE(panel->HasShield());
    EXPECT_NE(panel->NameText(), L"");

    // Both ways of having no country are tried: an id that is not in the game's table, and no game
    // at all. The requested id is remembered in either case.
    for (XGameData* g : {game.get(), static_cast<XGameData*>(nullptr)}) {
        panel->ShowCountry(99, g);
        EXPECT_EQ(panel->LastCountryId(), 99);
        EXPECT_EQ(panel->StatusLogo()->GetPicture(), XLogoCtrl::kNone);
        EXPECT_EQ(panel->ControlLogo()->GetPicture(), XLogoCtrl::kNone);
        EXPECT_EQ(Narrow(panel->StatusLogo()->GetHelpText()), "");
        EXPECT_EQ(panel->NameText(), L"");
        for (int32_t i = 0; i < XCountryCtrl::kValueCount; ++i) EXPECT_FALSE(panel->MoneyValue(i)->IsValueVisible());
        // The shield and its tip stay as they were.
        EXPECT_TRUE(panel->HasShield());
        EXPECT_EQ(Narrow(panel->MoneyIcon(1)->GetHelpText()), "tt_indemnity");
    }
    panel->RemoveFromParent();
}

TEST_F(CountryCtrlTest, HighlightMoneyBlinksTheValueOfThePhase) {
    auto* panel = new XCountryCtrl();
    root->AddChild(panel, false);
    // Gives one character for each value, in the panel's order, so "*.*.." means that the first
    // and third values blink.
    auto blinking = [panel] {
        std::string out;
        for (int32_t i = 0; i < XCountryCtrl::kValueCount; ++i) out += panel->MoneyValue(i)->IsBlinking() ? '*' : '.';
        return out;
    };
    // The calls add up: a phase with its own value starts it blinking without stopping the others,
    // phases 2 and 7 change nothing, and 0 stops them all. No country is shown, so the blinking
    // state does not depend on a visible value.
    panel->HighlightMoney(5);
    EXPECT_EQ(blinking(), "*....");
    panel->HighlightMoney(1);
    EXPECT_EQ(blinking(), "*.*..");
    panel->HighlightMoney(2);
    panel->HighlightMoney(7);
    EXPECT_EQ(blinking(), "*.*..");
    panel->HighlightMoney(4);
    EXPECT_EQ(blinking(), "***..");
    panel->HighlightMoney(0);
    EXPECT_EQ(blinking(), ".....");
    // Stopping must also leave the value in its plain colour, not in whatever colour the blinking
    // had reached.
    EXPECT_EQ(panel->MoneyValue(0)->CurrentColor(), 0xFFFF6901u);
    panel->RemoveFromParent();
}

TEST_F(CountryCtrlTest, BlinkingValueOfADisabledCountryStaysBlinkingButIsNotDrawn) {
    auto* panel = new XCountryCtrl();
    root->AddChildAt(500, 400, panel, false);
    XCountry& k = AddCountry(*game, kShown, 0, 0);
    Disclose(k, 1);
    k.bank = 12;
    k.disclosureMoney = 8;
    panel->ShowCountry(kShown, game.get());
    panel->HighlightMoney(5);
    // Recorded draws pile up, so they are dropped before each Draw that is examined.
    target.draws.clear();
    panel->Draw();
    // The marker 4 left of and 2 above the value, then the number centred in 60 pixels (two
    // characters of 7): x 710 + 23, y 420 + 4.
    EXPECT_EQ(target.Starting("sprite leaked_resource.dds"),
              std::vector<std::string>{"sprite leaked_resource.dds at 706,418"});
    EXPECT_EQ(target.Starting("text \"12\""), std::vector<std::string>{"text \"12\" at 733,424 #FF880000"});

    // The highlight is not switched off here, so the value still counts as blinking; it is the
    // hiding of the value that must keep both the marker and the number from being drawn.
    k.disabled = 1;
    panel->ShowCountry(kShown, game.get());
    target.draws.clear();
    panel->Draw();
    EXPECT_TRUE(panel->MoneyValue(0)->IsBlinking());
    EXPECT_TRUE(target.Starting("sprite leaked_resource.dds").empty());
    EXPECT_TRUE(target.Starting("text \"12\"").empty());
    panel->RemoveFromParent();
}

TEST_F(CountryCtrlTest, DrawsTheShieldAndTheStatusPictures) {
    auto* panel = new XCountryCtrl();
    root->AddChildAt(500, 400, panel, false);
    XCountry& k = AddCountry(*game, kShown, 0, 0);
    // The opponent's disclosed ally has picture 3 for status and for control, hence the same file
    // twice, 90 pixels apart. Its disclose money is 0, which brings out the shield.
    Disclose(k, 2);
    panel->ShowCountry(kShown, game.get());
    target.draws.clear();
    panel->Draw();
    EXPECT_EQ(target.Starting("sprite Indemnity_shield.dds"),
              std::vector<std::string>{"sprite Indemnity_shield.dds at 690,518"});
    EXPECT_EQ(target.Starting("sprite 835"),
              (std::vector<std::string>{"sprite 8353.dds at 530,440", "sprite 8353.dds at 620,440"}));
    panel->RemoveFromParent();
}

}  // namespace
