// The per-game camera file of network games (camera_files.h): where the camera stood when the
// local side ended its turn, so that its next turn starts there. The angles are as matrixToAngles
// gives them.
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "ingame/network/net_play.h"
#include "ingame/phases/phases_room.h"
#include "ingame/saves/camera_files.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/files.h"
#include "scene/transform.h"

namespace {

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

void XPhasesRoom::SaveGameCamera() {
    const XGameData* game = Game();
    if (!game) return;
    const std::string path = GetNetPlay().GameCameraPath(game->GetGameId());
    if (path.empty()) return;
    float values[6];
    CurrentCameraAngles(values, values + 3);
    std::array<uint8_t, kGameCameraFileBytes> bytes{};
    for (size_t i = 0; i < 6; ++i) plat::StoreLe32(bytes.data() + 4 * i, std::bit_cast<uint32_t>(values[i]));
    // A camera file that cannot be written is no loss: the next turn starts where it is.
    plat::WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool XPhasesRoom::LoadGameCamera(float angles[3], float position[3]) const {
    const XGameData* game = Game();
    if (!game) return false;
    const std::string path = GetNetPlay().GameCameraPath(game->GetGameId());
    const auto bytes = path.empty() ? std::nullopt : plat::ReadRegularFile(path, kGameCameraFileBytes);
    // No file, a broken one or one holding numbers that are not finite: the camera stays.
    if (bytes && ParseGameCamera(*bytes, angles, position)) return true;
    CurrentCameraAngles(angles, position);
    return false;
}
