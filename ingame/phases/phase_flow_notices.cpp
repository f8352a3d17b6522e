// What the phase flow shows of its own: the hot-seat hand-over notice, and the hex a guerilla
// phase's tip looks at.
#include <string>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/phases/phase_flow_screen.h"
#include "ingame/phases/phases_room.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/units/unit.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

// The answer to this tip isn't read; it only tells the player whose turn it is.
constexpr int32_t kHotSeatTip = 1;

// A hex exists only where column and row are both even or both odd: (3,5) can be one, (3,4) never
// is, even inside the map's bounds.
bool FocusHexExists(const XGameData& game, XPOS hex) {
    return (hex.x & 1) == (hex.y & 1) && game.IsOnMap(hex.x, hex.y);
}

}  // namespace

void XPhasesRoom::ShowHotSeatTurn() {
    XGameData* game = Game();
    if (!game || !(game->GetModeFlags() & kModeHotSeat)) return;
    if (!screen_.ShowsDialogs()) return;
    const std::wstring text = FormatText(GetText("warning_060"), game->GetLocalPlayer().GetName());
    ShowTipDialog(kHotSeatTip, text.c_str(), nullptr);
}

XPOS XPhasesRoom::GetGuerillaFocusHex(const XCountry* country) const {
    const XGameData* game = Game();
    if (!game || !country) return XPOS(0, 0);
    const int32_t local = game->GetLocalSide();
    // Sums in 64 bits, so adding up many positions can't overflow before the division.
    int64_t sumX = 0, sumY = 0, count = 0;
    for (const auto& [id, unit] : game->GetUnitStore().Units()) {
        if (!unit || unit->side == local) continue;
        const XPOS p = unit->pos;
        if (!FocusHexExists(*game, p)) continue;
        if (game->GetGrid().GetCountryIdAt(p) != country->id) continue;
        sumX += p.x;
        sumY += p.y;
        ++count;
    }
    if (count == 0) return country->capital;
    // The division drops the fraction, so the average may land on mixed parity. Units at (10,6)
    // and (10,8) give (10,7), which is no hex, and (11,7) is tried next. One step along either
    // axis mends the parity.
    const XPOS average(static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count));
    const XPOS tries[] = {average,
                          XPOS(average.x + 1, average.y),
                          XPOS(average.x - 1, average.y),
                          XPOS(average.x, average.y + 1),
                          XPOS(average.x, average.y - 1)};
    // The order decides between equals: the average itself wins, then right, left, and the two row
    // neighbours.
    for (const XPOS& hex : tries)
        if (FocusHexExists(*game, hex)) return hex;
    return XPOS(0, 0);
}
