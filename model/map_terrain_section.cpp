/*
 * Turns a map description into a 3D terrain section, and flattens such a section into bytes.
 * BuildTerrainSection reads the scenery lines first, since water level, terrain heights and patch
 * count steer the rest, then builds one smoothed height field that both the patches and the placed
 * objects sample. Coastlines come from a temporary hex grid, not from the heights.
 * SerializeTerrainSection writes the result in a fixed order. World x grows with the column and z
 * falls with the row, so the map lies at negative z.
 */
#include "model/map_terrain_section.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "model/grid/hex_grid.h"
#include "model/map_description.h"
#include "platform/gfx/dds_writer.h"

namespace gfx = plat::gfx;

namespace {

// Terrain types run from 0 to 12. The tables are sized by this, but the error texts in
// ParseSectionScenery spell out 12 themselves, so a new type needs both changed.
constexpr int kSectionTerrains = 13;
// Ground heights per terrain type: the sea and the shallows below the water, hills and peaks rising.
constexpr float kSectionDefaultHeights[kSectionTerrains] = {-5, -14, 1.5f, 3, 3, 3, 26, 5, 13, 1.5f, 4, 38, 6};
constexpr uint8_t kSectionDefaultColours[kSectionTerrains][3] = {
    {70, 140, 170}, {30, 70, 130},   {150, 150, 140}, {120, 170, 80}, {170, 150, 110},
    {120, 170, 80}, {130, 120, 110}, {50, 110, 50},   {150, 140, 80}, {90, 110, 70},
    {235, 240, 245}, {200, 200, 205}, {160, 130, 90}};
// Samples of the height field per hex column and row.
constexpr int kSectionFieldSamplesPerHex = 2;
// Strip cells per patch across and down, and the patch texture's side.
constexpr int kSectionPatchCellsX = 24;
constexpr int kSectionPatchCellsZ = 10;
constexpr uint32_t kSectionPatchTextureSide = 32;
constexpr uint32_t kSectionEnvironmentSide = 16;
// Vertex format 5: position and normal, the terrain shader kind's layout.
constexpr uint32_t kSectionPatchVertexFormat = 5;

// Lowest byte first whatever the host's byte order: 0x0113 goes out as 13 01 00 00.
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

// Later lines override earlier ones for the same setting, while placements add up. The first bad
// line ends the parse with false and an error giving its number, counted from 1.
bool ParseSectionScenery(const std::vector<std::string>& lines, SectionScenery& s, std::string& error) {
    std::copy(std::begin(kSectionDefaultHeights), std::end(kSectionDefaultHeights), s.heights);
    std::memcpy(s.colours, kSectionDefaultColours, sizeof(s.colours));
    for (size_t i = 0; i < lines.size(); ++i) {
        // Text after a semicolon is dropped; without one, find gives npos and the whole line
        // stays. A line left blank has no keyword and is skipped.
        std::string line = lines[i].substr(0, lines[i].find(';'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        const std::string where = "scenery line " + std::to_string(i + 1) + ": ";
        if (keyword == "patches") {
            int32_t n = 0;
            // A power of two has a single bit set, so 8 & 7 = 0 passes while 6 & 5 = 4 is refused.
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
        // Hex (c, w) has its centre at x = s * c + 2s / 3, z = -r * (w + 1). Undoing that makes xs
        // / s and zs / r a fractional column and row.
        const float xs = x - 2.0f * s / 3.0f, zs = -z - r;
        // Hexes exist only where column and row are both even or both odd, so one even pair and
        // one odd pair are compared. For xs / s = 2.7 and zs / r = 1.2 these are (2, 2) and (3,
        // 1); the second is nearer and wins.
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
        // Clamping repeats the border samples outward, so smoothing and lookup may ask for
        // neighbours past the edge.
        x = std::clamp(x, 0, w - 1);
        z = std::clamp(z, 0, d - 1);
        return h[static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(w)];
    }
    // The same bilinear lookup the terrain answers with.
    float at(float u, float v) const {
        // u and v run from 0 to 1 across the field. With w = 8, u = 0.3 gives fx = 2.4: 0.6 of
        // sample 2 plus 0.4 of sample 3. At u = 1 both columns clamp to sample 7.
        const float fx = u * static_cast<float>(w), fz = v * static_cast<float>(d);
        const int32_t x0 = static_cast<int32_t>(fx), z0 = static_cast<int32_t>(fz);
        const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
        return ((1 - tx) * sample(x0, z0) + tx * sample(x0 + 1, z0)) * (1 - tz) +
               ((1 - tx) * sample(x0, z0 + 1) + tx * sample(x0 + 1, z0 + 1)) * tz;
    }
};

SectionField BuildSectionField(const SectionHexGeometry& geo, const SectionScenery& s) {
    SectionField f;
    f.w = std::max(1, geo.map.width * kSectionFieldSamplesPerHex);
    f.d = std::max(1, geo.map.height * kSectionFieldSamplesPerHex);
    f.h.resize(static_cast<size_t>(f.w) * static_cast<size_t>(f.d));
    for (int32_t z = 0; z < f.d; ++z) {
        for (int32_t x = 0; x < f.w; ++x) {
            const float wx = (static_cast<float>(x) + 0.5f) / static_cast<float>(f.w) * geo.width();
            const float wz = -(static_cast<float>(z) + 0.5f) / static_cast<float>(f.d) * geo.depth();
            const int32_t t = geo.terrainAt(wx, wz);
            // A point off the map counts as terrain 1, as it does for the patch colours.
            f.h[static_cast<size_t>(x + z * f.w)] = t < 0 ? s.heights[1] : s.heights[t];
        }
    }
    // Two passes of a 3 x 3 mean round the hex steps into slopes.
    for (int pass = 0; pass < 2; ++pass) {
        // A second buffer is needed because writing in place would feed smoothed values into the
        // neighbours' sums. Across a step, 0 0 0 9 9 9 becomes 0 0 3 6 9 9 after one pass and 0 1
        // 3 6 8 9 after two.
        std::vector<float> next(f.h.size());
        for (int32_t z = 0; z < f.d; ++z) {
            for (int32_t x = 0; x < f.w; ++x) {
                float sum = 0;
                for (int dz = -1; dz <= 1; ++dz)
                    for (int dx = -1; dx <= 1; ++dx) sum += f.sample(x + dx, z + dz);
                next[static_cast<size_t>(x + z * f.w)] = sum / 9.0f;
            }
        }
        f.h.swap(next);
    }
    return f;
}

// bgra must hold side * side * 4 bytes, each texel as blue, green, red, alpha.
std::vector<uint8_t> SectionDds(uint32_t side, const std::vector<uint8_t>& bgra) {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = side;
    image.height = side;
    image.fileFormat = gfx::ImageFileFormat::kDds;
    image.data = bgra;
    std::vector<uint8_t> out;
    gfx::EncodeDds(image, &out);
    return out;
}

std::vector<uint8_t> SectionPlainTexture(uint32_t side, uint8_t r, uint8_t g, uint8_t b, bool checker) {
    std::vector<uint8_t> bgra;
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            // With checker set, every other 4 x 4 square is 24 darker, so grey 128 turns to 104.
            // The clamp stops a channel below 24 from wrapping round to a bright value.
            const int shade = checker && ((x / 4 + y / 4) & 1) ? -24 : 0;
            bgra.push_back(static_cast<uint8_t>(std::clamp(b + shade, 0, 255)));
            bgra.push_back(static_cast<uint8_t>(std::clamp(g + shade, 0, 255)));
            bgra.push_back(static_cast<uint8_t>(std::clamp(r + shade, 0, 255)));
            bgra.push_back(255);
        }
    }
    return SectionDds(side, bgra);
}

// col and row pick one of side * side equal pieces of the map. Heights come from the whole field,
// so neighbouring patches meet along their common edge.
XTerrainSectionData::Patch BuildSectionPatch(const SectionHexGeometry& geo, const SectionField& field, const SectionScenery& s, int32_t col,
                                      int32_t row, int32_t side) {
    XTerrainSectionData::Patch patch;
    const float pw = geo.width() / static_cast<float>(side), pd = geo.depth() / static_cast<float>(side);
    const float x0 = pw * static_cast<float>(col), z0 = -pd * static_cast<float>(row);
    auto height = [&](float x, float z) { return field.at(x / geo.width(), -z / geo.depth()); };

    std::vector<uint8_t>& vb = patch.vertices;
    // 24 x 10 cells need 25 x 11 = 275 vertices. At six floats each, after a 12-byte header, the
    // buffer is 12 + 275 * 24 = 6612 bytes.
    const uint32_t vertexCount = (kSectionPatchCellsX + 1) * (kSectionPatchCellsZ + 1);
    vb.insert(vb.end(), {'V', 'B', '0', '0'});
    PutSectionU32(vb, vertexCount);
    PutSectionU32(vb, kSectionPatchVertexFormat);
    const float dx = pw / kSectionPatchCellsX, dz = pd / kSectionPatchCellsZ;
    for (int i = 0; i <= kSectionPatchCellsZ; ++i) {
        for (int j = 0; j <= kSectionPatchCellsX; ++j) {
            const float x = x0 + dx * static_cast<float>(j), z = z0 - dz * static_cast<float>(i);
            // Slopes are measured one cell to either side, even past the patch border, so that two
            // patches light their shared edge alike. The normal is (-sx, 1, -sz) at unit length:
            // sx = 0.75 and sz = 0 give len 1.25 and (-0.6, 0.8, 0).
            const float sx = (height(x + dx, z) - height(x - dx, z)) / (2 * dx);
            const float sz = (height(x, z + dz) - height(x, z - dz)) / (2 * dz);
            const float len = std::sqrt(sx * sx + 1 + sz * sz);
            for (float v : {x, height(x, z), z, -sx / len, 1 / len, -sz / len}) PutSectionF32(vb, v);
        }
    }

    // One strip, row after row, joined by repeated indices. Each pair starts on the southern row,
    // so that the triangles turn clockwise seen from above: the device's default culling keeps
    // the ground's upper side.
    std::vector<uint16_t> strip;
    for (int i = 0; i < kSectionPatchCellsZ; ++i) {
        for (int j = 0; j <= kSectionPatchCellsX; ++j) {
            const uint16_t top = static_cast<uint16_t>(i * (kSectionPatchCellsX + 1) + j);
            const uint16_t bottom = static_cast<uint16_t>(top + kSectionPatchCellsX + 1);
            // The repeats make triangles without area between rows: row 0 ends with 49, 24, then
            // come 24, 50 and row 1's own 50, 25. It takes two extra indices, not one, to start
            // each row at an even place; otherwise its triangles would turn the other way and be
            // culled.
            if (i > 0 && j == 0) {
                strip.push_back(strip.back());
                strip.push_back(bottom);
            }
            strip.push_back(bottom);
            strip.push_back(top);
        }
    }
    std::vector<uint8_t>& ib = patch.indices;
    ib.insert(ib.end(), {'I', 'B', '0', '0'});
    PutSectionU32(ib, static_cast<uint32_t>(strip.size()));
    PutSectionU32(ib, 0);
    for (uint16_t index : strip) {
        ib.push_back(static_cast<uint8_t>(index));
        ib.push_back(static_cast<uint8_t>(index >> 8));
    }

    // The texture: each texel coloured by the terrain under it.
    std::vector<uint8_t> bgra;
    for (uint32_t y = 0; y < kSectionPatchTextureSide; ++y) {
        for (uint32_t x = 0; x < kSectionPatchTextureSide; ++x) {
            const float wx = x0 + (static_cast<float>(x) + 0.5f) / kSectionPatchTextureSide * pw;
            const float wz = z0 - (static_cast<float>(y) + 0.5f) / kSectionPatchTextureSide * pd;
            const int32_t t = geo.terrainAt(wx, wz);
            // Colours are not smoothed, so terrain borders stay sharp where the ground slopes
            // across them.
            const uint8_t* c = s.colours[t < 0 ? 1 : t];
            bgra.insert(bgra.end(), {c[2], c[1], c[0], 255});
        }
    }
    patch.textures.push_back(SectionDds(kSectionPatchTextureSide, bgra));
    return patch;
}

std::array<float, 17> SectionMaterialRecord(float diffuse, float ambient, float specular, float power) {
    return {diffuse, diffuse, diffuse, 1, ambient, ambient, ambient, 1, specular, specular, specular, 1,
            0,       0,       0,       1, power};
}

}  // namespace

// On false, error says why and out must not be used: the grid is made after the patches, so out
// may already be partly filled.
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
    // Patches are stored column by column, so (col, row) sits at col * patches + row: with 4 a
    // side, column 2, row 1 is number 9. SerializeTerrainSection keeps this order.
    for (int32_t col = 0; col < s.patches; ++col) {
        for (int32_t row = 0; row < s.patches; ++row) out.patches.push_back(BuildSectionPatch(geo, field, s, col, row, s.patches));
    }
    std::vector<uint8_t>& hf = out.heightField;
    // Width and depth take 16 bits each, low byte first. At two samples per hex that is enough for
    // 32767 columns or rows.
    hf.push_back(static_cast<uint8_t>(field.w));
    hf.push_back(static_cast<uint8_t>(field.w >> 8));
    hf.push_back(static_cast<uint8_t>(field.d));
    hf.push_back(static_cast<uint8_t>(field.d >> 8));
    for (float h : field.h) PutSectionF32(hf, h);

