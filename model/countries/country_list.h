#pragma once
// The country table of a game: slots 0..254 by country id, slot 0 always empty (it stands for
// hexes outside every country). A game keeps two: the current table and the one it began with.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/streams/stream.h"
#include "model/countries/country.h"
#include "model/countries/country_lookup.h"

class XGameData;

using XCountryPtrList = std::vector<XCountry*>;

class XCountryList : public XCountryLookup {
public:
    static constexpr int32_t kSlots = 255;
    // An empty table: 255 absent slots, one zero word each.
    static constexpr int32_t kEmptyTableBytes = kSlots * 4;

    XCountryList() = default;
    virtual ~XCountryList() { Clear(); }
    XCountryList(const XCountryList&) = delete;
    XCountryList& operator=(const XCountryList&) = delete;

    bool HasCountry(int32_t id) const override { return Get(id) != nullptr; }
    // The country in slot id; null for an absent one and for any id outside 1..254.
    XCountry* Get(int32_t id) const;
    // A new country with the large defaults in slot id (1..254), replacing the one there; null
    // for any other id.
    XCountry* Create(int32_t id);

    // For slots 0..254: an int32 presence word (1 or 0), then the present country's record.
    // Write replaces capital model 7 in the countries (see XCountry::Write).
    bool Write(XStream& stream);
    // Deletes every country first; false when a presence word or a record cannot be read (the
    // countries read before stay). Any non-zero presence word means present.
    bool Read(XStream& stream);
    // This table becomes an independent copy of the other (through the serial form).
    bool CopyFrom(XCountryList& other);

    void Clear();
    // The country whose capital object has this id: (uid - 13000) / 2 in 1..254, else null.
    XCountry* FindByUid(int32_t uid) const;
    int32_t Count() const;
    void CollectAll(XCountryPtrList& list) const;
    // fn(country) for every present country in id order, without a look-up per slot.
    template <class Fn>
    void ForEachCountry(Fn&& fn) const {
        for (size_t id = 1; id < slots_.size(); ++id) {
            if (XCountry* c = slots_[id].get()) fn(*c);
        }
    }
    // Up to 100000 random slots; the first present country of that size class and alliance side,
    // or null.
    XCountry* PickRandom(int32_t sizeClass, int32_t allianceSide) const;
    // Allies of the side that are not disclosed.
    int32_t CountUndisclosedAllies(int32_t side) const;
    // Over the countries of the size class: own = secret allies of side; other = secret allies
    // of the opposite side; free = countries not disclosed, not invaded by the opposite side and
    // not allied to side. Returns the opposite side.
    int32_t CountSecretAllies(int32_t side, int32_t sizeClass, int32_t& own, int32_t& other,
                              int32_t& free) const;
    // Rebuilds every country's land and water hexes from the game's grid (appending to the lists,
    // which are empty after a read); land hexes end sorted by row, then column.
    void CollectHexes(const XGameData& game);
    // The country table of a map file, behind its grid section.
    bool LoadFromMap(const std::string& mapName);

private:
    std::array<std::unique_ptr<XCountry>, kSlots> slots_;
};
