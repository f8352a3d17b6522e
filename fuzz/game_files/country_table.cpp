// The country table of maps, saved games, replays and snapshots. A table that reads must write
// back to bytes that read to the same table; a refused one must leave no country in slot 0 and
// nothing outside 1..254.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"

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

    XCountryList table;
    const bool ok = table.Read(input);
    if (table.HasCountry(0) || table.Get(255) || table.Count() > 254) std::abort();
    XCountryPtrList all;
    table.CollectAll(all);
    for (const XCountry* c : all) {
        if (c->id < 1 || c->id > 254 || c->sizeClass < 0 || c->sizeClass > 2) std::abort();
        if (c->GetAsciiName().size() > 20 || c->GetName().size() > 19) std::abort();
        if (table.FindByUid(c->GetUid()) != c) std::abort();
    }
    int32_t own = 0, other = 0, free = 0;
    table.CountSecretAllies(1, 0, own, other, free);
    if (!ok) return 0;

    // Write, read, write: the bytes settle after the first write (capital model 7 resolved).
    XMemoryStream first;
    if (!table.Write(first)) std::abort();
    first.Seek(0, 0);
    XCountryList copy;
    if (!copy.Read(first) || copy.Count() != table.Count()) std::abort();
    XMemoryStream second;
    if (!copy.Write(second)) std::abort();
    if (Bytes(first) != Bytes(second)) std::abort();

    // Control over an empty grid with whatever the records hold.
    static XHexGrid grid;
    for (const XCountry* c : all) {
        c->GetTerritoryControl(grid);
        c->GetCountryControl(grid);
    }
    return 0;
}
