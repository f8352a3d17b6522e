// The landing display at the end of the drop in assault games: the dropped units vanish, and at
// every stretch of open ground beside the home country a transport flies in with the units that
// landed near it, sets them down, fires once and leaves.
#include <cstring>
#include <vector>

#include "core/base/user_data/settings.h"
#include "ingame/phases/movement_display.h"
#include "ingame/phases/movement_display_screen.h"
#include "ingame/waits/invisible_animation_dialog.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/win.h"

namespace {

// Replays the drop as a staged landing, using view events only and adding no command to the
// history. One pass over the main history takes the units' models away and gathers the set-ups; a
// scan of the grid then picks the landing places, and each of them plays setup, move, leave and
// fire in that order. The waits run modally and the game may be gone after them, so Game() is
// asked again before the display goes on. Escape ends the whole display, not just one place.
constexpr int32_t kLandingTransportId = 7777;
constexpr int32_t kLandingTransportType = 98;
constexpr float kLandingHeight = 600.0f;
constexpr int32_t kLandingTime = 600;
constexpr int32_t kLandingMoveEvent = 1;
constexpr int32_t kLandingSetupEvent = 3;
constexpr int32_t kLandingRemoveEvent = 4;
constexpr int32_t kLandingLeaveEvent = 17;
constexpr int32_t kLandingFireEvent = 149;
constexpr uint32_t kLandingEscape = 27;
// More neighbours than this of the home country make a landing place.
constexpr int32_t kLandingMinNeighbours = 2;

// Both kinds of set-up command are reduced to this record. The hex is where the unit was set up,
// and the leave event sends it back there.
struct XLandedUnit {
    int32_t unit = 0;
    int32_t type = 0;
    int32_t country = 0;
    XPOS hex;
};

// Returns false and leaves *out untouched for a command that is neither kind of set-up.
bool LandedUnitOf(const XBasicCmd& cmd, XLandedUnit* out) {
    if (const auto* setup = dynamic_cast<const XSetupCmd*>(&cmd)) {
        *out = {setup->UnitId(), setup->UnitType(), setup->CountryId(), setup->Hex()};
        return true;
    }
    if (const auto* setup = dynamic_cast<const XDumbSetupCmd*>(&cmd)) {
        *out = {setup->UnitId(), setup->UnitType(), setup->CountryId(), setup->Hex()};
        return true;
    }
    return false;
}

// The transport itself is set up with carrier 0, its passengers with the transport's id. The
// height goes into the start of the event's block as the raw bytes of a float.
XViewEvent LandingSetupEvent(int32_t unit, int32_t type, int32_t carrier, XPOS hex) {
    XViewEvent ev(kLandingSetupEvent, unit, carrier, hex.x, hex.y, type, hex.x, hex.y, 1.0f);
    const float height = kLandingHeight;
    std::memcpy(ev.block.data(), &height, sizeof height);
    return ev;
}

// Waits for the animations; false when the player ended the wait with Escape.
bool WaitForLandingAnimations() {
    // The key must be set before DoModal, and the result is read before Destroy.
    auto* wait = new XInvisibleAnimationDialog();
    wait->cancelKey = kLandingEscape;
    XWinRef hold(wait);
    wait->DoModal(false);
    const bool escaped = wait->result == kDialogCancelled;
    wait->Destroy();
    return !escaped;
}

}  // namespace

