/*
 * Converts script field numbers to selectors and checks selector ranges.
 */
#include "scene/curves/field_selectors.h"

#include "core/base/user_data/log.h"

int32_t getFieldOffset(int32_t number) {
    if (number < 0 || number >= kFieldNumberCount) {
        LogError("getFieldOffset: no field number %d (0 to %d)", number, kFieldNumberCount - 1);
        return kFieldNone;
    }
    // Shifted by one because selector 0 means none: number 11 gives 12, kFieldMoverSpeed.
    return number + 1;
}

bool IsFieldSelector(int32_t selector) {
    return selector >= kFieldScaleX && selector <= kFieldEmissiveBlue;
}
