// Guerilla money left over in the sample hot-seat game. A purchase can leave a guerilla country
// with money that buys no unit while one of its hexes is still free: the phase then cannot end,
// and the player's way out is the rewind, which gives the purchase's money back so that it can be
// spent to the last coin. What a turn begins with can always be spent that way: every guerilla
// amount the sample content hands out is a sum of prices of land units that every unit set offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/engine_time.h"
#include "ingame/tests/engine_clock_hold.h"
#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/undo/undo_room.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/units/unit_desc.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/modal_stack.h"
#include "ui/win.h"

namespace {

constexpr int32_t kTipMustPlaceGuerillas = 48;
// Movement class of units that stand on every land hex.
constexpr int32_t kLandClass = 0;
// The extra guerilla money of a player with that ability.
constexpr int32_t kGuerillaBonus = 2;

// Whether the amount is a sum of the prices, each used any number of times.
bool Spendable(int32_t amount, const std::vector<int32_t>& prices) {
    if (amount < 0) return false;
    std::vector<bool> reached(static_cast<size_t>(amount) + 1, false);
    reached[0] = true;
    for (int32_t m = 1; m <= amount; ++m)
        for (int32_t p : prices)
            if (p > 0 && p <= m && reached[static_cast<size_t>(m - p)])
                reached[static_cast<size_t>(m)] = true;
    return reached[static_cast<size_t>(amount)];
}

class GuerillaMoneyLeftTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        PrepareSampleGame();
        if (HasFatalFailure()) return;
        clockHold.emplace(100.0f, 1.0f);
        std::unique_ptr<XGameData> game, otherSide;
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        first = game.get();
        screen = NewScreen<ingametest::RecordingScreen>();
        keep = std::make_unique<XWinRef>(screen);
        PrepareInvasion(*first);
        if (HasFatalFailure()) return;
        screen->StartGame(std::move(game), std::move(otherSide));
        // The player answers every tip with its Enter answer and closes every other modal window.
        script = [this](int) {
            clock.Advance(50);
            gEngineTime += 0.05f;
            if (auto* tip = dynamic_cast<XStdDialog*>(FrontModal())) {
                tips.push_back(tip->Row().id);
                tip->Finish(FindTip(tip->Row().id).enterAnswer);
            } else {
                ingametest::CloseFront();
            }
        };
    }
    void TearDown() override {
        XGameMain::CloseCurrent();
        keep.reset();
        ReleaseSampleGame();
        clockHold.reset();
        SampleHotSeatFixture::TearDown();
    }

    // Side 1's own country with the most guerilla money is entered by side 2, as the enemy's
    // move into it records: its guerilla money stays what the country was dealt.
    void PrepareInvasion(XGameData& game) {
        for (int32_t id = 1; id <= kMaxCountryId; ++id) {
            const XCountry* c = game.GetCountry(id);
            if (!c || c->disabled || c->capitalOwnerSide != 1 || c->landHexes.empty()) continue;
            if (countryId == 0 || c->guerillaMoney > game.GetCountry(countryId)->guerillaMoney)
                countryId = id;
        }
        ASSERT_NE(countryId, 0) << "side 1 holds no country";
        game.GetCountry(countryId)->invaderSide = 2;
        ASSERT_TRUE(game.GetCountry(countryId)->CanRaiseGuerilla(1));
    }

    XGameData& Game() { return *screen->GetGame(); }
    XCountry& Invaded() { return *Game().GetCountry(countryId); }
    int32_t Money() { return Game().GetAvailableMoney(&Invaded(), 0, 0); }

    static void Frame() {
        gEngineTime += 0.35f;
        TickWindows();
        ProcessPostedWindows();
    }
    bool WaitsForPlayer() {
        XGameData* game = screen->GetGame();
        return game && gModalStack.empty() && !game->GetMainHistory().GetCurrent() &&
               game->GetPhase() == kPhaseGuerilla;
    }
    void RunUntilPlayerMoves() {
        for (int frame = 0; frame < 2000 && !WaitsForPlayer(); ++frame) Frame();
    }

    // The player's types that can be set up on a free hex of the invaded country now, one per
    // price, each with such a hex: what the chooser offers enabled.
    std::map<int32_t, std::pair<int32_t, XPOS>> Offered() {
        std::map<int32_t, std::pair<int32_t, XPOS>> byPrice;
        const int32_t faction = Game().GetLocalPlayer().GetFaction();
        for (int32_t t = 0; t <= kLastBuyableUnitType; ++t) {
            const UNIT* desc = GetUnitDesc(t);
            if (!desc || desc->race != faction || desc->value <= 0 || byPrice.count(desc->value)) continue;
            for (const XPOS& hex : Invaded().landHexes) {
                if (Game().CanSetupUnit(hex.x, hex.y, *desc, Game().GetLocalSide(), kPhaseGuerilla)) {
                    byPrice[desc->value] = {t, hex};
                    break;
                }
            }
        }
        return byPrice;
    }
    bool HasFreeHex() {
        const auto& hexes = Invaded().landHexes;
        return std::any_of(hexes.begin(), hexes.end(),
                           [this](const XPOS& p) { return !Game().GetUnitAt(p); });
    }
    void Buy(int32_t type, XPOS hex) {
        screen->AddCommand(std::make_unique<XSetupCmd>(type, countryId, hex.x, hex.y, kPhaseGuerilla));
        RunUntilPlayerMoves();
    }
    bool PhaseRequested() {
        auto* p = dynamic_cast<XEndPhaseCmd*>(Game().GetMainHistory().GetCurrent());
        return p && p->PhaseLeft() == 0 && p->PhaseEntered() == kPhaseCombat;
    }

    ingametest::RecordingScreen* screen = nullptr;
    std::unique_ptr<XWinRef> keep;
    XGameData* first = nullptr;
    int32_t countryId = 0;
    std::vector<int32_t> tips;
    std::optional<ingametest::EngineClockHold> clockHold;
};

