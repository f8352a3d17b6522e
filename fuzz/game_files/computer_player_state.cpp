// The computer player's state comes back from saved games, which a player may have damaged or
// made by hand. Whatever the bytes, loading never crashes; a state that loads keeps only the units
// that exist, and saves back to bytes that load and save again unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "core/base/streams/memory_stream.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "model/units/unit_store.h"

namespace {

// A game whose countries are 1..12, as on the sample planet, with units 5 and 6 of side 1 and
// 4100 of side 2, on a small grid.
XGameData& Game() {
    static XGameData* game = [] {
        auto* g = new XGameData();
        for (int32_t id = 1; id <= 12; ++id) g->GetCountries().Create(id);
        // The computer player sizes its maps by the grid, a few megabytes for the default 256 x 256
        // made anew for every input; its saved state does not depend on the grid.
        if (!g->GetGrid().Resize(16, 16)) abort();
        for (int32_t id : {5, 6, 4100}) g->GetUnitStore().Add(std::make_unique<XUnit>(*GetUnitDesc(0), id, g));
        return g;
    }();
    return *game;
}

// Two computer players over that game, made once: building one builds its situation tables, most
// of the cost of an input, and none of it depends on the input. Loading replaces the whole saved
// state (the country plans) or, when it fails, leaves it as it was and the input ends there, so
// every input that loads starts from what a new player would hold.
XAI2& FirstPlayer() {
    static XAI2* ai = new XAI2(Game());
    return *ai;
}
XAI2& SecondPlayer() {
    static XAI2* ai = new XAI2(Game());
    return *ai;
}

std::vector<uint8_t> Bytes(XMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    XMemoryStream input(4096);
    if (size > 0) input.Write(data, static_cast<int32_t>(size));
    input.Seek(0, 0);
    XAI2& ai = FirstPlayer();
    if (!ai.Load(input)) return 0;
    XMemoryStream output(4096);
    if (!ai.Save(output)) abort();
    const std::vector<uint8_t> saved = Bytes(output);
    if (saved.size() > size) abort();  // nothing is made up
    XAI2& again = SecondPlayer();
    if (!again.Load(output)) abort();
    XMemoryStream second(4096);
    if (!again.Save(second)) abort();
    if (Bytes(second) != saved) abort();
    return 0;
}