    out.environment[0] = SectionPlainTexture(kSectionEnvironmentSide, 40, 90, 150, false);
    out.environment[1] = SectionPlainTexture(kSectionEnvironmentSide, 30, 75, 135, false);
    out.environment[2] = SectionPlainTexture(kSectionEnvironmentSide, 20, 45, 80, false);
    out.environment[3] = SectionPlainTexture(kSectionEnvironmentSide, 128, 128, 128, true);
    out.materials[0] = SectionMaterialRecord(1.0f, 0.4f, 0.0f, 0.0f);
    out.materials[1] = SectionMaterialRecord(1.0f, 0.5f, 0.0f, 0.0f);
    out.materials[2] = SectionMaterialRecord(1.0f, 0.0f, 0.8f, 20.0f);

    for (const auto& p : s.placements) {
        // This is the centre formula that terrainAt undoes. Taking the higher of water and ground
        // puts an object at sea on the surface: ground -14 under water 0 gives 0.
        const float x = geo.s * static_cast<float>(p[1]) + 2.0f * geo.s / 3.0f;
        const float z = -(geo.r * static_cast<float>(p[2] + 1));
        out.placements.push_back({p[0], x, std::max(s.water, field.at(x / geo.width(), -z / geo.depth())), z});
    }

    XHexGrid grid;
    if (!grid.Resize(map.width, map.height)) {
        error = "the map's grid cannot be made";
        return false;
    }
    // Even rows start at column 0 and odd rows at column 1, stepping by 2, because the cells
    // between are no hexes, though map.terrain has entries for them too.
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = y & 1; x < map.width; x += 2)
            grid.SetTerrain(x, y, map.terrain[static_cast<size_t>(x) + static_cast<size_t>(y) * map.width]);
    }
    std::vector<XHexEdgeList> coasts;
    grid.TraceCoastlines(coasts);
    // Corner offsets from a hex centre, clockwise from the upper right and indexed by edge
    // direction. A hex is 4s / 3 wide and 2r high, so the first one, centred at (2s / 3, -r),
    // touches x = 0 and z = 0.
    const float corner[6][2] = {{geo.s / 3, geo.r},   {2 * geo.s / 3, 0},  {geo.s / 3, -geo.r},
                                {-geo.s / 3, -geo.r}, {-2 * geo.s / 3, 0}, {-geo.s / 3, geo.r}};
    for (const XHexEdgeList& coast : coasts) {
        std::vector<std::array<float, 3>> line;
        for (const XHexEdge& e : coast) {
            // A direction outside 0 to 5 breaks the coast: the run so far is closed and a new one
            // begins. A run of one point makes no line and is dropped.
            if (e.dir < 0 || e.dir > 5) {
                if (line.size() >= 2) out.shoreLines.push_back(line);
                line.clear();
                continue;
            }
            const float x = geo.s * static_cast<float>(e.x) + 2.0f * geo.s / 3.0f + corner[e.dir][0];
            const float z = -(geo.r * static_cast<float>(e.y + 1)) + corner[e.dir][1];
            // Points are fractions of the map's size, with z still negative. On a map 4 wide and 8
            // high, corner 1 of hex (0, 0) becomes x = 1/3, z = -1/8.
            line.push_back({x / geo.width(), 0.0f, z / geo.depth()});
        }
        if (line.size() >= 2) out.shoreLines.push_back(line);
    }
    return true;
}

void AppendBlob(std::vector<uint8_t>& out, const std::vector<uint8_t>& blob) {
    PutSectionU32(out, static_cast<uint32_t>(blob.size()));
    out.insert(out.end(), blob.begin(), blob.end());
}

// The order of the writes is the format, as no field carries a tag. Patches get no count of their
// own: a reader has only patchColumns * patchRows, so s.patches must hold exactly that many.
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
        // Zero bytes fill each placement up to 148 bytes: 16 for the kind and position, then these
        // 132.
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
