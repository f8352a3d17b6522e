#pragma once
// The static curves: a key list evaluated at a given time without being bound to a node. The fog
// effect holds such curves through shared pointers; scripts build the key lists.
#include <cstdint>
#include <vector>

namespace engine {

// One key, value first (unlike enInterpolator's keys).
struct enStaticInterpolatorKey {
    float value = 0.0f;
    float time = 0.0f;
    bool operator==(const enStaticInterpolatorKey&) const = default;
};

// A growable list of keys; times are expected to increase.
class enStaticInterpolatorKeysList {
public:
    // Appends a key.
    void addKey(float value, float time) { keys.push_back({value, time}); }
    // This list becomes a copy of the other's keys.
    void assignKeys(const enStaticInterpolatorKeysList& other) { keys = other.keys; }

    std::vector<enStaticInterpolatorKey> keys;
};

// A curve over a key list; looping curves repeat with the last key's time as their period.
class enStaticInterpolator {
public:
    virtual ~enStaticInterpolator() = default;
    virtual float evaluate(float t) const = 0;

    // The keys (copied) and the looping flag.
    void setKeys(const enStaticInterpolatorKeysList& list, bool looping);

    enStaticInterpolatorKeysList keys;
    bool looping = false;
};

// Straight lines between the keys. An empty list gives 0; one key, or a period of 0 or less, gives
// the first key's value before the last key's time and the last key's value from it on.
class enStaticLinearInterpolator : public enStaticInterpolator {
public:
    float evaluate(float t) const override;
};

}  // namespace engine
