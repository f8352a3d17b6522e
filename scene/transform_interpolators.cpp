// The interpolators bound to a node's own float fields.
#include "core/base/user_data/log.h"
#include "scene/curves/field_selectors.h"
#include "scene/transform.h"

enInterpolator* enTransform::attachInterpolator(const enInterpolator& interpolator, int32_t selector,
                                                float startTime) {
    float* field = IsFieldSelector(selector) ? fieldOfSelector(selector) : nullptr;
    if (!field) {
        LogError("attachInterpolator: selector %d names no field of a node of class %d", selector, typeCode);
        return nullptr;
    }
    interpolators.push_back(interpolator);
    enInterpolator& copy = interpolators.back();
    copy.bind(field, this, startTime);
    // The field takes the curve's value at once (a curve that ends in this step goes at the node's
    // next update).
    copy.update(0.0001f);
    return &copy;
}

enInterpolator* enTransform::addInterpolator(const enInterpolator& interpolator, int32_t selector,
                                             bool once) {
    enInterpolator* copy = attachInterpolator(interpolator, selector, 0.0f);
    if (copy && once) copy->once = 1;
    return copy;
}

void enTransform::setInterpolatorsLifeTime(float t) {
    for (enInterpolator& interpolator : interpolators) interpolator.time = t;
}
