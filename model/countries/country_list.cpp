/*
 * Keeps a game's countries in a fixed array indexed by id and builds, saves, copies, searches and
 * counts them. Write and Read share one layout, on which CopyFrom and LoadFromMap are built. Hex
 * lists are empty after a read, so CollectHexes has to follow once the game's grid is loaded. The
 * table owns the countries: pointers it hands out dangle after Clear, Read or a Create on the same
 * slot.
 */
#include "model/countries/country_list.h"

#include <algorithm>

#include "core/base/random.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/maps/map_file.h"
#include "model/serial_io.h"
#include "model/sides.h"

XCountry* XCountryList::Get(int32_t id) const {
    return IsValidCountryId(id) ? slots_[static_cast<size_t>(id)].get() : nullptr;
}

XCountry* XCountryList::Create(int32_t id) {
    if (!IsValidCountryId(id)) {
        LogError("XCountryList::Create: country id %d outside 1..%d", id, kMaxCountryId);
        return nullptr;
    }
    auto& slot = slots_[static_cast<size_t>(id)];
    slot = std::make_unique<XCountry>(id);
    return slot.get();
}

bool XCountryList::Write(XStream& stream) {
    // Slot 0 is written too, so the table has 255 presence words whatever it holds, and Read can
    // walk it without a count.
    for (int32_t id = 0; id < kSlots; ++id) {
        XCountry* country = slots_[static_cast<size_t>(id)].get();
        if (!serial::WriteI32(stream, country ? 1 : 0)) return false;
        if (country && !country->Write(stream)) return false;
    }
    return true;
}

bool XCountryList::Read(XStream& stream) {
    Clear();
    for (int32_t id = 0; id < kSlots; ++id) {
        int32_t present = 0;
        if (!serial::ReadI32(stream, present)) {
            LogError("XCountryList::Read: the table ends at slot %d", id);
            return false;
        }
        if (present == 0) continue;
        auto country = std::make_unique<XCountry>(id);
        if (!country->Read(stream)) {
            LogError("XCountryList::Read: the record of slot %d cannot be read", id);
            return false;
        }
        // A country enters the table only once its whole record is read, so a failure leaves this
        // slot empty and the earlier ones filled.
        slots_[static_cast<size_t>(id)] = std::move(country);
    }
    // Slot 0 stands for no country.
    slots_[0].reset();
    return true;
}

bool XCountryList::CopyFrom(XCountryList& other) {
    // Without this test a self-copy would destroy and rebuild every country, leaving pointers into
    // the table dangling.
    if (&other == this) return true;
    XMemoryStream stream;
    if (!other.Write(stream)) return false;
    stream.Seek(0, 0);
    return Read(stream);
}

void XCountryList::Clear() {
    for (auto& slot : slots_) {
        if (slot) slot->ReleaseHexLists();
        slot.reset();
    }
}

XCountry* XCountryList::FindByUid(int32_t uid) const {
    // Subtracting in 64 bits keeps extreme uids from overflowing. The division drops the
    // remainder, so 13002 and 13003 both give country 1, while 13001 gives 0 and therefore null.
    const int64_t id = (static_cast<int64_t>(uid) - kCountryUidBase) / 2;
    return (id >= 1 && id <= kMaxCountryId) ? Get(static_cast<int32_t>(id)) : nullptr;
}

int32_t XCountryList::Count() const {
    int32_t n = 0;
    for (int32_t id = 1; id < kSlots; ++id) n += slots_[static_cast<size_t>(id)] ? 1 : 0;
    return n;
}

void XCountryList::CollectAll(XCountryPtrList& list) const {
    for (int32_t id = 1; id < kSlots; ++id) {
        if (XCountry* c = slots_[static_cast<size_t>(id)].get()) list.push_back(c);
    }
}

XCountry* XCountryList::PickRandom(int32_t sizeClass, int32_t allianceSide) const {
    // An empty slot, slot 0 included, just costs a draw. The cap ends the search when nothing
    // matches, so null means that no match was drawn, not that none exists.
    for (int draw = 0; draw < 100000; ++draw) {
        const XCountry* c = slots_[static_cast<size_t>(XRand() % kSlots)].get();
        if (c && c->sizeClass == sizeClass && c->allianceSide == allianceSide)
            return const_cast<XCountry*>(c);
    }
    return nullptr;
}

int32_t XCountryList::CountUndisclosedAllies(int32_t side) const {
    int32_t n = 0;
    for (int32_t id = 1; id < kSlots; ++id) {
        const XCountry* c = slots_[static_cast<size_t>(id)].get();
        if (c && c->IsSecretAllyOf(side)) ++n;
    }
    return n;
}

int32_t XCountryList::CountSecretAllies(int32_t side, int32_t sizeClass, int32_t& own, int32_t& other,
                                        int32_t& free) const {
    const int32_t opposite = OppositeSide(side);
    own = other = free = 0;
    for (int32_t id = 1; id < kSlots; ++id) {
        const XCountry* c = slots_[static_cast<size_t>(id)].get();
        if (!c || c->sizeClass != sizeClass) continue;
        // The three tests are independent rather than an else chain, so one country may raise more
        // than one count.
        if (c->IsSecretAllyOf(side)) ++own;
        if (c->IsSecretAllyOf(opposite)) ++other;
        if (!c->disclosed && c->invaderSide != opposite && c->allianceSide != side) ++free;
    }
    return opposite;
}

void XCountryList::CollectHexes(const XGameData& game) {
    const XHexGrid& grid = game.GetGrid();
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        // Only cells whose x and y are both even or both odd are visited: row 3 takes x = 1, 3, 5
        // and so on.
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
            XCountry* c = Get(game.GetSetupCountry(x, y));
            if (!c) continue;
            (grid.GetTerrainAt(XPOS{x, y}) == kTerrainWater ? c->waterHexes : c->landHexes)
                .push_back(XPOS{x, y});
        }
    }
    for (auto& slot : slots_) {
        if (slot) std::stable_sort(slot->landHexes.begin(), slot->landHexes.end());
    }
}

bool XCountryList::LoadFromMap(const std::string& mapName) {
    XMapFile map;
    if (!map.Open(mapName)) return false;
    std::unique_ptr<XStream> stream = map.OpenMapStream();
    if (!stream) return false;
    // The grid section is only passed over.
    XHexGrid scratch{XHexGrid::SizedLater{}};
    // The country table starts where the grid section ends, so the grid must be read in full to
    // bring the stream there.
    if (!scratch.Read(*stream)) return false;
    return Read(*stream);
}
