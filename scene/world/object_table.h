#pragma once
// enObjectTable: one table of scene nodes in a world cell (or the world's loose table). Slots are
// never moved while the world runs over them: a removal leaves the table's own hole marker in the
// slot, so traversals may take objects out as they go, and the holes are filled from the end of
// the table at the next frame start. Each slot has an updated flag so that an object is updated
// at most once a frame however many traversals meet it.
//
// The table grows as objects arrive (it has no fixed capacity); the hole and flag rules stay.
#include <cstddef>
#include <cstdint>
#include <vector>

class enTransform;
class enDummyEffect;

class enObjectTable {
public:
    // The first allocation; the table grows beyond it when it must.
    static constexpr size_t kInitialSlots = 1024;

    enObjectTable();
    // Stops and releases whatever it still holds, then its hole marker.
    ~enObjectTable();
    enObjectTable(const enObjectTable&) = delete;
    enObjectTable& operator=(const enObjectTable&) = delete;

    // Appends the node with a reference; its flag is set, so the table does not update it this frame.
    void add(enTransform* node);
    // Puts the hole marker in the slot and releases its object (nothing when it is a hole already).
    void removeAt(int32_t slot);
    // Every slot holding the node becomes a hole, last to first; answers how many.
    int32_t removeNode(enTransform* node);
    // Moves the last slots into the holes (flags stay where they are).
    void compact();
    // Flags 0 .. count-1 cleared when any was set.
    void clearUpdateFlags();
    // Every object is held, taken out, stopped and released; then the table is compacted.
    void stopAll();

    bool isHole(int32_t slot) const { return objects_[static_cast<size_t>(slot)] == marker(); }
    enTransform* at(int32_t slot) const { return objects_[static_cast<size_t>(slot)]; }
    int32_t& flag(int32_t slot) { return flags_[static_cast<size_t>(slot)]; }
    void setFlag(int32_t slot) {
        flags_[static_cast<size_t>(slot)] = 1;
        ++flagged;
    }
    int32_t count() const { return static_cast<int32_t>(objects_.size()); }
    enTransform* marker() const;

    int32_t holes = 0;
    int32_t flagged = 0;

private:
    enDummyEffect* marker_;
    std::vector<enTransform*> objects_;
    std::vector<int32_t> flags_;
};
