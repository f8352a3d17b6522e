// The per-game camera file of network games: where the camera stood when the local side ended
// its turn, so that its next turn starts there. 24 bytes: the camera's angles (three floats, as
// matrixToAngles gives them), then its position (three floats), little-endian.
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "ingame/game_main.h"
#include "ingame/net_play.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/files.h"
#include "scene/transform.h"

namespace {

constexpr size_t kCameraFileBytes = 24;

void CurrentCameraAngles(float angles[3], float position[3]) {
    float state[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (XBattlefieldView* view = GetBattlefieldView()) view->GetCameraState(state);
    plat::gfx::Matrix m;
    std::memcpy(m.data(), state, sizeof(state));
    const plat::gfx::Vec3 a = matrixToAngles(m);
    angles[0] = a.x;
    angles[1] = a.y;
    angles[2] = a.z;
    position[0] = state[12];
    position[1] = state[13];
    position[2] = state[14];
}

}  // namespace

void XGameMain::SaveGameCamera() {
    if (!game) return;
    const std::string path = GetNetPlay().GameCameraPath(game->GetGameId());
    if (path.empty()) return;
    float values[6];
    CurrentCameraAngles(values, values + 3);
    std::array<uint8_t, kCameraFileBytes> bytes{};
    for (size_t i = 0; i < 6; ++i) plat::StoreLe32(bytes.data() + 4 * i, std::bit_cast<uint32_t>(values[i]));
    // A camera file that cannot be written is no loss: the next turn starts where it is.
    plat::WriteFileAtomically(path, bytes.data(), bytes.size());
}

void XGameMain::LoadGameCamera(float angles[3], float position[3]) {
    if (!game) return;
    const std::string path = GetNetPlay().GameCameraPath(game->GetGameId());
    const auto bytes = path.empty() ? std::nullopt : plat::ReadWholeFile(path);
    if (!bytes || bytes->size() < kCameraFileBytes) {
        CurrentCameraAngles(angles, position);
        return;
    }
    float values[6];
    for (size_t i = 0; i < 6; ++i) values[i] = std::bit_cast<float>(plat::LoadLe32(bytes->data() + 4 * i));
    for (int i = 0; i < 3; ++i) {
        angles[i] = values[i];
        position[i] = values[3 + i];
    }
}
