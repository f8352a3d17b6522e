#pragma once
// The renderer's draw lists: arrays of render-item pointers, one per draw list number, that are
// filled during a frame, optionally sorted and drawn in list order. The arrays are reused every
// frame and never shrink, so a steady frame allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

struct enRenderItem;

constexpr int kDrawListCount = 15;
// The list drawn last; the only one filled while the render toggle is on.
constexpr int kTopDrawList = 14;

// The draw list of a material number (0..60), or -1 for a number outside the table.
int32_t DrawListOfMaterial(int32_t material);

// How a list is ordered before it is drawn.
enum class enDrawListOrder {
    kSubmission,
    kMaterialDescending,  // list 1, the shadow casters
    kTextureDescending,   // list 2, so that neighbours share their stage-0 texture
    kFarFirst,            // by sort distance, largest first
    kNearFirst,           // by sort distance, smallest first
};
enDrawListOrder DrawListOrder(int32_t list);

class enDrawList {
public:
    // Appends; the array grows geometrically when it is full.
    void push(enRenderItem* item);
    void clear() { count_ = 0; }
    // Sorts the listed items by a strict weak ordering: items with equal keys keep no particular
    // order among themselves, but the comparison never contradicts itself.
    void sort(enDrawListOrder order);

    size_t size() const { return count_; }
    size_t capacity() const { return items_.size(); }
    enRenderItem* operator[](size_t i) const { return items_[i]; }
    enRenderItem* const* begin() const { return items_.data(); }
    enRenderItem* const* end() const { return items_.data() + count_; }

private:
    // The slots in use are [0, count_); the rest is kept for later frames.
    std::vector<enRenderItem*> items_;
    size_t count_ = 0;
};
