#pragma once
// The type ids of the game commands and the factory that makes an empty command for an id read
// from a frame.
#include <cstdint>

#include "model/commands/basic_cmd.h"

namespace cmdtype {
inline constexpr int32_t kMove = 1;
inline constexpr int32_t kFire = 2;
inline constexpr int32_t kSetup = 3;
inline constexpr int32_t kPower = 5;
inline constexpr int32_t kAddRegion = 6;
inline constexpr int32_t kChangeCapColor = 9;
inline constexpr int32_t kBomb = 14;
inline constexpr int32_t kTransfer = 15;
inline constexpr int32_t kLoad = 16;
inline constexpr int32_t kUnload = 17;
inline constexpr int32_t kMessage = 20;
inline constexpr int32_t kReload = 21;
inline constexpr int32_t kDiscloseCountry = 32;
inline constexpr int32_t kEndPhase = 34;
inline constexpr int32_t kSuperWeapon = 36;
inline constexpr int32_t kEndTurn = 64;
inline constexpr int32_t kReinforcement = 145;
inline constexpr int32_t kPonton = 146;
inline constexpr int32_t kDumbSetup = 147;
inline constexpr int32_t kMoney = 148;
inline constexpr int32_t kSurrender = 151;
inline constexpr int32_t kFire2 = 152;
inline constexpr int32_t kAlliance = 153;
inline constexpr int32_t kDumbFire = 154;
inline constexpr int32_t kDumbMove = 155;
inline constexpr int32_t kMessage2Old = 161;
inline constexpr int32_t kMessage2 = 162;
inline constexpr int32_t kStripCountries = 176;
inline constexpr int32_t kAddHexToCountry = 177;
inline constexpr int32_t kCapital = 178;
inline constexpr int32_t kRestrictPurchase = 179;
inline constexpr int32_t kSetUnitName = 180;
inline constexpr int32_t kUndo = 188;
inline constexpr int32_t kDeleteRegion = 256;

// The 34 ids a history reader accepts.
inline constexpr int32_t kAll[] = {1,   2,   3,   5,   6,   9,   14,  15,  16,  17,  20,  21,
                                   32,  34,  36,  64,  145, 146, 147, 148, 151, 152, 153, 154,
                                   155, 161, 162, 176, 177, 178, 179, 180, 188, 256};
}  // namespace cmdtype

// A default-constructed command for the id; null for an id outside the table.
XBasicCmdPtr CreateCommand(int32_t typeId);
