// The game's chooser host: its answers from the running screen's game (faction, phase, purchase
// rights, enterable hexes, money by phase, the count of set-up hexes) and, without a screen,
// nothing at all.
#include <gtest/gtest.h>

#include "ingame/hud/new_unit_chooser_host.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/hud/new_unit_chooser_test_support.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"
#include "ui/drop_child.h"

namespace {

using ingametest::ScreenFixture;

constexpr int32_t kChooserHostCountry = 3;
constexpr int32_t kChooserShipType = 4;  // naval, price 9, the local side's

class NewUnitChooserHostTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        choosertest::FillRoster();
    }
    void TearDown() override {
        ResetUnitDescs();
        ScreenFixture::TearDown();
    }
};

TEST_F(NewUnitChooserHostTest, NothingWithoutAScreen) {
    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    EXPECT_FALSE(host.IsScreenRunning());
    EXPECT_EQ(host.LocalFaction(), 0);
    EXPECT_FALSE(host.IsBothSidesMode());
    EXPECT_EQ(host.CurrentPhase(), 0);
    EXPECT_FALSE(host.CountryExists(kChooserHostCountry));
    EXPECT_FALSE(host.IsPurchaseAllowed(kChooserShipType, kChooserHostCountry));
    EXPECT_FALSE(host.HasEnterableHex(kChooserHostCountry, 8));
    EXPECT_EQ(host.GuerrillaMoney(kChooserHostCountry), 0);
    EXPECT_EQ(host.AvailableMoney(kChooserHostCountry), 0);
    EXPECT_EQ(host.OnNewUnitTypeChosen(kChooserHostCountry, *GetUnitDesc(kChooserShipType), false), 0);
    host.ClearMoveRange();
    host.ShowUnitTypeInfo(kChooserShipType);
    host.HideUnitInfo();
}

TEST_F(NewUnitChooserHostTest, AnswersFromTheScreensGame) {
    auto* screen = NewScreen();
    screen->SetGame(BareGame(0x20, 4));
    XGameData& game = *screen->GetGame();
    // A disclosed ally of the local side with two hexes of water.
    XCountry* country = game.GetCountries().Create(kChooserHostCountry);
    ASSERT_NE(country, nullptr);
    country->allianceSide = game.GetLocalSide();
    country->disclosed = 1;
    country->disclosureMoney = 9;
    country->guerillaMoney = 4;
    for (XPOS hex : {XPOS{4, 4}, XPOS{6, 4}}) {
        game.GetGrid().SetCountryId(hex.x, hex.y, kChooserHostCountry);
        country->waterHexes.push_back(hex);
    }

    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    EXPECT_TRUE(host.IsScreenRunning());
    EXPECT_EQ(host.LocalFaction(), game.GetLocalPlayer().GetFaction());
    EXPECT_EQ(host.CurrentPhase(), 4);
    EXPECT_TRUE(host.CountryExists(kChooserHostCountry));
    EXPECT_FALSE(host.CountryExists(kChooserHostCountry + 1));
    EXPECT_FALSE(host.CountryExists(0));
    EXPECT_TRUE(host.HasEnterableHex(kChooserHostCountry, 8));
    EXPECT_FALSE(host.HasEnterableHex(kChooserHostCountry, 0));
    EXPECT_FALSE(host.HasEnterableHex(kChooserHostCountry + 1, 8));
    EXPECT_EQ(host.AvailableMoney(kChooserHostCountry), 9);
    EXPECT_EQ(host.GuerrillaMoney(kChooserHostCountry), 4);

    // Both water hexes take the ship while the money covers its price.
    const UNIT& ship = *GetUnitDesc(kChooserShipType);
    EXPECT_EQ(host.OnNewUnitTypeChosen(kChooserHostCountry, ship, false), 2);
    country->disclosureMoney = 8;
    EXPECT_EQ(host.OnNewUnitTypeChosen(kChooserHostCountry, ship, false), 0);
    // The both-sides mode counts one for any existing country.
    screen->SetBothSidesMode(true);
    EXPECT_TRUE(host.IsBothSidesMode());
    EXPECT_EQ(host.OnNewUnitTypeChosen(kChooserHostCountry, ship, false), 1);
    EXPECT_EQ(host.OnNewUnitTypeChosen(kChooserHostCountry + 1, ship, false), 0);
    screen->SetBothSidesMode(false);

    // Purchase rights are the local side's row.
    EXPECT_TRUE(host.IsPurchaseAllowed(kChooserShipType, kChooserHostCountry));
    game.SetPurchaseRestriction(game.GetLocalSide(), 0, kChooserShipType, kChooserHostCountry);
    EXPECT_FALSE(host.IsPurchaseAllowed(kChooserShipType, kChooserHostCountry));
    EXPECT_FALSE(host.IsPurchaseAllowed(100, kChooserHostCountry));
}

TEST_F(NewUnitChooserHostTest, AScreenThatGoesIsAskedNoMore) {
    // A screen that stopped being the current one (the next scenario starts) and is then
    // destroyed: the host must not ask it afterwards.
    auto* screen = NewScreen();
    screen->SetGame(BareGame(0x20, 4));
    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    ASSERT_TRUE(host.IsScreenRunning());
    gGameMain = nullptr;
    RemoveAndDestroy(screen);
    EXPECT_FALSE(host.IsScreenRunning());
    EXPECT_EQ(host.CurrentPhase(), 0);
    EXPECT_EQ(host.LocalFaction(), 0);
    host.ClearMoveRange();
}

}  // namespace
