#pragma once
// The player's purchases after a disclosure: the disclosed country's money is spent, to the last
// coin, on the dearest units that can be placed on its free land hexes, each set-up added through
// the screen and played by the given frames. The benchmarks that play the sample game use it too.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ingame/game_main.h"
#include "model/commands/units/setup_cmd.h"
#include "model/country.h"
#include "model/game_data.h"
#include "model/unit_desc.h"

namespace ingametest {

// False when money is left that no purchase can spend, or a set-up was not paid.
inline bool SpendDisclosureMoney(XGameMain& screen, XCountry& country, const std::function<void()>& frames) {
    XGameData& game = *screen.GetGame();
    const int32_t side = game.GetLocalSide();
    for (int guard = 0; guard < 100 && game.GetAvailableMoney(&country, 0, 0) > 0; ++guard) {
        const int32_t money = game.GetAvailableMoney(&country, 0, 0);
        // The types that can be placed now, one per price.
        std::map<int32_t, std::pair<int32_t, XPOS>> byPrice;
        for (int32_t t = 0; t < kUnitTypeCount; ++t) {
            const UNIT* desc = GetUnitDesc(t);
            if (!desc || desc->value <= 0 || desc->value > money || byPrice.count(desc->value)) continue;
            for (const XPOS& hex : country.landHexes) {
                if (game.CanSetupUnit(hex.x, hex.y, *desc, side, kPhaseDisclose)) {
                    byPrice[desc->value] = {t, hex};
                    break;
                }
            }
        }
        // What is left after a purchase must still be spendable.
        std::vector<bool> spendable(static_cast<size_t>(money) + 1, false);
        spendable[0] = true;
        for (int32_t m = 1; m <= money; ++m)
            for (const auto& entry : byPrice)
                if (entry.first <= m && spendable[static_cast<size_t>(m - entry.first)])
                    spendable[static_cast<size_t>(m)] = true;
        const std::pair<int32_t, XPOS>* choice = nullptr;
        for (auto it = byPrice.rbegin(); it != byPrice.rend() && !choice; ++it)
            if (spendable[static_cast<size_t>(money - it->first)]) choice = &it->second;
        if (!choice) return false;
        screen.AddCommand(std::make_unique<XSetupCmd>(choice->first, country.id, choice->second.x,
                                                      choice->second.y, kPhaseDisclose));
        frames();
        if (game.GetAvailableMoney(&country, 0, 0) >= money) return false;
    }
    return game.GetAvailableMoney(&country, 0, 0) <= 0;
}

}  // namespace ingametest
