#include "ingame/view/fire_arrow_key.h"

#include "core/base/log.h"

namespace {

bool gShooterOverflowLogged = false;

}  // namespace

bool PackFireArrowKey(int32_t weapon, int32_t shooter, int32_t target, int32_t* key) {
    if (shooter < 0 || shooter >= kFireArrowShooterLimit) {
        if (!gShooterOverflowLogged) {
            gShooterOverflowLogged = true;
            LogError("fire arrow: shooter id %d does not fit the arrow's key; no arrow", shooter);
        }
        return false;
    }
    const uint32_t packed = (static_cast<uint32_t>(weapon & 3) << 30) | (static_cast<uint32_t>(shooter) << 16) |
                            (static_cast<uint32_t>(target) & 0xFFFFu);
    *key = static_cast<int32_t>(packed);
    return true;
}