void XMovementDisplay::ShowAssaultLanding() {
    if (!Game() || GetSettingInt("misc", "skip_assault_landing", 0) != 0) return;
    XWinRef self(&screen_.Window());
    screen_.SetCameraLanding();
    XHistory& history = Game()->GetMainHistory();

    // 2. The home country: that of the last set-up.
    int32_t home = 0;
    XLandedUnit last;
    if (const XBasicCmd* previous = history.GetPrevious())
        if (LandedUnitOf(*previous, &last)) home = last.country;

    // 3. The dropped units vanish.
    std::vector<XLandedUnit> dropped;
    // Only the commands before the first end of a phase count. The remove event goes out for the
    // active unit of each of them, while only set-ups are kept for the landing.
    for (const XBasicCmdPtr& cmd : history.Commands()) {
        if (cmd->GetTypeId() == cmdtype::kEndPhase) break;
        XLandedUnit landed;
        if (LandedUnitOf(*cmd, &landed)) dropped.push_back(landed);
        screen_.ShowEvent(XViewEvent(kLandingRemoveEvent, cmd->GetActiveUnit(), 0, 0, 0, 0, 0, 0, 0.0f));
        if (!Game()) return;
    }

    // 4. Every open hex beside the home country that units landed near.
    const XHexGrid& grid = Game()->GetGrid();
    // A break leaves only the inner loop, so this flag ends the outer one too and also skips the
    // last wait.
    bool stopped = false;
    for (int32_t x = 0; x < grid.GetWidth() && !stopped; ++x) {
        for (int32_t y = 0; y < grid.GetHeight() && !stopped; ++y) {
            // Columns and rows of a hex are both even or both odd: (3, 5) is looked at, (3, 4) is
            // passed over.
            if ((x & 1) != (y & 1) || !grid.IsValidHex(x, y) || grid.GetCountryIdAt(XPOS(x, y)) != 0) continue;
            int32_t near = 0;
            for (int direction = 0; direction < 6; ++direction) {
                const XPOS offset = GetHexNeighbourOffset(direction);
                const XPOS n(x + offset.x, y + offset.y);
                if (grid.IsValidPos(n) && grid.GetCountryIdAt(n) == home) ++near;
            }
            // Two neighbours of the home country are too few, three are enough; neighbours off the
            // grid were not counted.
            if (near <= kLandingMinNeighbours) continue;
            const XPOS hex(x, y);
            std::vector<XLandedUnit> listed;
            // Distance 1 takes in the hex itself and its neighbours. Units stay in the dropped
            // list, so one may land at several places.
            for (const XLandedUnit& landed : dropped)
                if (HexDistanceBetween(landed.hex, hex) <= 1) listed.push_back(landed);
            if (listed.empty()) continue;
            // a, b, c.
            screen_.FlyCameraToHex(x, y, true);
            if (!Game()) return;
            // The transport comes first because the passengers' events name it as their carrier.
            // The same id serves every landing place.
            screen_.ShowEvent(LandingSetupEvent(kLandingTransportId, kLandingTransportType, 0, hex));
            for (const XLandedUnit& landed : listed)
                screen_.ShowEvent(LandingSetupEvent(landed.unit, landed.type, kLandingTransportId, hex));
            // d.
            XViewEvent move(kLandingMoveEvent, kLandingTransportId, 0, x, y, kLandingTransportType, x, y, 1.0f);
            move.points = {hex};
            screen_.ShowEvent(move);
            if (!WaitForLandingAnimations()) {
                screen_.RefreshAllUnitViews();
                stopped = true;
                break;
            }
            if (!Game()) return;
            // e.
            for (const XLandedUnit& landed : listed)
                screen_.ShowEvent(XViewEvent(kLandingLeaveEvent, landed.unit, kLandingTransportId,
                                             landed.hex.x, landed.hex.y, landed.type, x, y, 1.0f));
            // The units must have left the transport before it fires, hence a second wait.
            if (!WaitForLandingAnimations()) {
                screen_.RefreshAllUnitViews();
                stopped = true;
                break;
            }
            if (!Game()) return;
            // f.
            XViewEvent fire(kLandingFireEvent, kLandingTransportId, 0, x, y, kLandingTransportType, x, y, 1.0f);
            // The shot is not waited for here; after the last place the wait behind the loops
            // covers it.
            fire.points = {hex};
            fire.values[0] = kLandingTime;
            screen_.ShowEvent(fire);
        }
    }
    // 5.
    if (!stopped && !WaitForLandingAnimations()) screen_.RefreshAllUnitViews();
    if (!Game()) return;
    screen_.ShowEvent(XViewEvent(kLandingRemoveEvent, kLandingTransportId, 0, 0, 0, 0, 0, 0, 0.0f));
    screen_.SetCameraIdle();
}
