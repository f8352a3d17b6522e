// The computer player's state comes back from saved games, which a player may have damaged or
// made by hand. Whatever the bytes, loading never crashes; a state that loads saves back to the
// same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/strategy/ai2_player.h"
#include "core/base/memory_stream.h"
#include "model/country_list.h"
#include "model/game_data.h"

namespace {

// A game whose countries are 1..12, as on the sample planet, on a small grid.
XGameData& Game() {
    static XGameData* game = [] {
        auto* g = new XGameData();
        for (int32_t id = 1; id <= 12; ++id) g->GetCountries().Create(id);
        // The computer player sizes its maps by the grid, a few megabytes for the default 256 x 256
        // made anew for every input; its saved state does not depend on the grid.
        if (!g->GetGrid().Resize(16, 16)) abort();
        return g;
    }();
    return *game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    XMemoryStream input(4096);
    if (size > 0) input.Write(data, static_cast<int32_t>(size));
    input.Seek(0, 0);
    XAI2 ai(Game());
    if (!ai.Load(input)) return 0;
    XMemoryStream output(4096);
    if (!ai.Save(output)) abort();
    std::vector<uint8_t> again(static_cast<size_t>(output.Size()));
    output.Seek(0, 0);
    if (!again.empty()) output.Read(again.data(), static_cast<int32_t>(again.size()));
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) abort();
    return 0;
}
