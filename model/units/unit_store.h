#pragma once
// The units of a game by unit id (ascending), owning them. It links them to the game's hex grid
// when it reads them, writes and reads them for phase snapshots and saved games, and removes the
// destroyed ones.
#include <cstdint>
#include <map>
#include <memory>

#include "core/base/streams/stream.h"
#include "model/units/unit.h"

class XGameData;

class XUnitStore {
public:
    explicit XUnitStore(XGameData& game) : game_(game) {}
    ~XUnitStore() { Clear(); }
    XUnitStore(const XUnitStore&) = delete;
    XUnitStore& operator=(const XUnitStore&) = delete;

    // None for id 0 and absent ids.
    XUnit* Find(int32_t id) const;
    // Inserts under the unit's id; an id already present keeps its unit (the given one is
    // destroyed and false returned).
    bool Add(std::unique_ptr<XUnit> unit);
    // Destroys the unit of that id.
    void Erase(int32_t id);
    // Takes the unit out without destroying it.
    std::unique_ptr<XUnit> Take(int32_t id);
    size_t Size() const { return units_.size(); }
    const std::map<int32_t, std::unique_ptr<XUnit>>& Units() const { return units_; }

    // Appends the units of types below 43, 55 and 56 whose side is the given one (any side for 7),
    // in ascending id order.
    void CollectUnits(XUnitPtrList& list, int32_t side) const;

    // int32 count, then for each unit its id and its record.
    bool Write(XStream& stream) const;
    // Reads units into the store and links them to the grid. Stops at the first record that
    // cannot be read, a duplicate or non-positive id, and reports false; the units read before
    // it stay. Auras come out the same whatever the order of the records.
    bool ReadUnits(XStream& stream);
    // Destroys every unit, clears the grid's auras, then reads the stream when one is given.
    bool Load(XStream* stream);
    // Destroys every unit; the auras are left as they are.
    void Clear();
    // Removes the units with hit points below 1 (type 99: below 0); returns how many.
    int32_t RemoveDead(bool show);

private:
    // Links a unit that stands on the map: a type-88 unit on its three hexes.
    void LinkRead(XUnit& unit);

    XGameData& game_;
    std::map<int32_t, std::unique_ptr<XUnit>> units_;
};
