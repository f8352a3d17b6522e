#include "model/maps/map_terrain_section.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/maps/map_description.h"
#include "model/maps/patch_ground_strip.h"
#include "model/maps/terrain_looks.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/pixel_format.h"

namespace gfx = plat::gfx;

namespace {

constexpr int kSectionTerrains = 13;
// Ground heights per terrain type: the open sea below the water, the shallows just above it
// (ships and troops both enter them, so the grid's coast runs on their sea side), hills and peaks
// rising.
constexpr float kSectionDefaultHeights[kSectionTerrains] = {0.8f, -14, 1.5f, 3, 3, 3, 26, 5, 13, 1.5f, 4, 38, 6};
constexpr uint8_t kSectionDefaultColours[kSectionTerrains][3] = {
    {205, 190, 140}, {40, 85, 105},   {150, 150, 140}, {110, 165, 70}, {175, 155, 110},
    {220, 190, 125}, {130, 118, 105}, {50, 105, 45},   {145, 140, 80}, {90, 105, 60},
    {232, 240, 248}, {190, 188, 185}, {160, 125, 85}};
// Only the open sea lies below the water: the same test as the grid's coastlines.
constexpr int32_t kSectionSeaTerrain = 1;
// How far the ground stays from the water level next to a coast, so that every land hex stands
// above the water and every sea hex below it, and the drawn coast runs along the hexes' edges.
constexpr float kSectionLandMargin = 2.0f;
constexpr float kSectionSeaMargin = 2.5f;
// How much the ground of each type rolls around its height (hills and peaks the most).
constexpr float kSectionRoughness[kSectionTerrains] = {0.3f, 2, 0.5f, 1.2f, 1, 2, 9, 1.5f, 5, 0.5f, 1.5f, 12, 2};
// Samples of the height field per hex column and per row: about ten world units apart, so that
// the coast follows the hexes' edges.
constexpr int kSectionFieldSamplesPerColumn = 6;
constexpr int kSectionFieldSamplesPerRow = 4;
// Strip cells about this many world units wide, at most this many a side (16-bit indices).
constexpr float kSectionCellSize = 12.0f;
constexpr int kSectionMaxCells = 96;
// The shortest stretch between two points of a shore line, in world units.
constexpr float kShoreMinStretch = 2.0f;
// Texels of the patch textures per world unit across and down (a hex gets some 55 x 60 of
// them), a power of two per side up to the limit.
constexpr float kSectionTexelsPerUnitX = 0.7f;
constexpr float kSectionTexelsPerUnitZ = 0.9f;
constexpr uint32_t kSectionMaxTextureSide = 512;
// Terrain types blend over this distance at their borders, along a wavering line.
constexpr float kSectionBlendRadius = 9.0f;
constexpr float kSectionBorderWaver = 7.0f;
// How far the single texels' grain goes either way of the colour (a fraction), and the slow
// swell of brightness over the map that hides the repeating of the looks' tiles.
constexpr float kSectionGrain = 0.22f;
constexpr float kSectionSwell = 0.12f;
// The sand of the beaches where land meets the open sea.
constexpr uint8_t kSectionBeach[3] = {214, 198, 150};
constexpr uint32_t kSectionEnvironmentSide = 16;
constexpr uint32_t kSectionDetailSide = 64;
// Vertex format 5: position and normal, the terrain shader kind's layout.
constexpr uint32_t kSectionPatchVertexFormat = 5;

void PutSectionU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutSectionF32(std::vector<uint8_t>& out, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutSectionU32(out, bits);
}

struct SectionScenery {
    int32_t patches = 1;
    float water = 0.0f;
    float heights[kSectionTerrains];
    uint8_t colours[kSectionTerrains][3];
    std::vector<std::array<int32_t, 3>> placements;
};

bool ParseSectionScenery(const std::vector<std::string>& lines, SectionScenery& s, std::string& error) {
    std::copy(std::begin(kSectionDefaultHeights), std::end(kSectionDefaultHeights), s.heights);
    std::memcpy(s.colours, kSectionDefaultColours, sizeof(s.colours));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i].substr(0, lines[i].find(';'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        const std::string where = "scenery line " + std::to_string(i + 1) + ": ";
        if (keyword == "patches") {
            int32_t n = 0;
            if (!(words >> n) || n < 1 || n > 64 || (n & (n - 1)) != 0) {
                error = where + "patches needs a power of two of 1..64";
                return false;
            }
            s.patches = n;
        } else if (keyword == "water") {
            if (!(words >> s.water)) {
                error = where + "water needs a level";
                return false;
            }
        } else if (keyword == "height") {
            int32_t t = -1;
            float h = 0;
            if (!(words >> t >> h) || t < 0 || t >= kSectionTerrains) {
                error = where + "height needs a terrain 0..12 and a height";
                return false;
            }
            s.heights[t] = h;
        } else if (keyword == "colour") {
            int32_t t = -1, r = -1, g = -1, b = -1;
            if (!(words >> t >> r >> g >> b) || t < 0 || t >= kSectionTerrains || r < 0 || r > 255 || g < 0 || g > 255 ||
                b < 0 || b > 255) {
                error = where + "colour needs a terrain 0..12 and three values 0..255";
                return false;
            }
            s.colours[t][0] = static_cast<uint8_t>(r);
            s.colours[t][1] = static_cast<uint8_t>(g);
            s.colours[t][2] = static_cast<uint8_t>(b);
        } else if (keyword == "placement") {
            std::array<int32_t, 3> p{};
            if (!(words >> p[0] >> p[1] >> p[2])) {
                error = where + "placement needs a kind, a column and a row";
                return false;
            }
            s.placements.push_back(p);
        } else {
            error = where + "unknown keyword '" + keyword + "'";
            return false;
        }
    }
    return true;
}

// The geometry the 3D view uses for a map read from its section (full hexes off).
struct SectionHexGeometry {
    const XMapDescription& map;
    float s = XTerrainSectionData::kHexSpacing;
    float r = XTerrainSectionData::kRowSpacing;
    float width() const { return s * static_cast<float>(map.width); }
    float depth() const { return r * static_cast<float>(map.height); }

