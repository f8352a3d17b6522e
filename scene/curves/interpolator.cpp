/*
 * Runs a keyed time curve and writes its value into a bound float field. The keys come from setup,
 * or from addKey followed by finalize; bind comes after, since it reads the re-anchoring setting,
 * and update then advances the time and asks valueAt for the value. savedValue, taken in bind, is
 * both the factor of relative curves and what the destructor of a looping curve restores. The
 * field must therefore outlive such a curve.
 */
#include "scene/curves/interpolator.h"

#include <algorithm>
#include <cmath>

#include "core/base/user_data/log.h"
#include "scene/transform.h"

enInterpolator::enInterpolator(const enInterpolator& other) {
    *this = other;
}

enInterpolator& enInterpolator::operator=(const enInterpolator& other) {
    if (this == &other) return *this;
    // Counted before the old owner is released, so that release cannot take the last reference to
    // the new one.
    if (other.savedOwner) other.savedOwner->AddRef();
    releaseSavedOwner();
    savedValue = other.savedValue;
    boundField = other.boundField;
    mode = other.mode;
    absolute = other.absolute;
    scale = other.scale;
    duration = other.duration;
    std::copy(std::begin(other.keys), std::end(other.keys), keys);
    keyCount = other.keyCount;
    node = other.node;
    savedOwner = other.savedOwner;
    time = other.time;
    reanchor = other.reanchor;
    savedLocalMatrix = other.savedLocalMatrix;
    once = other.once;
    return *this;
}

enInterpolator::~enInterpolator() {
    if (!once && boundField) *boundField = savedValue;
    releaseSavedOwner();
}

void enInterpolator::releaseSavedOwner() {
    if (!savedOwner) return;
    enTransform* owner = savedOwner;
    // Cleared first, so that nothing set off by the release can reach the pointer and release it
    // again.
    savedOwner = nullptr;
    owner->Release();
}

void enInterpolator::setup(int32_t newMode, int32_t newAbsolute, float newScale, float newDuration,
                           int32_t count, const enInterpolatorKey* newKeys, float newReanchor) {
    once = 0;
    mode = newMode;
    absolute = newAbsolute;
    scale = newScale;
    duration = newDuration;
    count = std::clamp(count, 0, kMaxKeys);
    // finalize passes the curve's own array, which needs no copying. A null array gives no keys,
    // whatever the count.
    if (newKeys != keys) {
        if (!newKeys) count = 0;
        for (int32_t i = 0; i < count; ++i) keys[i] = newKeys[i];
    }
    keyCount = count;
    time = 0.0f;
    if (mode == 0) {
        // Scales in place, and the period with it: at scale 2 a last key at 1.5 moves to 3.
        for (int32_t i = 0; i < keyCount; ++i) keys[i].time *= scale;
    }
    // A value no 32-bit integer holds re-anchors nothing.
    reanchor = std::isfinite(newReanchor) && std::fabs(newReanchor) < 2147483520.0f
                   ? static_cast<int32_t>(newReanchor)
                   : 0;
}

void enInterpolator::addKey(float keyTime, float value) {
    if (keyCount < 0 || keyCount >= kMaxKeys) {
        LogError("addKey: the interpolator holds %d keys; key (%g, %g) refused", kMaxKeys, keyTime, value);
        return;
    }
    keys[keyCount++] = {keyTime, value};
}

void enInterpolator::finalize(bool relative) {
    setup(1, relative ? 0 : 1, 1.0f, 100000.0f, keyCount, keys, 0.0f);
}

void enInterpolator::bind(float* field, enTransform* boundNode, float startTime) {
    time = startTime;
    node = boundNode;
    boundField = field;
    savedValue = field ? *field : 0.0f;
    if (reanchor && boundNode) {
        savedLocalMatrix = boundNode->getLocalMatrix();
        enTransform* owner = boundNode->owner;
        // Referenced before the previous owner is released, so binding again under the same owner
        // never drops its count to zero in between.
        if (owner) owner->AddRef();
        releaseSavedOwner();
        savedOwner = owner;
    }
}

float enInterpolator::valueAt(float phase) const {
    // The first segment whose end is not before the phase; the last one when the keys are out of
    // order and none is. Key 0's time is never compared, so an early phase extends segment 0.
    const int32_t last = keyCount - 2;
    // With keys (0, 0), (1, 10) and (3, 20), phase 2 passes the key at 1 and uses segment 1: f is
    // 0.5 and the value 15. Needs at least two keys, which update checks.
    int32_t i = 0;
    while (i < last && !(phase <= keys[i + 1].time)) ++i;
    const enInterpolatorKey& a = keys[i];
    const enInterpolatorKey& b = keys[i + 1];
    const float span = b.time - a.time;
    if (span == 0.0f) return b.value;  // two keys at one time: the later one holds
    const float f = (phase - a.time) / span;
    return a.value + f * (b.value - a.value);
}

uint32_t enInterpolator::update(float dt) {
    if (keyCount < 2 || keyCount > kMaxKeys) return 0;
    const float period = keys[keyCount - 1].time;
    // Written as a negation so that a NaN period is refused too; the divisions below need a
    // positive one.
    if (!(period > 0.0f)) return 0;

    const float periodsBefore = std::trunc(time / period);
    time += dt;
    // time is never wrapped, so the whole periods can be compared before and after the step. With
    // period 2, time 1.5 and dt 1, the count goes from 0 to 1 and the phase is 0.5.
    const float periodsAfter = std::trunc(time / period);
    const float phase = time - periodsAfter * period;

    if (periodsAfter != 0.0f && once) {
        if (boundField) *boundField = keys[keyCount - 1].value;
        return kFinished;
    }
    if (periodsAfter != periodsBefore && reanchor && node) {
        // The node starts its path again from where it was, relative to where the saved owner is now.
        if (savedOwner) {
            // The saved matrix is local to the saved owner, so the node has to be attached before
            // it is set.
            node->attachToOwner(savedOwner);
            node->setLocalMatrix(savedLocalMatrix);
            node->detachFromOwner();
        } else {
            node->setLocalMatrix(savedLocalMatrix);
        }
    }
    const float value = valueAt(phase);
    if (boundField) {
        *boundField = value;
        // Multiplies the value from binding time, not the current one, so steps do not compound: a
        // field bound at 2 with curve value 1.5 gets 3 at every such step.
        if (absolute == 0) *boundField = savedValue * value;
    }
    return 0;
}
