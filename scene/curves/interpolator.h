#pragma once
// enInterpolator: a time curve of up to ten keys {time, value} that drives one float field of a
// scene node. A node keeps copies in its interpolator list (enTransform::attachInterpolator) and
// advances them in its update; scripts build curves with addKey and finalize, and the effects
// bank keeps them in its templates. The period is the last key's time. A looping curve repeats
// and gives the field back its value from binding time when it goes; a once curve stops at its
// end, leaves its last value in the field and is removed by the node.
#include <cstdint>

#include "platform/gfx/gfx_math.h"

class enTransform;

struct enInterpolatorKey {
    float time = 0.0f;
    float value = 0.0f;
    bool operator==(const enInterpolatorKey&) const = default;
};

class enInterpolator {
public:
    static constexpr int32_t kMaxKeys = 10;
    static constexpr uint32_t kFinished = 0xFFFF00FF;

    enInterpolator() = default;
    // Copies every field; a copy of a re-anchoring curve holds its own reference to the saved owner.
    enInterpolator(const enInterpolator& other);
    enInterpolator& operator=(const enInterpolator& other);
    // Unless the once flag is set, writes the saved value back into the bound field; releases the
    // saved owner.
    virtual ~enInterpolator();

    // One step of dt seconds: 0, or kFinished when a once curve has ended. A curve with fewer than
    // two keys or a period of 0 or less writes nothing.
    virtual uint32_t update(float dt);

    // Once flag 0; the values stored, key count pairs copied (at most ten), time 0; mode 0 scales
    // the key times. reanchor arrives as a float and is kept truncated.
    void setup(int32_t mode, int32_t absolute, float scale, float duration, int32_t count,
               const enInterpolatorKey* keys, float reanchor);
    // Appends a key; an eleventh and later ones are refused (logged), the ten keep their values.
    void addKey(float time, float value);
    // Mode 1, relative (values multiply the field's value at binding time) when relative is true,
    // else absolute; scale 1, duration 100000, its own keys, no re-anchoring.
    void finalize(bool relative);
    // Binds the curve to a float field of the node: time = start time, saved value = the field's
    // value; a re-anchoring curve also keeps the node's local matrix and owner.
    void bind(float* field, enTransform* node, float startTime);

    // Fields, in the record's order.
    float savedValue = 0.0f;
    float* boundField = nullptr;
    int32_t mode = 2;
    int32_t absolute = 2;
    float scale = 0.0f;
    float duration = 0.0f;
    enInterpolatorKey keys[kMaxKeys] = {};
    int32_t keyCount = 0;
    enTransform* node = nullptr;
    enTransform* savedOwner = nullptr;  // counted
    float time = 0.0f;
    int32_t reanchor = 0;
    plat::gfx::Matrix savedLocalMatrix;
    uint8_t once = 0;

private:
    void releaseSavedOwner();
    // The curve's value at a time within its period.
    float valueAt(float phase) const;
};
