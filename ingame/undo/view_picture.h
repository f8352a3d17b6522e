#pragma once
// The view picture: what the 3D view showed of every unit and capital flag before something was
// taken back, so that the view can be brought in line with the game afterwards without a rebuild.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"
#include "model/history/history.h"

inline constexpr uint8_t kPictureUnit = 0;
inline constexpr uint8_t kPictureCountry = 1;

// One record of the picture: a unit as the view last showed it, or a country's flag.
struct XViewPictureRecord {
    uint8_t kind = 0;  // kPictureUnit or kPictureCountry
    int32_t id = 0;    // unit id, or the country's UID
    int32_t movePoints = 0;
    int32_t hitPoints = 0;
    XPOS hex{-1, -1};
    XPOS carrierHex{0, 0};
    int32_t carrierId = 0;
    int32_t carrierType = 0;
    std::vector<XFireRecord> fires;
    int32_t flagState = 0;
};
using XViewPicture = std::vector<XViewPictureRecord>;
