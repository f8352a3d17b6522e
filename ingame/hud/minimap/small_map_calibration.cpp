/*
 * Holds a fixed table of placements and finds a map's row by a linear search over the names. Both
 * functions return references into static storage, so the minimap can keep a pointer to a row for
 * as long as it likes. The listed names include their extension, so a name without one, such as a
 * scenario's, gets the default row.
 */
#include "ingame/hud/minimap/small_map_calibration.h"

#include <array>
#include <cstring>
#include <strings.h>

namespace {

// Measured per picture: how the map's painted hexes sit on its large and small pictures.
constexpr std::array<XSmallMapCalibration, 29> kSmallMapCalibrations = {{
    {"aurora.dat", {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"antarcticus.dat", {1.79324f, 3.24085f, 34.51546f, 61.16705f}, {-0.5f, -0.5f, 0, 0}},
    {"anubis.map", {2.16767f, 3.50654f, 53.20153f, 94.20261f}, {-0.5f, -0.5f, 0, 0}},
    {"ridavezu.dat", {1.24972f, 2.27374f, 33.60358f, 59.48603f}, {-0.1772f, -0.3111f, 31.2145f, 56.04469f}},
    {"bizarria.map", {1.1615f, 2.44523f, 33.44315f, 59.1817f}, {-0.5f, -0.5f, 0, 0}},
    {"brimstone.map", {1.55677f, 2.759f, 33.91048f, 60.09815f}, {-0.3037f, -1.7341f, 29.37317f, 51.98952f}},
    {"butterfly.dat", {1.47059f, 3.07574f, 28.06633f, 49.71059f}, {-0.5f, -0.5f, 0, 0}},
    {"crateus.map", {0.90137f, 1.7178f, 32.37286f, 57.3185f}, {-0.5f, -0.5f, 0, 0}},
    {"eden.dat", {1.63373f, 2.74516f, 42.14178f, 74.63871f}, {-0.5f, -0.5f, 0, 0}},
    {"emerald.map", {-0.84393f, 0.13333f, 30.0578f, 53.33333f}, {-0.5f, -0.5f, 0, 0}},
    {"inferno.dat", {1.92055f, 3.49841f, 52.73729f, 93.53651f}, {-0.5f, -0.5f, 0, 0}},
    {"iron.dat", {-0.15181f, -1.73402f, 29.60964f, 52.37852f}, {-0.5f, -0.5f, 0, 0}},
    {"island.dat", {1.49088f, 2.66814f, 33.93035f, 60.03308f}, {-0.5f, -0.5f, 0, 0}},
    {"lions eye.dat", {0.79487f, 1.34969f, 32.58974f, 57.64315f}, {0.79487f, 1.34969f, 32.58974f, 57.64315f}},
    {"micronesia.dat", {1.68539f, 2.68508f, 28.31461f, 50.12155f}, {0.67293f, 1.09715f, 24.54323f, 43.23367f}},
    {"midgard.dat", {1.32762f, 2.23529f, 33.48929f, 59.35294f}, {-0.5f, -0.5f, 0, 0}},
    {"new paradise.map", {1.58276f, 3.51683f, 66.04138f, 116.93465f}, {-0.5f, -0.5f, 0, 0}},
    {"noble rust.map", {2.89762f, 3.38595f, 52.84842f, 93.48973f}, {-0.5f, -0.5f, 0, 0}},
    {"san fernando.dat", {0.79487f, 1.34969f, 32.58974f, 57.64315f}, {0.79487f, 1.34969f, 32.58974f, 57.64315f}},
    {"swamp.dat", {1.95896f, 3.51702f, 52.76119f, 93.47872f}, {-0.5f, -0.5f, 0, 0}},
    {"switzerland.dat", {1.04472f, 2.02022f, 64.83618f, 114.92821f}, {-0.5f, -0.5f, 0, 0}},
    {"trinity.dat", {2.22577f, 3.85193f, 51.34802f, 90.97901f}, {-0.5f, -0.5f, 0, 0}},
    {"twin islands.dat", {2.77667f, 4.52824f, 54.33556f, 96.15282f}, {-0.5f, -0.5f, 0, 0}},
    {"v6.dat", {0.83419f, 1.37846f, 28.47374f, 50.41231f}, {0.83419f, 1.37846f, 28.47374f, 50.41231f}},
    {"v6 demo.dat", {0.83419f, 1.37846f, 28.47374f, 50.41231f}, {0.83419f, 1.37846f, 28.47374f, 50.41231f}},
    {"wasserland.map", {1.71027f, 3.63393f, 66.17177f, 117.16667f}, {-0.5f, -0.5f, 0, 0}},
    {"newmap2.dat", {0.82667f, 1.34969f, 32.58974f, 57.64315f}, {0.82667f, 1.34969f, 32.58974f, 57.64315f}},
    {"newmap5.dat", {0.77938f, 1.28131f, 28.53093f, 50.51335f}, {0.77938f, 1.28131f, 28.53093f, 50.51335f}},
    {"", {0, 0, 0, 0}, {0, 0, 0, 0}},
}};

}  // namespace

// The default is simply the last row, so new maps belong above it. The array's count has to match
// the rows: a larger one would append a zeroed row with a null name, and back() would return that
// instead.
const XSmallMapCalibration& DefaultSmallMapCalibration() {
    return kSmallMapCalibrations.back();
}

// Takes the first row whose whole name matches. For "Eden.dat" the large placement has x offset
// 1.63373 and width 42.14178, so on the 256 pixel picture hex column 0 lands at 1.63373 x 256 /
// 42.14178, about 9.9 pixels from the left.
const XSmallMapCalibration& FindSmallMapCalibration(const std::string& mapName) {
    for (const XSmallMapCalibration& row : kSmallMapCalibrations) {
        // The empty name ends the search, so a row placed after it would never be found.
        if (row.mapName[0] == '\0') break;
        if (strcasecmp(row.mapName, mapName.c_str()) == 0) return row;
    }
    return DefaultSmallMapCalibration();
}
