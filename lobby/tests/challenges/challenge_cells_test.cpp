// The country cell of the challenge tables: a player without a country shows "undefined_na" and
// asks the text table for no country key (an empty lookup was a missing-key line in the log).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "lobby/challenges/challenge_cells.h"

namespace challenge_cells_test {

TEST(ChallengeCells, ACountryCellWithoutACountryAsksForNoKey) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    gTextTable["undefined_na"] = L"n/a";
    const struct {
        const char* what;
        const char* country;
        const char* lookedUp;
        bool asked;
    } cases[] = {
        {"no country", "", "'country_ru_' key not found", false},
        {"a country the table has no key for", "Atlantis", "'country_ru_atlantis' key not found", true},
    };
    for (const auto& c : cases) {
        XNetPlayerRecord player;
        std::memcpy(player.country.data(), c.country, std::strlen(c.country));
        XListItemData cell;
        FillCountryCell(cell, &player);
        EXPECT_EQ(cell.text, L"n/a") << c.what;
        EXPECT_EQ(log.Count(c.lookedUp) > 0, c.asked) << c.what;
    }
    XListItemData none;
    FillCountryCell(none, nullptr);
    EXPECT_EQ(none.text, L"n/a");
    gTextTable.erase("undefined_na");
}

}  // namespace challenge_cells_test
