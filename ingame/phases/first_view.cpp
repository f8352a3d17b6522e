#include "ingame/phases/first_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ingame/view/battlefield_view.h"
#include "model/countries/country.h"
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

namespace {

// The point the camera looks from and the direction it looks in, for the side's first view
// hex, keeping the camera's present direction unless it looks nearly level.
bool FirstViewPlace(XBattlefieldView& view, const XGameData& game, float point[3], float direction[3]) {
    XPOS hex;
    float target[3];
    if (!FirstViewHex(game, &hex) || !view.HexCentre(hex, target)) return false;
    float state[16];
    view.GetCameraState(state);
    std::copy(state + 8, state + 11, direction);
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (!(length > 0.0f) || direction[1] / length > kMostLevelSlope) {
        std::copy(std::begin(kFirstViewDirection), std::end(kFirstViewDirection), direction);
    } else {
        for (int i = 0; i < 3; ++i) direction[i] /= length;
    }
    const float reach = kFirstViewHeight / -direction[1];
    point[0] = target[0] - direction[0] * reach;
    point[1] = target[1] + kFirstViewHeight;
    point[2] = target[2] - direction[2] * reach;
    return true;
}

}  // namespace

void ShowFirstView(XBattlefieldView& view, const XGameData& game) {
    float point[3], direction[3];
    if (FirstViewPlace(view, game, point, direction)) view.MoveCameraTo(point, direction);
}

bool FirstViewCamera(XBattlefieldView& view, const XGameData& game, float out[16]) {
    float point[3], f[3];
    if (!FirstViewPlace(view, game, point, f)) return false;
    const float lf = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (float& c : f) c /= lf;
    // The camera's axes as the view builds them for a point and a direction: side = up x
    // forward, then up = forward x side; rows side, up, forward, position.
    float side[3] = {f[2], 0.0f, -f[0]};
    const float ls = std::sqrt(side[0] * side[0] + side[2] * side[2]);
    if (!(ls > 0.0f)) return false;
    for (float& c : side) c /= ls;
    const float up[3] = {f[1] * side[2] - f[2] * side[1], f[2] * side[0] - f[0] * side[2],
                         f[0] * side[1] - f[1] * side[0]};
    const float rows[4][3] = {{side[0], side[1], side[2]}, {up[0], up[1], up[2]}, {f[0], f[1], f[2]},
                              {point[0], point[1], point[2]}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) out[r * 4 + c] = rows[r][c];
        out[r * 4 + 3] = r == 3 ? 1.0f : 0.0f;
    }
    return true;
}
