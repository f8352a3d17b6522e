/*
 * Keeps a copied key list and evaluates it as straight lines between neighbouring keys, with the
 * last key's time as the period.
 */
#include "scene/curves/static_interpolator.h"

#include <cmath>

namespace engine {

void enStaticInterpolator::setKeys(const enStaticInterpolatorKeysList& list, bool loop) {
    keys.assignKeys(list);
    looping = loop;
}

float enStaticLinearInterpolator::evaluate(float t) const {
    const std::vector<enStaticInterpolatorKey>& k = keys.keys;
    if (k.empty()) return 0.0f;
    const float period = k.back().time;
    if (k.size() < 2 || !(period > 0.0f)) return t >= period ? k.back().value : k.front().value;
    if (!looping && t >= period) return k.back().value;
    // The remainder keeps the sign of t: with period 4, a looping t of 9 becomes 1, while -1 stays
    // -1 and, with a first key at 0, gives that key's value.
    t = t - period * std::trunc(t / period);
    if (t <= k.front().time) return k.front().value;
    size_t i = 1;
    while (i + 1 < k.size() && k[i].time < t) ++i;
    const float span = k[i].time - k[i - 1].time;
    if (span == 0.0f) return k[i].value;
    return k[i - 1].value + (t - k[i - 1].time) / span * (k[i].value - k[i - 1].value);
}

}  // namespace engine
