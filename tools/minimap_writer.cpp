// Draws the minimap pictures of a map from its text description (content/maps/*.txt): every pixel
// takes the colour of the terrain of the hex nearest to it, with the whole grid spread over the
// whole picture (hex (x, y) at pixel (x x size / width, y x size / height), as the minimap places
// maps it has no calibration for), and a darker rim along each hex's edge so the grid shows:
//
//   minimap_writer DESCRIPTION SMALL.dds LARGE.dds
//
// SMALL gets 128 x 128 pixels, LARGE 256 x 256, both uncompressed DDS without mipmaps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/maps/map_description.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"
#include "platform/sys/files.h"

namespace gfx = plat::gfx;

namespace {

// Terrain 0..12: shallows, sea, harbour, plains, roads, (5 unused), mountains, forest, hills,
// swamp, ice, peaks, wasteland.
constexpr uint32_t kTerrainColours[13] = {
    0xFF2F6E9E, 0xFF173E66, 0xFF5C7A8C, 0xFF6F9A48, 0xFFA8955E, 0xFF6F9A48, 0xFF7C6E5C,
    0xFF3C6A2E, 0xFF8C8A4A, 0xFF5A6A3A, 0xFFE6EEF2, 0xFFC8C8C8, 0xFF8A6A48,
};
constexpr uint32_t kOffMap = 0xFF173E66;

uint32_t Shade(uint32_t argb, double f) {
    auto c = [&](int shift) {
        return static_cast<uint32_t>(std::clamp(std::lround(((argb >> shift) & 0xFF) * f), 0L, 255L)) << shift;
    };
    return 0xFF000000u | c(16) | c(8) | c(0);
}

// The pixel's colour: the nearest hex centre in the doubled-coordinate lattice, whose six
// neighbours lie at equal distance when columns count sqrt(3) times rows.
uint32_t PixelColour(const XMapDescription& map, int size, int px, int py) {
    const double cx = (px + 0.5) * map.width / size;
    const double cy = (py + 0.5) * map.height / size;
    double best = 1e30, second = 1e30;
    int bestTerrain = -1;
    for (int y = static_cast<int>(std::floor(cy)) - 2; y <= static_cast<int>(std::floor(cy)) + 2; ++y) {
        for (int x = static_cast<int>(std::floor(cx)) - 2; x <= static_cast<int>(std::floor(cx)) + 2; ++x) {
            if (((x ^ y) & 1) != 0) continue;
            const double dx = x - cx, dy = y - cy;
            const double d = 3.0 * dx * dx + dy * dy;
            if (d < best) {
                second = best;
                best = d;
                const bool inside = x >= 0 && y >= 0 && x < map.width && y < map.height;
                bestTerrain = inside ? map.terrain[static_cast<size_t>(y) * map.width + x] : -1;
            } else if (d < second) {
                second = d;
            }
        }
    }
    const uint32_t colour =
        bestTerrain >= 0 && bestTerrain < 13 ? kTerrainColours[bestTerrain] : kOffMap;
    // Near the edge between two hexes the two distances meet.
    const double rim = std::sqrt(second) - std::sqrt(best);
    return rim < 0.12 ? Shade(colour, 0.82) : colour;
}

bool WritePicture(const XMapDescription& map, int size, const std::string& path) {
    std::vector<uint8_t> bgra(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t c = PixelColour(map, size, x, y);
            uint8_t* p = &bgra[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
            p[3] = static_cast<uint8_t>(c >> 24);
        }
    }
    gfx::Image image;
    image.format = gfx::kFmtX8R8G8B8;
    image.width = static_cast<uint32_t>(size);
    image.height = static_cast<uint32_t>(size);
    image.data.resize(image.levelOffset(1, 0));
    if (!gfx::ConvertFromBgra(image.format, bgra.data(), image.width, image.height, image.levelData(0, 0),
                              image.levelPitch(0)))
        return false;
    std::vector<uint8_t> bytes;
    return gfx::EncodeDds(image, &bytes) && plat::WriteFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DESCRIPTION SMALL.dds LARGE.dds\n", argv[0]);
        return 2;
    }
    const auto text = plat::ReadWholeFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "minimap_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    XMapDescription map;
    std::string error;
    if (!ParseMapDescription(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), map,
                             error)) {
        std::fprintf(stderr, "minimap_writer: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (map.width <= 0 || map.height <= 0 ||
        map.terrain.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height)) {
        std::fprintf(stderr, "minimap_writer: %s: no terrain\n", argv[1]);
        return 1;
    }
    if (!WritePicture(map, 128, argv[2]) || !WritePicture(map, 256, argv[3])) {
        std::fprintf(stderr, "minimap_writer: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    return 0;
}
