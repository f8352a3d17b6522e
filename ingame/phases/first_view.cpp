#include "ingame/phases/first_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ingame/view/battlefield_view.h"
#include "model/country.h"
#include "model/game_data.h"

namespace {

// A game's camera block whose first float is this value (within the tolerance) was never set.
constexpr float kUnsetMark = 0.1010101f;
constexpr float kUnsetTolerance = 0.0001f;
// The side sees its first view hex from this high above it, along the camera's present
// direction, or along this one when the camera looks nearly level.
constexpr float kFirstViewHeight = 420.0f;
constexpr float kFirstViewDirection[3] = {0.0f, -0.75f, 0.66f};
constexpr float kMostLevelSlope = -0.3f;

}  // namespace

bool HasKeptCamera(const XGameData& game) {
    return std::fabs(game.savedCamera[0] - kUnsetMark) > kUnsetTolerance;
}

bool FirstViewHex(const XGameData& game, XPOS* hex) {
    const int32_t side = game.GetLocalSide();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = game.GetCountry(id);
        if (c && c->capitalOwnerSide == side && c->capital.x >= 0) {
            *hex = c->capital;
            return true;
        }
    }
    for (const auto& [uid, unit] : game.GetUnitStore().Units()) {
        if (unit && unit->side == side && game.GetGrid().IsValidPos(unit->pos)) {
            *hex = unit->pos;
            return true;
        }
    }
    return false;
}

void ShowFirstView(XBattlefieldView& view, const XGameData& game) {
    XPOS hex;
    float target[3];
    if (!FirstViewHex(game, &hex) || !view.HexCentre(hex, target)) return;
    float state[16];
    view.GetCameraState(state);
    float direction[3] = {state[8], state[9], state[10]};
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (!(length > 0.0f) || direction[1] / length > kMostLevelSlope) {
        std::copy(std::begin(kFirstViewDirection), std::end(kFirstViewDirection), direction);
    } else {
        for (float& d : direction) d /= length;
    }
    const float reach = kFirstViewHeight / -direction[1];
    const float point[3] = {target[0] - direction[0] * reach, target[1] + kFirstViewHeight,
                            target[2] - direction[2] * reach};
    view.MoveCameraTo(point, direction);
}

bool FirstViewCamera(XBattlefieldView& view, const XGameData& game, float out[16]) {
    XPOS hex;
    float target[3];
    if (!FirstViewHex(game, &hex) || !view.HexCentre(hex, target)) return false;
    // The view places the camera; the place is read back and the camera put back.
    float present[16];
    view.GetCameraState(present);
    ShowFirstView(view, game);
    view.GetCameraState(out);
    view.SetCameraState(present);
    return true;
}
