// Builds a map from its text description (content/maps/*.txt) in both forms the game reads:
//
//   map_writer DESCRIPTION PLAIN_MAP ARCHIVE [SECTION]
//
// PLAIN_MAP gets the plain map file (header, map stream, terrain section), ARCHIVE the ".dat"
// map archive whose entry "map.lm" is the map stream. Both are written with the game model's own
// grid, country and terrain section writers. SECTION, when given, gets the terrain section alone
// (the terrain reader's fuzzing corpus is seeded with such files).
#include <cstdio>
#include <string>

#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"
#include "platform/sys/files.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s DESCRIPTION PLAIN_MAP ARCHIVE [SECTION]\n", argv[0]);
        return 2;
    }
    const auto text = plat::ReadWholeFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "map_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    XMapDescription map;
    std::string error;
    if (!ParseMapDescription(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), map,
                             error)) {
        std::fprintf(stderr, "map_writer: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!WritePlainMapFile(map, argv[2])) {
        std::fprintf(stderr, "map_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    if (!WriteMapArchive(map, argv[3])) {
        std::fprintf(stderr, "map_writer: cannot write %s\n", argv[3]);
        return 1;
    }
    if (argc == 5) {
        XTerrainSectionData terrain;
        if (!BuildTerrainSection(map, terrain, error)) {
            std::fprintf(stderr, "map_writer: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        const std::vector<uint8_t> section = SerializeTerrainSection(terrain);
        if (!plat::WriteFileAtomically(argv[4], section.data(), section.size())) {
            std::fprintf(stderr, "map_writer: cannot write %s\n", argv[4]);
            return 1;
        }
    }
    return 0;
}
