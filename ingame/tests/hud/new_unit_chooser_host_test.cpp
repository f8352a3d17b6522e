// The game's chooser host: its answers from the running screen's game (faction, phase, purchase
// rights, enterable hexes, money by phase, the count of set-up hexes) and, without a screen,
// nothing at all.
#include <gtest/gtest.h>

#include "ingame/hud/new_unit_chooser_host.h"
#include "ingame/tests/hud/new_unit_chooser_test_support.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"

namespace {

using ingametest::ScreenFixture;

constexpr int32_t kHostCountry = 3;
constexpr int32_t kShipType = 4;  // naval, price 9, the local side's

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
    EXPECT_FALSE(host.CountryExists(kHostCountry));
    EXPECT_FALSE(host.IsPurchaseAllowed(kShipType, kHostCountry));
    EXPECT_FALSE(host.HasEnterableHex(kHostCountry, 8));
    EXPECT_EQ(host.GuerrillaMoney(kHostCountry), 0);
    EXPECT_EQ(host.AvailableMoney(kHostCountry), 0);
    EXPECT_EQ(host.OnNewUnitTypeChosen(kHostCountry, *GetUnitDesc(kShipType), false), 0);
    host.ClearMoveRange();
    host.ShowUnitTypeInfo(kShipType);
    host.HideUnitInfo();
}

TEST_F(NewUnitChooserHostTest, AnswersFromTheScreensGame) {
    auto* screen = NewScreen();
    screen->SetGame(BareGame(0x20, 4));
    XGameData& game = *screen->GetGame();
    // A disclosed ally of the local side with two hexes of water.
    XCountry* country = game.GetCountries().Create(kHostCountry);
    ASSERT_NE(country, nullptr);
    country->allianceSide = game.GetLocalSide();
    country->disclosed = 1;
    country->disclosureMoney = 9;
    country->guerillaMoney = 4;
    for (XPOS hex : {XPOS{4, 4}, XPOS{6, 4}}) {
        game.GetGrid().SetCountryId(hex.x, hex.y, kHostCountry);
        country->waterHexes.push_back(hex);
    }

    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    EXPECT_TRUE(host.IsScreenRunning());
    EXPECT_EQ(host.LocalFaction(), game.GetLocalPlayer().GetFaction());
    EXPECT_EQ(host.CurrentPhase(), 4);
    EXPECT_TRUE(host.CountryExists(kHostCountry));
    EXPECT_FALSE(host.CountryExists(kHostCountry + 1));
    EXPECT_FALSE(host.CountryExists(0));
    EXPECT_TRUE(host.HasEnterableHex(kHostCountry, 8));
    EXPECT_FALSE(host.HasEnterableHex(kHostCountry, 0));
    EXPECT_FALSE(host.HasEnterableHex(kHostCountry + 1, 8));
    EXPECT_EQ(host.AvailableMoney(kHostCountry), 9);
    EXPECT_EQ(host.GuerrillaMoney(kHostCountry), 4);

    // Both water hexes take the ship while the money covers its price.
    const UNIT& ship = *GetUnitDesc(kShipType);
    EXPECT_EQ(host.OnNewUnitTypeChosen(kHostCountry, ship, false), 2);
    country->disclosureMoney = 8;
    EXPECT_EQ(host.OnNewUnitTypeChosen(kHostCountry, ship, false), 0);
    // The both-sides mode counts one for any existing country.
    screen->bothSidesMode = 1;
    EXPECT_TRUE(host.IsBothSidesMode());
    EXPECT_EQ(host.OnNewUnitTypeChosen(kHostCountry, ship, false), 1);
    EXPECT_EQ(host.OnNewUnitTypeChosen(kHostCountry + 1, ship, false), 0);
    screen->bothSidesMode = 0;

    // Purchase rights are the local side's row.
    EXPECT_TRUE(host.IsPurchaseAllowed(kShipType, kHostCountry));
    game.SetPurchaseRestriction(game.GetLocalSide(), 0, kShipType, kHostCountry);
    EXPECT_FALSE(host.IsPurchaseAllowed(kShipType, kHostCountry));
    EXPECT_FALSE(host.IsPurchaseAllowed(100, kHostCountry));
}

}  // namespace
