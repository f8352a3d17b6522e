/*
 * Packs a fire arrow's weapon, shooter and target into its key.
 */
#include "ingame/view/fire_arrow_key.h"

#include "core/base/user_data/log.h"

namespace {

bool gShooterOverflowLogged = false;

}  // namespace

// Only the shooter is refused; target and weapon are masked, so weapon 5 packs as 1. On false the
// key stays unwritten.
bool PackFireArrowKey(int32_t weapon, int32_t shooter, int32_t target, int32_t* key) {
    if (shooter < 0 || shooter >= kFireArrowShooterLimit) {
        if (!gShooterOverflowLogged) {
            gShooterOverflowLogged = true;
            LogError("fire arrow: shooter id %d does not fit the arrow's key; no arrow", shooter);
        }
        return false;
    }
    *key = FireArrowKey(shooter, target & 0xFFFF, weapon & 3);
    return true;
}
