// Command histories arrive from peers, saves and replays. Whatever the bytes, reading never
// crashes, what was read writes back to frames that read to the same frames again, and applying
// the read commands to a game, asking about them, exporting them as a script and detaching the
// combat never crash either.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "model/game_data.h"
#include "model/history/history.h"

namespace {

XGameData& Game() {
    static XGameData* game = [] {
        auto* g = new XGameData();
        g->GetGrid().Resize(16, 16);
        return g;
    }();
    return *game;
}

std::vector<uint8_t> Bytes(XMemoryStream& s) {
    std::vector<uint8_t> b(static_cast<size_t>(s.Size()));
    s.Seek(0, 0);
    if (!b.empty()) s.Read(b.data(), static_cast<int32_t>(b.size()));
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    XGameData& game = Game();
    XMemoryStream in(4096);
    if (size) in.Write(data, static_cast<int32_t>(size));
    in.Seek(0, 0);
    XHistory first(game);
    first.Read(in, false);

    XMemoryStream out1(4096);
    first.Write(out1);
    out1.Seek(0, 0);
    XHistory second(game);
    if (!second.Read(out1, false) || second.Count() != first.Count()) abort();
    XMemoryStream out2(4096);
    second.Write(out2);
    if (Bytes(out1) != Bytes(out2)) abort();

    first.RedoAll(false);
    // The questions and the writers the screens and the computer player use on a played history.
    std::vector<XFireRecord> fires;
    first.CollectFires(0, fires);
    std::vector<int32_t> ids;
    first.CollectSetupsSincePhase(ids);
    first.CollectSetupUnitIds(ids);
    first.GetRecordedPhase(true);
    first.GetLastPlayedPhase();
    XMemoryStream combat(4096);
    first.WriteCombatFrames(combat);
    XMemoryStream script(4096);
    first.ExportScript(script, "fuzz");
    XHistory::List detached;
    first.DetachCombatCommands(detached);
    detached.clear();
    first.AppendTo(game.GetPreviousHistory(), false, true);
    game.GetPreviousHistory().Clear();
    return 0;
}