    // The terrain of the hex nearest the point, -1 off the map.
    int32_t terrainAt(float x, float z) const {
        const float xs = x - 2.0f * s / 3.0f, zs = -z - r;
        const int32_t ec = static_cast<int32_t>(std::trunc(xs / s + 1.0f)) & ~1;
        const int32_t er = static_cast<int32_t>(std::trunc(zs / r + 1.0f)) & ~1;
        const int32_t oc = (static_cast<int32_t>(std::trunc(xs / s)) & ~1) + 1;
        const int32_t orow = (static_cast<int32_t>(std::trunc(zs / r)) & ~1) + 1;
        auto d2 = [&](int32_t c, int32_t w) {
            const float dx = xs - s * static_cast<float>(c), dz = zs - r * static_cast<float>(w);
            return dx * dx + dz * dz;
        };
        const bool even = d2(ec, er) < d2(oc, orow);
        const int32_t c = even ? ec : oc, w = even ? er : orow;
        if (c < 0 || w < 0 || c >= map.width || w >= map.height) return -1;
        return map.terrain[static_cast<size_t>(c) + static_cast<size_t>(w) * static_cast<size_t>(map.width)];
    }
};

struct SectionField {
    int32_t w = 0, d = 0;
    std::vector<float> h;
    float sample(int32_t x, int32_t z) const {
        x = std::clamp(x, 0, w - 1);
        z = std::clamp(z, 0, d - 1);
        return h[static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(w)];
    }
    // The same bilinear lookup the terrain answers with.
    float at(float u, float v) const {
        const float fx = u * static_cast<float>(w), fz = v * static_cast<float>(d);
        const int32_t x0 = static_cast<int32_t>(fx), z0 = static_cast<int32_t>(fz);
        const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
        return ((1 - tx) * sample(x0, z0) + tx * sample(x0 + 1, z0)) * (1 - tz) +
               ((1 - tx) * sample(x0, z0 + 1) + tx * sample(x0 + 1, z0 + 1)) * tz;
    }
};

// A separable box mean of the given radius (in samples) along x and z.
void BlurSectionField(SectionField& f, int32_t rx, int32_t rz) {
    std::vector<float> next(f.h.size());
    for (int32_t z = 0; z < f.d; ++z) {
        for (int32_t x = 0; x < f.w; ++x) {
            float sum = 0;
            for (int32_t d = -rx; d <= rx; ++d) sum += f.sample(x + d, z);
            next[static_cast<size_t>(x + z * f.w)] = sum / static_cast<float>(2 * rx + 1);
        }
    }
    f.h.swap(next);
    for (int32_t z = 0; z < f.d; ++z) {
        for (int32_t x = 0; x < f.w; ++x) {
            float sum = 0;
            for (int32_t d = -rz; d <= rz; ++d) sum += f.sample(x, z + d);
            next[static_cast<size_t>(x + z * f.w)] = sum / static_cast<float>(2 * rz + 1);
        }
    }
    f.h.swap(next);
}

// The ground: each type's height, rounded into slopes, rolling with noise, and then held on its
// side of the water by the hex it lies in, so that the coast is the grid's coast.
SectionField BuildSectionField(const SectionHexGeometry& geo, const SectionScenery& s) {
    SectionField f;
    f.w = std::max(1, geo.map.width * kSectionFieldSamplesPerColumn);
    f.d = std::max(1, geo.map.height * kSectionFieldSamplesPerRow);
    const size_t count = static_cast<size_t>(f.w) * static_cast<size_t>(f.d);
    f.h.resize(count);
    std::vector<int32_t> terrain(count);
    // Sample i stands at u = i / w (the lookup's convention), so the field answers at a hex's
    // centre for the hex that is there.
    auto worldX = [&](int32_t x) { return static_cast<float>(x) / static_cast<float>(f.w) * geo.width(); };
    auto worldZ = [&](int32_t z) { return -static_cast<float>(z) / static_cast<float>(f.d) * geo.depth(); };
    for (int32_t z = 0; z < f.d; ++z) {
        for (int32_t x = 0; x < f.w; ++x) {
            const size_t i = static_cast<size_t>(x + z * f.w);
            terrain[i] = geo.terrainAt(worldX(x), worldZ(z));
            f.h[i] = terrain[i] < 0 ? s.heights[kSectionSeaTerrain] : s.heights[terrain[i]];
        }
    }
    for (int pass = 0; pass < 2; ++pass)
        BlurSectionField(f, kSectionFieldSamplesPerColumn / 2 + 1, kSectionFieldSamplesPerRow / 2 + 1);
    for (int32_t z = 0; z < f.d; ++z) {
        for (int32_t x = 0; x < f.w; ++x) {
            const size_t i = static_cast<size_t>(x + z * f.w);
            const int32_t t = terrain[i] < 0 ? kSectionSeaTerrain : terrain[i];
            float h = f.h[i] + (TerrainFractal(worldX(x), worldZ(z), 90.0f, 7u) - 0.5f) * 2.0f * kSectionRoughness[t];
            if (t == kSectionSeaTerrain) {
                h = std::min(h, s.water - kSectionSeaMargin);
            } else {
                h = std::max(h, s.water + kSectionLandMargin);
            }
            f.h[i] = h;
        }
    }
    return f;
}

std::vector<uint8_t> SectionDds(uint32_t width, uint32_t height, const std::vector<uint8_t>& bgra) {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = width;
    image.height = height;
    image.fileFormat = gfx::ImageFileFormat::kDds;
    image.data = bgra;
    std::vector<uint8_t> out;
    gfx::EncodeDds(image, &out);
    return out;
}

// A ground texture as the device keeps it: compressed, with every smaller level made here, so
// that the map file stays small and the game loads it without converting a texel.
std::vector<uint8_t> SectionCompressedDds(uint32_t width, uint32_t height, std::vector<uint8_t> bgra) {
    gfx::Image image;
    image.format = gfx::kFmtDxt1;
    image.width = width;
    image.height = height;
    image.levels = gfx::FullMipCount(width, height);
    image.fileFormat = gfx::ImageFileFormat::kDds;
    uint32_t w = width, h = height;
    for (uint32_t level = 0; level < image.levels; ++level) {
        const size_t at = image.data.size();
        image.data.resize(at + static_cast<size_t>(gfx::LevelBytes(gfx::kFmtDxt1, w, h)));
        gfx::ConvertFromBgra(gfx::kFmtDxt1, bgra.data(), w, h, image.data.data() + at, gfx::RowPitch(gfx::kFmtDxt1, w));
        if (level + 1 < image.levels) {
            bgra = gfx::HalveBgra(bgra.data(), w, h);
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
        }
    }
    std::vector<uint8_t> out;
    gfx::EncodeDds(image, &out);
    return out;
}

std::vector<uint8_t> SectionPlainTexture(uint32_t side, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> bgra;
    for (uint32_t i = 0; i < side * side; ++i) bgra.insert(bgra.end(), {b, g, r, 255});
    return SectionDds(side, side, bgra);
}

// The detail laid over the whole ground, repeating every hundred world units: grain around
// mid-grey, which the terrain's texture stage doubles, so that it darkens and lightens a little
// and changes no colour.
std::vector<uint8_t> SectionDetailTexture() {
    std::vector<uint8_t> bgra;
    for (uint32_t y = 0; y < kSectionDetailSide; ++y) {
        for (uint32_t x = 0; x < kSectionDetailSide; ++x) {
            const float n = TerrainFractal(static_cast<float>(x), static_cast<float>(y), 8.0f, 3u);
            const uint8_t v = static_cast<uint8_t>(std::clamp(128.0f + (n - 0.5f) * 44.0f, 0.0f, 255.0f));
            bgra.insert(bgra.end(), {v, v, v, 255});
        }
    }
    return SectionDds(kSectionDetailSide, kSectionDetailSide, bgra);
}

int SectionCells(float extent) {
    return std::clamp(static_cast<int>(std::lround(extent / kSectionCellSize)), 1, kSectionMaxCells);
}

uint32_t SectionTextureSide(float extent, float texelsPerUnit) {
    uint32_t side = 32;
    while (side < kSectionMaxTextureSide && static_cast<float>(side) < extent * texelsPerUnit) side *= 2;
    return side;
}

// The looks of the terrain types, each painted once when a patch first needs it.
struct SectionLooks {
    const SectionScenery& scenery;
    std::vector<uint8_t> tiles[kSectionTerrains];
    const uint8_t* tile(int32_t terrain) {
        std::vector<uint8_t>& t = tiles[terrain];
        if (t.empty()) t = PaintTerrainTile(terrain, scenery.colours[terrain]);
        return t.data();
    }
};

uint32_t SectionHash(int32_t x, int32_t z) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Values that change slowly over a patch (the waver of the borders, the swell of brightness),
// sampled every kStep texels and interpolated along each row of texels.
struct SectionSlowField {
    static constexpr int32_t kStep = 8;
    int32_t columns = 0, rows = 0;
    std::vector<float> values;  // three a point
    // The three values of each of `width` texels along the row at (lz + offsetZ) / kStep of the
    // grid, the first texel at the grid's first column.
    void row(int32_t lz, int32_t offsetZ, int32_t width, std::vector<float>& out) const {
        const float fz = static_cast<float>(lz + offsetZ) / kStep;
        const int32_t j = static_cast<int32_t>(fz);
        const float az = fz - static_cast<float>(j);
        out.resize(static_cast<size_t>(width) * 3);
        const float* a = &values[static_cast<size_t>(j * columns) * 3];
        const float* b = &values[static_cast<size_t>((j + 1) * columns) * 3];
        for (int32_t x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / kStep;
            const int32_t i = static_cast<int32_t>(fx);
            const float ax = fx - static_cast<float>(i);
            for (int k = 0; k < 3; ++k) {
                const size_t i0 = static_cast<size_t>(i) * 3 + static_cast<size_t>(k), i1 = i0 + 3;
                out[static_cast<size_t>(x) * 3 + static_cast<size_t>(k)] =
                    (a[i0] * (1 - ax) + a[i1] * ax) * (1 - az) + (b[i0] * (1 - ax) + b[i1] * ax) * az;
            }
        }
    }
};

// One patch's texture: every texel takes the look of the terrain under a wavering copy of its
// point; near a border between types the looks of the types within the blend radius mix by how
// many of seven probes each covers, and where land meets the open sea the land turns to sand. A
// slow brightness swell over the whole map and a grain of single texels break the tiles up (the
// grain also keeps each block of the compressed texture spanning a range of colours).
std::vector<uint8_t> PaintSectionPatch(const SectionHexGeometry& geo, SectionLooks& looks, int32_t col, int32_t row,
                                       float x0, float z0, float pw, float pd) {
    const int32_t w = static_cast<int32_t>(SectionTextureSide(pw, kSectionTexelsPerUnitX));
    const int32_t h = static_cast<int32_t>(SectionTextureSide(pd, kSectionTexelsPerUnitZ));
    const float tx = pw / static_cast<float>(w), tz = pd / static_cast<float>(h);
    const int32_t rx = std::max(1, static_cast<int32_t>(std::lround(kSectionBlendRadius / tx)));
    const int32_t rz = std::max(1, static_cast<int32_t>(std::lround(kSectionBlendRadius / tz)));
    // Terrain ids of the patch's texels and a margin round them, for the probes at the edges.
    const int32_t mx = rx + 1, mz = rz + 1, iw = w + 2 * mx, ih = h + 2 * mz;
    auto worldX = [&](int32_t lx) { return x0 + (static_cast<float>(lx) + 0.5f) * tx; };
    auto worldZ = [&](int32_t lz) { return z0 - (static_cast<float>(lz) + 0.5f) * tz; };

    SectionSlowField slow;
    slow.columns = iw / SectionSlowField::kStep + 2;
    slow.rows = ih / SectionSlowField::kStep + 2;
    slow.values.reserve(static_cast<size_t>(slow.columns * slow.rows) * 3);
    for (int32_t j = 0; j < slow.rows; ++j) {
        for (int32_t i = 0; i < slow.columns; ++i) {
            const float x = worldX(i * SectionSlowField::kStep - mx), z = worldZ(j * SectionSlowField::kStep - mz);
            slow.values.push_back((TerrainNoise(x / 25.0f, z / 25.0f, 1u) - 0.5f) * 2.0f * kSectionBorderWaver);
            slow.values.push_back((TerrainNoise(x / 25.0f, z / 25.0f, 2u) - 0.5f) * 2.0f * kSectionBorderWaver);
            slow.values.push_back(1.0f + 2.0f * kSectionSwell * (TerrainFractal(x, z, 160.0f, 21u) - 0.5f));
        }
    }
    std::vector<float> line;
    std::vector<int8_t> ids(static_cast<size_t>(iw) * static_cast<size_t>(ih));
    for (int32_t lz = -mz; lz < h + mz; ++lz) {
        slow.row(lz, mz, iw, line);
        const float wz = worldZ(lz);
        int8_t* out = &ids[static_cast<size_t>((lz + mz) * iw)];
        for (int32_t i = 0; i < iw; ++i) {
            const int32_t t = geo.terrainAt(worldX(i - mx) + line[static_cast<size_t>(i) * 3],
                                            wz + line[static_cast<size_t>(i) * 3 + 1]);
            out[i] = static_cast<int8_t>(t < 0 || t >= kSectionTerrains ? kSectionSeaTerrain : t);
        }
    }
    const uint8_t* tiles[kSectionTerrains] = {};
    for (int8_t t : ids)
        if (!tiles[t]) tiles[t] = looks.tile(t);
    ptrdiff_t probes[7] = {0};
    for (int k = 1; k < 7; ++k) {
        const float a = static_cast<float>(k) * 1.0471976f;
        probes[k] = std::lround(static_cast<float>(rx) * std::cos(a)) +
                    std::lround(static_cast<float>(rz) * std::sin(a)) * static_cast<ptrdiff_t>(iw);
    }

    constexpr int32_t kTileMask = kTerrainTileSide - 1;
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint8_t* dst = bgra.data();
    for (int32_t y = 0; y < h; ++y) {
        slow.row(y + mz, 0, iw, line);
        const int32_t gz = row * h + y;
        const int8_t* idRow = &ids[static_cast<size_t>((y + mz) * iw + mx)];
        const size_t tileRow = static_cast<size_t>((gz & kTileMask) * kTerrainTileSide);
        for (int32_t x = 0; x < w; ++x, dst += 4) {
            const int32_t gx = col * w + x;
            const size_t at = (tileRow + static_cast<size_t>(gx & kTileMask)) * 3;
            const int8_t centre = idRow[x];
            float c[3];
            int sea = 0;
            bool mixed = false;
            for (int k = 1; k < 7 && !mixed; ++k) mixed = idRow[x + probes[k]] != centre;
            if (!mixed) {
                for (int i = 0; i < 3; ++i) c[i] = tiles[centre][at + static_cast<size_t>(i)];
                sea = centre == kSectionSeaTerrain ? 7 : 0;
            } else {
                c[0] = c[1] = c[2] = 0.0f;
                for (int k = 0; k < 7; ++k) {
                    const int8_t t = idRow[x + probes[k]];
                    if (t == kSectionSeaTerrain) ++sea;
                    for (int i = 0; i < 3; ++i) c[i] += static_cast<float>(tiles[t][at + static_cast<size_t>(i)]) / 7.0f;
                }
            }
            if (centre != kSectionSeaTerrain && sea > 0) {
                const float beach = std::min(1.0f, 2.0f * static_cast<float>(sea) / 7.0f) * 0.75f;
                for (int i = 0; i < 3; ++i) c[i] += (static_cast<float>(kSectionBeach[i]) - c[i]) * beach;
            }
            const float grain = line[static_cast<size_t>(x + mx) * 3 + 2] *
                                (1.0f + kSectionGrain * (static_cast<float>(SectionHash(gx, gz) & 255u) / 255.0f - 0.5f));
            for (int i = 0; i < 3; ++i)
                dst[2 - i] = static_cast<uint8_t>(std::clamp(c[i] * grain + 0.5f, 0.0f, 255.0f));
            dst[3] = 255;
        }
    }
    return SectionCompressedDds(static_cast<uint32_t>(w), static_cast<uint32_t>(h), std::move(bgra));
}

// The ground as the patches draw it: one vertex every cell of the whole map's grid (each patch
// holds its share of the cells), the vertices on the field, and each cell cut into two triangles
// along the diagonal from its first vertex to the one across (the strip's order). Between a vertex
// in the sea and one on land the drawn shore lies up to most of a cell inland of where the finer
// field meets the water, so the surf is placed on this ground, not on the field.
struct SectionMesh {
    const SectionField& field;
    const SectionHexGeometry& geo;
    int32_t cellsX = 1, cellsZ = 1;  // of one patch
    float dx = 1.0f, dz = 1.0f;
    SectionMesh(const SectionField& f, const SectionHexGeometry& g, int32_t side) : field(f), geo(g) {
        const float pw = geo.width() / static_cast<float>(side), pd = geo.depth() / static_cast<float>(side);
        cellsX = SectionCells(pw);
        cellsZ = SectionCells(pd);
        dx = pw / static_cast<float>(cellsX);
        dz = pd / static_cast<float>(cellsZ);
    }
    float vertexX(int32_t j) const { return dx * static_cast<float>(j); }
    float vertexZ(int32_t i) const { return -dz * static_cast<float>(i); }
    float vertexHeight(int32_t i, int32_t j) const {
        return field.at(vertexX(j) / geo.width(), -vertexZ(i) / geo.depth());
    }
    float height(float x, float z) const {
        const float gx = x / dx, gz = -z / dz;
        const float fj = std::floor(gx), fi = std::floor(gz);
        const int32_t j = static_cast<int32_t>(fj), i = static_cast<int32_t>(fi);
        const float fx = gx - fj, fz = gz - fi;
        const float h00 = vertexHeight(i, j), h01 = vertexHeight(i + 1, j);
        const float h10 = vertexHeight(i, j + 1), h11 = vertexHeight(i + 1, j + 1);
        if (fz >= fx) return h00 + fz * (h01 - h00) + fx * (h11 - h01);
        return h00 + fx * (h10 - h00) + fz * (h11 - h10);
    }
};

XTerrainSectionData::Patch BuildSectionPatch(const SectionHexGeometry& geo, const SectionField& field,
                                             SectionLooks& looks, int32_t col, int32_t row, int32_t side,
                                             float water) {
    XTerrainSectionData::Patch patch;
    const SectionMesh mesh{field, geo, side};
    const float pw = geo.width() / static_cast<float>(side), pd = geo.depth() / static_cast<float>(side);
    const float x0 = pw * static_cast<float>(col), z0 = -pd * static_cast<float>(row);
    auto height = [&](float x, float z) { return field.at(x / geo.width(), -z / geo.depth()); };

    const int cellsX = mesh.cellsX, cellsZ = mesh.cellsZ;
    std::vector<uint8_t>& vb = patch.vertices;
    const uint32_t vertexCount = static_cast<uint32_t>((cellsX + 1) * (cellsZ + 1));
    vb.insert(vb.end(), {'V', 'B', '0', '0'});
    PutSectionU32(vb, vertexCount);
    PutSectionU32(vb, kSectionPatchVertexFormat);
    const float dx = mesh.dx, dz = mesh.dz;
    std::vector<float> heights;
    heights.reserve(vertexCount);
    for (int i = 0; i <= cellsZ; ++i) {
        for (int j = 0; j <= cellsX; ++j) {
            const int32_t gi = row * cellsZ + i, gj = col * cellsX + j;
            const float x = mesh.vertexX(gj), z = mesh.vertexZ(gi);
            const float sx = (height(x + dx, z) - height(x - dx, z)) / (2 * dx);
            const float sz = (height(x, z + dz) - height(x, z - dz)) / (2 * dz);
            const float len = std::sqrt(sx * sx + 1 + sz * sz);
            heights.push_back(mesh.vertexHeight(gi, gj));
            for (float v : {x, heights.back(), z, -sx / len, 1 / len, -sz / len}) PutSectionF32(vb, v);
        }
    }

    // The device's default culling keeps the ground's upper side: the strip's triangles turn
    // clockwise seen from above.
    const std::vector<uint16_t> strip = PatchGroundStrip(cellsX, cellsZ, heights, water);
    std::vector<uint8_t>& ib = patch.indices;
    ib.insert(ib.end(), {'I', 'B', '0', '0'});
    PutSectionU32(ib, static_cast<uint32_t>(strip.size()));
    PutSectionU32(ib, 0);
    for (uint16_t index : strip) {
        ib.push_back(static_cast<uint8_t>(index));
        ib.push_back(static_cast<uint8_t>(index >> 8));
    }

    patch.textures.push_back(PaintSectionPatch(geo, looks, col, row, x0, z0, pw, pd));
    return patch;
}

// Where the drawn ground goes down into the water near a coast corner of the grid: the nearest
// crossing along the edge's normal (towards the water hex). The blended ground rounds the hexes'
// corners off, so the grid's corner can lie out in the water or inland; the surf belongs on the
// shore the player sees. The corner itself when no crossing lies within reach.
std::array<float, 2> ShoreCrossing(const SectionMesh& mesh, float water, std::array<float, 2> corner,
                                   std::array<float, 2> normal) {
    constexpr float kReach = 36.0f, kStep = 1.0f;
    const auto above = [&](float u) {
        return mesh.height(corner[0] + u * normal[0], corner[1] + u * normal[1]) > water;
    };
    const bool landAtCorner = above(0.0f);
    // Towards the water from a corner on land, towards the land from one in the water.
    const float step = landAtCorner ? kStep : -kStep;
    for (float u = step; std::fabs(u) <= kReach; u += step) {
        if (above(u) == landAtCorner) continue;
        float land = landAtCorner ? u - step : u, sea = landAtCorner ? u : u - step;
        for (int i = 0; i < 12; ++i) {
            const float mid = (land + sea) / 2.0f;
            (above(mid) ? land : sea) = mid;
        }
        const float at = (land + sea) / 2.0f;
        return {corner[0] + at * normal[0], corner[1] + at * normal[1]};
    }
    return corner;
}

// Between two corners of the coast the blended ground bows inland of the straight edge: a line
// from corner to corner alone floated a few pixels out at sea along the hex edges. The points at
// a third and two thirds of the edge go to the drawn shore as well, each searched across the edge
// on the water's side (the side the corners' normals point to).
template <typename Put>
void PutShoreBetweenCorners(std::array<float, 2> a, std::array<float, 2> normalA, std::array<float, 2> b,
                            std::array<float, 2> normalB, const Put& put) {
    const float ex = b[0] - a[0], ez = b[1] - a[1];
    const float length = std::hypot(ex, ez);
    if (length <= 0.0f) return;
    std::array<float, 2> across{-ez / length, ex / length};
    if (across[0] * (normalA[0] + normalB[0]) + across[1] * (normalA[1] + normalB[1]) < 0.0f)
        across = {-across[0], -across[1]};
    for (float t : {1.0f / 3.0f, 2.0f / 3.0f}) put({a[0] + t * ex, a[1] + t * ez}, across);
}

std::array<float, 17> SectionMaterialRecord(float diffuse, float ambient, float specular, float power) {
    return {diffuse, diffuse, diffuse, 1, ambient, ambient, ambient, 1, specular, specular, specular, 1,
            0,       0,       0,       1, power};
}

}  // namespace