TEST_F(GuerillaMoneyLeftTest, MoneyThatBuysNothingKeepsThePhaseUntilThePurchaseIsRewound) {
    RunUntilPlayerMoves();
    ASSERT_TRUE(WaitsForPlayer()) << "the turn did not stop in the guerilla phase";
    ASSERT_EQ(screen->GetGame(), first);
    const int32_t dealt = Money();
    auto offered = Offered();
    ASSERT_FALSE(offered.empty());
    const int32_t cheapest = offered.begin()->first;

    // A purchase that leaves more than nothing and less than the cheapest price.
    const std::pair<int32_t, XPOS>* bought = nullptr;
    int32_t price = 0;
    for (auto it = offered.rbegin(); it != offered.rend() && !bought; ++it) {
        const int32_t left = dealt - it->first;
        if (left > 0 && left < cheapest) bought = &it->second, price = it->first;
    }
    ASSERT_NE(bought, nullptr) << "no purchase leaves less than " << cheapest << " of " << dealt;
    const XPOS hex = bought->second;
    Buy(bought->first, hex);
    ASSERT_NE(Game().GetUnitAt(hex), nullptr);
    ASSERT_EQ(Money(), dealt - price);
    EXPECT_TRUE(Offered().empty()) << "the money left still buys a unit";
    ASSERT_TRUE(HasFreeHex());

    // The player cannot end the phase: told to place guerillas, as often as asked.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_NE(screen->EndGuerillaPhase(), 1);
        EXPECT_EQ(std::count(tips.begin(), tips.end(), kTipMustPlaceGuerillas), attempt);
        EXPECT_FALSE(PhaseRequested());
        EXPECT_EQ(Game().GetPhase(), kPhaseGuerilla);
    }

    // The rewind button takes the purchase back with its money.
    screen->Undo().OnRewindButton();
    RunUntilPlayerMoves();
    ASSERT_TRUE(WaitsForPlayer());
    EXPECT_EQ(Game().GetUnitAt(hex), nullptr);
    ASSERT_EQ(Money(), dealt);

    // Spent to the last coin, dearest first among the choices that leave a spendable rest.
    for (int guard = 0; guard < 20 && Money() > 0; ++guard) {
        offered = Offered();
        const int32_t money = Money();
        std::vector<int32_t> prices;
        for (const auto& entry : offered) prices.push_back(entry.first);
        const std::pair<int32_t, XPOS>* choice = nullptr;
        for (auto it = offered.rbegin(); it != offered.rend() && !choice; ++it)
            if (Spendable(money - it->first, prices)) choice = &it->second;
        ASSERT_NE(choice, nullptr) << money << " cannot be spent";
        Buy(choice->first, choice->second);
        ASSERT_LT(Money(), money) << "the purchase was not paid";
    }
    ASSERT_EQ(Money(), 0);
    EXPECT_EQ(screen->EndGuerillaPhase(), 1);
    EXPECT_TRUE(PhaseRequested());
    EXPECT_EQ(std::count(tips.begin(), tips.end(), kTipMustPlaceGuerillas), 2);
}

// Every amount a guerilla phase begins with, with and without the bonus, for both races in every
// unit set, is a sum of prices of land types the set offers, and every land hex of the sample
// planet's countries can take such a unit: no turn begins in a guerilla phase that cannot end.
TEST_F(GuerillaMoneyLeftTest, EveryDealtGuerillaAmountIsASumOfPricesEveryUnitSetOffers) {
    const XHexGrid& grid = Game().GetGrid();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = Game().GetCountry(id);
        if (!c) continue;
        for (const XPOS& hex : c->landHexes)
            EXPECT_NE(grid.GetMoveCostChecked(hex.x, hex.y, kLandClass), kImpassable)
                << "country " << id << ", hex " << hex.x << " " << hex.y << ": no land unit stands there";
    }
    std::vector<int32_t> amounts;
    for (int32_t size : {kSizeSmall, kSizeMedium, kSizeLarge}) {
        const int32_t dealt = DefaultMoneyParameters(size).guerillaMoney;
        amounts.push_back(dealt);
        amounts.push_back(dealt + kGuerillaBonus);
    }
    const struct {
        const char* set;
        int32_t gameType;
    } sets[] = {{"default", 0},
                {"set 1", kGameTypeUnitSet1},
                {"set 2", kGameTypeUnitSet2},
                {"set 3", kGameTypeUnitSet3},
                {"set 4", kGameTypeUnitSet4}};
    for (const auto& s : sets) {
        for (int32_t race : {0, 1}) {
            SCOPED_TRACE(std::string(s.set) + ", race " + std::to_string(race));
            std::vector<int32_t> prices;
            for (int32_t t = 0; t <= kLastBuyableUnitType; ++t) {
                const UNIT* desc = GetUnitDesc(t);
                if (desc && desc->race == race && desc->ability == kLandClass && desc->value > 0 &&
                    IsUnitTypeAllowed(t, s.gameType))
                    prices.push_back(desc->value);
            }
            ASSERT_FALSE(prices.empty());
            for (int32_t amount : amounts)
                EXPECT_TRUE(Spendable(amount, prices)) << amount << " cannot be spent";
        }
    }
}

}  // namespace
