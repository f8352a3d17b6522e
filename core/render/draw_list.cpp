/*
 * Maps materials to draw lists, names the order for each list, and implements the list itself. A
 * material number gives a list through a table; items are pushed as pointers, and sort arranges
 * the filled part by the chosen order. The lists don't own their items, so these must outlive the
 * use of the list in the frame.
 */
#include "core/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/gfx/render_item.h"

namespace {

// The list of every material, as the materials name it.
constexpr int8_t kListOfMaterial[61] = {
    2,  2,  2,  13, 14, 2,  2,  11, 2,  1,   // 0..9
    3,  11, 13, 2,  11, 13, 11, 8,  11, 1,   // 10..19
    2,  8,  2,  6,  2,  0,  1,  13, 14, 4,   // 20..29
    13, 8,  6,  14, 14, 2,  2,  3,  0,  13,  // 30..39
    2,  13, 0,  11, 0,  11, 11, 6,  5,  6,   // 40..49
    6,  2,  12, 11, 2,  9,  10, 8,  8,  11,  // 50..59
    5,                                       // 60
};

// A distance that is not a number sorts as nearest of all, so the ordering stays strict and weak.
float DistanceKey(float distance) {
    // Comparisons with NaN are false, so it would seem equal to every distance while those differ
    // among themselves, which std::sort does not allow. Minus infinity puts such an item last in
    // kFarFirst and first in kNearFirst.
    return std::isnan(distance) ? -std::numeric_limits<float>::infinity() : distance;
}

}  // namespace

int32_t DrawListOfMaterial(int32_t material) {
    // The bounds match the 61 table entries: material 4 gives list 14, material 60 gives list 5,
    // and 61 gives -1.
    if (material < 0 || material > 60) return -1;
    return kListOfMaterial[material];
}

enDrawListOrder DrawListOrder(int32_t list) {
    switch (list) {
        case 1:
            return enDrawListOrder::kMaterialDescending;
        case 2:
            return enDrawListOrder::kTextureDescending;
        case 6:
        case 9:
        case 10:
        case 11:
            return enDrawListOrder::kFarFirst;
        // The remaining lists, and numbers outside the range too, keep the order in which their
        // items were pushed.
        default:
            return enDrawListOrder::kSubmission;
    }
}

void enDrawList::push(enRenderItem* item) {
    // The vector's size serves as capacity and count_ as the fill: 16 slots, then 32, then 64.
    // Growing moves the array, so pointers from begin() don't survive a push.
    if (count_ == items_.size()) items_.resize(items_.empty() ? 16 : items_.size() * 2);
    items_[count_++] = item;
}

void enDrawList::sort(enDrawListOrder order) {
    enRenderItem** first = items_.data();
    // Sorting ends at count_, because slots beyond it may still hold pointers from earlier frames
    // whose items are gone.
    enRenderItem** last = first + count_;
    switch (order) {
        case enDrawListOrder::kSubmission:
            return;
        case enDrawListOrder::kMaterialDescending:
            std::sort(first, last,
                      [](const enRenderItem* a, const enRenderItem* b) { return a->material > b->material; });
            return;
        case enDrawListOrder::kTextureDescending:
            // Addresses only group equal textures; std::greater orders unrelated pointers.
            std::sort(first, last, [](const enRenderItem* a, const enRenderItem* b) {
                return std::greater<const void*>()(a->textures[0], b->textures[0]);
            });
            return;
        case enDrawListOrder::kFarFirst:
            std::sort(first, last, [](const enRenderItem* a, const enRenderItem* b) {
                return DistanceKey(a->sortDistance) > DistanceKey(b->sortDistance);
            });
            return;
        case enDrawListOrder::kNearFirst:
            std::sort(first, last, [](const enRenderItem* a, const enRenderItem* b) {
                return DistanceKey(a->sortDistance) < DistanceKey(b->sortDistance);
            });
            return;
    }
}
