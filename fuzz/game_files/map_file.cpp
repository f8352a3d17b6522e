// Plain map files under the maps folder: the header, the grid section and the country table
// behind it, read the way a game loads its map. The input is written as a map file in a scratch
// folder and loaded into one reused game.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "model/game_data.h"
#include "model/maps/map_file.h"

namespace {

struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        folder = fuzzsupport::MakeScratchFolder("map");
        SetMapsFolder(folder.string());
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    static XGameData game;
    const std::string path = (scratch.folder / "fuzz.map").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    XMapFile map;
    if (map.Open("fuzz.map")) {
        map.Checksum();
        if (map.gridOffset < 16 || map.terrainOffset < 16) std::abort();
    }
    if (game.LoadMap("fuzz.map", nullptr, false, nullptr)) {
        const XHexGrid& grid = game.GetGrid();
        XCountryPtrList all;
        game.GetCountries().CollectAll(all);
        for (const XCountry* c : all) {
            for (const XPOS& p : c->landHexes) {
                if (!grid.IsValidPos(p) || grid.GetTerrainAt(p) == 1) std::abort();
            }
            for (const XPOS& p : c->waterHexes) {
                if (!grid.IsValidPos(p) || grid.GetTerrainAt(p) != 1) std::abort();
            }
            std::vector<int32_t> neighbours;
            game.CollectNeighbourCountries(c->id, neighbours);
            game.IsLostToEnemy(c->id);
        }
        int32_t own = 0, other = 0;
        game.SumStrength(1, own, other);
    }
    return 0;
}