bool BuildTerrainSection(const XMapDescription& map, XTerrainSectionData& out, std::string& error) {
    out = XTerrainSectionData{};
    SectionScenery s;
    if (!ParseSectionScenery(map.scenery, s, error)) return false;
    if (map.width <= 0 || map.height <= 0) {
        error = "the map has no size";
        return false;
    }
    const SectionHexGeometry geo{map};
    out.hexColumns = static_cast<uint32_t>(map.width);
    out.hexRows = static_cast<uint32_t>(map.height);
    out.waterLevel = s.water;
    out.patchColumns = out.patchRows = static_cast<uint32_t>(s.patches);
    const SectionField field = BuildSectionField(geo, s);
    SectionLooks looks{s, {}};
    for (int32_t col = 0; col < s.patches; ++col) {
        for (int32_t row = 0; row < s.patches; ++row)
            out.patches.push_back(BuildSectionPatch(geo, field, looks, col, row, s.patches, s.water));
    }
    std::vector<uint8_t>& hf = out.heightField;
    hf.push_back(static_cast<uint8_t>(field.w));
    hf.push_back(static_cast<uint8_t>(field.w >> 8));
    hf.push_back(static_cast<uint8_t>(field.d));
    hf.push_back(static_cast<uint8_t>(field.d >> 8));
    for (float h : field.h) PutSectionF32(hf, h);

    out.environment[0] = SectionPlainTexture(kSectionEnvironmentSide, 40, 90, 150);
    out.environment[1] = SectionPlainTexture(kSectionEnvironmentSide, 30, 75, 135);
    out.environment[2] = SectionPlainTexture(kSectionEnvironmentSide, 20, 45, 80);
    out.environment[3] = SectionDetailTexture();
    out.materials[0] = SectionMaterialRecord(1.0f, 0.4f, 0.0f, 0.0f);
    out.materials[1] = SectionMaterialRecord(1.0f, 0.5f, 0.0f, 0.0f);
    out.materials[2] = SectionMaterialRecord(1.0f, 0.0f, 0.8f, 20.0f);

    for (const auto& p : s.placements) {
        const float x = geo.s * static_cast<float>(p[1]) + 2.0f * geo.s / 3.0f;
        const float z = -(geo.r * static_cast<float>(p[2] + 1));
        out.placements.push_back({p[0], x, std::max(s.water, field.at(x / geo.width(), -z / geo.depth())), z});
    }

    XHexGrid grid{XHexGrid::SizedLater{}};
    if (!grid.Resize(map.width, map.height)) {
        error = "the map's grid cannot be made";
        return false;
    }
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = y & 1; x < map.width; x += 2)
            grid.SetTerrain(x, y, map.terrain[static_cast<size_t>(x) + static_cast<size_t>(y) * map.width]);
    }
    std::vector<XHexEdgeList> coasts;
    grid.TraceCoastlines(coasts);
    const SectionMesh mesh{field, geo, s.patches};
    const float corner[6][2] = {{geo.s / 3, geo.r},   {2 * geo.s / 3, 0},  {geo.s / 3, -geo.r},
                                {-geo.s / 3, -geo.r}, {-2 * geo.s / 3, 0}, {-geo.s / 3, geo.r}};
    for (const XHexEdgeList& coast : coasts) {
        std::vector<std::array<float, 3>> line;
        // The last corner put on the line and its normal towards the water.
        bool haveLast = false;
        std::array<float, 2> lastCorner{}, lastNormal{};
        const auto put = [&](std::array<float, 2> at, std::array<float, 2> normal) {
            const auto [x, z] = ShoreCrossing(mesh, s.water, at, normal);
            // Two searches can end on one spot of the shore; a stretch that short has no
            // direction for the surf to face.
            if (!line.empty() && std::hypot(x - line.back()[0] * geo.width(), z - line.back()[2] * geo.depth()) <
                                     kShoreMinStretch)
                return;
            line.push_back({x / geo.width(), 0.0f, z / geo.depth()});
        };
        for (const XHexEdge& e : coast) {
            // The grid's coast also runs round the sea along the map's edge; the water goes on
            // past that edge to the horizon, so surf there would float in the open sea.
            if (e.dir < 0 || e.dir > 5 || !grid.IsValidPos(XPOS{e.x, e.y})) {
                if (line.size() >= 2) out.shoreLines.push_back(line);
                line.clear();
                haveLast = false;
                continue;
            }
            const float cx = geo.s * static_cast<float>(e.x) + 2.0f * geo.s / 3.0f + corner[e.dir][0];
            const float cz = -(geo.r * static_cast<float>(e.y + 1)) + corner[e.dir][1];
            const XPOS towards = GetHexNeighbourOffset(e.dir);
            const float nx = geo.s * static_cast<float>(towards.x), nz = -geo.r * static_cast<float>(towards.y);
            const float length = std::hypot(nx, nz);
            const std::array<float, 2> normal{nx / length, nz / length};
            if (haveLast) PutShoreBetweenCorners(lastCorner, lastNormal, {cx, cz}, normal, put);
            put({cx, cz}, normal);
            haveLast = true;
            lastCorner = {cx, cz};
            lastNormal = normal;
        }
        if (line.size() >= 2) out.shoreLines.push_back(line);
    }
    return true;
}

