// Turn files of network games come back from the online store and the server. Whatever the
// bytes, decoding never crashes; an accepted file encodes back to the same bytes and its frames
// read into a history without harm.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/history/turn_files.h"

namespace {

XGameData& Game() {
    static XGameData game;
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::span<const uint8_t> file(data, size);
    std::vector<uint8_t> frames;
    if (!DecodeTurnFile(file, frames)) return 0;
    const std::vector<uint8_t> again = EncodeTurnFile(frames);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) abort();
    XMemoryStream stream(4096);
    if (!frames.empty()) stream.Write(frames.data(), static_cast<int32_t>(frames.size()));
    stream.Seek(0, 0);
    XHistory history(Game());
    history.Read(stream, false);
    return 0;
}
