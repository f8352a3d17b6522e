// Unit records of phase snapshots and saved games, read into a game's unit store and linked to its
// grid. Whatever a stream holds, no hex may keep pointing at a unit that is gone, the cargo slots
// stay packed, and what was read writes back to a stream that reads again.
#include <cstdint>
#include <cstdlib>

#include "core/base/streams/memory_stream.h"
#include "model/game_data.h"
#include "model/units/unit_desc.h"

namespace {

void InstallTypes() {
    struct Spec {
        int32_t type, ability, HP, MP, transport;
    };
    const Spec specs[] = {{0, 0, 10, 30, 0},  {6, 0, 10, 30, 2},  {10, 3, 20, 40, 4}, {11, 4, 8, 60, 0},
                          {12, 3, 30, 40, 4}, {30, 0, 10, 30, 0}, {31, 0, 10, 30, 0}, {32, 3, 20, 40, 1},
                          {88, 0, 10, 0, 0},  {98, 3, 10, 0, 8},  {99, 0, 1, 0, 3}};
    for (const Spec& s : specs) {
        UNIT* d = logic_getUnitDescP(s.type);
        d->ability = s.ability;
        d->HP = s.HP;
        d->MP = s.MP;
        d->transport = s.transport;
        d->WR = 2;
        d->WD = 3;
    }
}

XGameData& Game() {
    static XGameData* game = [] {
        InstallTypes();
        auto* g = new XGameData();
        g->GetGrid().Resize(24, 24);
        for (int32_t y = 0; y < 24; ++y) {
            for (int32_t x = y & 1; x < 24; x += 2) g->GetGrid().SetTerrain(x, y, (x * 7 + y * 3) % 13);
        }
        return g;
    }();
    return *game;
}

void CheckGridAgainstStore(XGameData& game) {
    const XHexGrid& grid = game.GetGrid();
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
            const XHexUnit* unit = grid.GetUnitAt(x, y);
            if (!unit) continue;
            const XUnit* found = game.GetUnit(static_cast<const XUnit*>(unit)->id);
            if (found != unit) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XGameData& game = Game();
    XMemoryStream input;
    if (size > 0 && !input.Write(data, static_cast<int32_t>(size))) return 0;
    input.Seek(0, 0);

    XUnitStore& store = game.GetUnitStore();
    store.Load(&input);
    CheckGridAgainstStore(game);
    for (const auto& [id, unit] : store.Units()) {
        if (id != unit->id || id <= 0) std::abort();
        bool seenEmpty = false;
        for (int32_t c : unit->cargo) {
            if (c == 0)
                seenEmpty = true;
            else if (seenEmpty)
                std::abort();
        }
        if (unit->name.size() > 255 || unit->icon.size() > 255) std::abort();
    }

    // Exercise what commands do with what was read (reach searches for the first few units only,
    // so each input stays quick).
    XPosList reach;
    int searched = 0;
    for (const auto& [id, unit] : store.Units()) {
        unit->GetMovePoints(1);
        unit->SetPosition(unit->pos.x, unit->pos.y);
        if (searched < 2 && unit->carried == 0 && unit->GetType() != 99 && unit->GetType() != 88) {
            game.FindReachableHexes(reach, *unit, nullptr, 0, true);
            ++searched;
        }
        reach.clear();
    }

    XMemoryStream written;
    if (!store.Write(written)) std::abort();
    store.RemoveDead(false);
    CheckGridAgainstStore(game);
    written.Seek(0, 0);
    if (!store.Load(&written)) std::abort();
    CheckGridAgainstStore(game);

    store.Clear();
    const XHexGrid& grid = game.GetGrid();
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
            if (grid.GetUnitAt(x, y)) std::abort();
            // Restore the terrain a pontoon may have changed.
            game.GetGrid().SetTerrain(x, y, (x * 7 + y * 3) % 13);
        }
    }
    return 0;
}