void AppendBlob(std::vector<uint8_t>& out, const std::vector<uint8_t>& blob) {
    PutSectionU32(out, static_cast<uint32_t>(blob.size()));
    out.insert(out.end(), blob.begin(), blob.end());
}

std::vector<uint8_t> SerializeTerrainSection(const XTerrainSectionData& s) {
    std::vector<uint8_t> out;
    PutSectionU32(out, s.hexColumns);
    PutSectionU32(out, s.hexRows);
    PutSectionF32(out, s.hexSpacing);
    PutSectionF32(out, s.rowSpacing);
    PutSectionF32(out, s.waterLevel);
    PutSectionU32(out, s.patchColumns);
    PutSectionU32(out, s.patchRows);
    for (const XTerrainSectionData::Patch& p : s.patches) {
        AppendBlob(out, p.vertices);
        AppendBlob(out, p.indices);
        PutSectionU32(out, static_cast<uint32_t>(p.textures.size()));
        for (const auto& t : p.textures) AppendBlob(out, t);
    }
    AppendBlob(out, s.heightField);
    for (const auto& e : s.environment) AppendBlob(out, e);
    for (float f : s.diffuseLight) PutSectionF32(out, f);
    for (float f : s.lightPosition) PutSectionF32(out, f);
    for (const auto& m : s.materials)
        for (float f : m) PutSectionF32(out, f);
    for (float f : s.backgroundColour) PutSectionF32(out, f);
    PutSectionU32(out, static_cast<uint32_t>(s.placements.size()));
    for (const XTerrainSectionData::Placement& p : s.placements) {
        PutSectionU32(out, static_cast<uint32_t>(p.kind));
        PutSectionF32(out, p.x);
        PutSectionF32(out, p.y);
        PutSectionF32(out, p.z);
        out.insert(out.end(), 132, 0);
    }
    PutSectionU32(out, static_cast<uint32_t>(s.shoreLines.size()));
    for (const auto& line : s.shoreLines) {
        PutSectionU32(out, static_cast<uint32_t>(line.size()));
        for (const auto& p : line)
            for (float f : p) PutSectionF32(out, f);
    }
    return out;
}
