// An aircraft whose base changes by a strip (the model's transfer) loses the screen's selection
// when the model asks for it, and only then; a selected unit that is not an aircraft keeps it.
#include <gtest/gtest.h>

#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/clicks/click_test_support.h"
#include "model/game_data.h"

namespace air_selection {

using clicktest::kClickFighter;
using clicktest::kClickTank;

class AirSelectionTest : public clicktest::ClickFixture {};

TEST_F(AirSelectionTest, ABaseChangeDropsTheAircraftsSelectionWhenAsked) {
    const struct {
        int32_t selected;
        bool clear;
        int32_t after;
    } cases[] = {
        {kClickFighter, true, 0},
        {kClickFighter, false, kClickFighter},
        {kClickTank, true, kClickTank},
    };
    for (const auto& c : cases) {
        clicktest::ClickScreen* screen = MakeScreen(kPhaseCombat);
        XWinRef keep(screen);
        game->GetUnit(kClickFighter)->strip = 0;  // on the capital's first strip
        screen->Clicks().SetSelectedUnit(c.selected);
        // The fighter's strip in its capital goes over to the other capital.
        game->ChangeBaseByStrip(CountryUid(1), 0, CountryUid(2), 0, c.clear);
        EXPECT_EQ(screen->Clicks().SelectedUnit(), c.after) << c.selected << (c.clear ? " cleared" : " kept");
        XGameMain::CloseCurrent();
    }
}

}  // namespace air_selection
