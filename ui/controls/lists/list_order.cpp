#include "ui/controls/lists/list_order.h"

bool RowBefore(const XListItemData* a, const XListItemData* b, bool ascending) {
    if (!a) return false;
    if (!b) return true;
    // Integer cells go first whichever side of the comparison they are on.
    if (a->kind == kItemInteger && b->kind != kItemInteger) return true;
    if (b->kind == kItemInteger && a->kind != kItemInteger) return false;
    const bool aPinned = a->key1 <= kPinnedKey;
    const bool bPinned = b->key1 <= kPinnedKey;
    if (aPinned && !bPinned) return true;
    if (bPinned && !aPinned) return false;
    return ascending ? ItemLess(*a, *b) : ItemLess(*b, *a);
}
