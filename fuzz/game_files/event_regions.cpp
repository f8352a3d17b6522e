// The event-region list of saved games and phase snapshots. A stream that reads must write back
// to the same bytes it was read from; a refused one must leave the list empty. Each read region
// is looked up again by the region test's match.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "model/scenario/event_regions.h"

namespace {

std::vector<uint8_t> Bytes(XMemoryStream& s) {
    std::vector<uint8_t> b(static_cast<size_t>(s.Size()));
    s.Seek(0, 0);
    if (!b.empty()) s.Read(b.data(), static_cast<int32_t>(b.size()));
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XMemoryStream input;
    if (size > 0 && !input.Write(data, static_cast<int32_t>(size))) return 0;
    input.Seek(0, 0);

    gEventRegions = {{1, 0, 1, 0, 0, 1}};
    const bool ok = ReadEventRegions(input);
    if (!ok) {
        if (!gEventRegions.empty()) std::abort();
        return 0;
    }
    const size_t count = gEventRegions.size();
    if (static_cast<int64_t>(count) * kEventRegionBytes + 4 > static_cast<int64_t>(size)) std::abort();
    // Every region matches its own centre, so the search finds some region (whose id may be -1
    // only when a read region carries that id).
    const bool minusOne = std::any_of(gEventRegions.begin(), gEventRegions.end(),
                                      [](const XEventRegion& r) { return r.id == -1; });
    for (const XEventRegion& r : gEventRegions) {
        if (r.radius >= 0 && !minusOne && FindEventRegion(r.unit, r.side, {r.x, r.y}) == -1) std::abort();
    }

    XMemoryStream output;
    if (!WriteEventRegions(output)) std::abort();
    const std::vector<uint8_t> written = Bytes(output);
    const size_t used = 4 + count * static_cast<size_t>(kEventRegionBytes);
    if (written.size() != used || !std::equal(written.begin(), written.end(), data)) std::abort();
    gEventRegions.clear();
    return 0;
}
