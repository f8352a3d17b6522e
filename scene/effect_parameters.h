#pragma once
// enEffectParameters: the parameter block a creator hands the effects factory with an effect kind,
// and that a scene command carries for its internal command. Forty-nine 32-bit slots, all zero
// unless a caller sets them; each slot holds a float or an integer, as the builders that read it
// take it. The named accessors cover the slots the scene and the builders use.
#include <bit>
#include <cstdint>

#include "platform/gfx/gfx_math.h"

struct enEffectParameters {
    static constexpr int32_t kSlotCount = 49;

    static constexpr int32_t kPeriodBase = 1;          // float: base duration of the timer kinds 11 and 18
    static constexpr int32_t kRepeatCount = 2;         // 32-bit: copied into the timer of kind 11
    static constexpr int32_t kTimerWord = 3;           // 32-bit: copied into the timer of kind 11
    static constexpr int32_t kLabelColor = 17;         // 3 floats: red, green, blue of the life label
    static constexpr int32_t kBone = 23;               // int: the gun bone aimed or recoiled
    static constexpr int32_t kKind = 28;               // int: the effect kind internal commands act on
    static constexpr int32_t kSpeed = 33;              // float
    static constexpr int32_t kLength = 34;             // float: duration, turn rate or length
    static constexpr int32_t kGravity = 35;            // float
    static constexpr int32_t kPosition = 38;           // 3 floats: the placement of anchor 16
    static constexpr int32_t kPeriodSpread = 44;       // float: random spread of the timer duration
    static constexpr int32_t kRadius = 46;             // float: radius of ring geometry
    static constexpr int32_t kInterpolatorStart = 47;  // float: start time of a sprite's curves

    uint32_t slots[kSlotCount] = {};

    // Slots outside 0..48 read 0 and are not written.
    float getFloat(int32_t slot) const { return valid(slot) ? std::bit_cast<float>(slots[slot]) : 0.0f; }
    int32_t getInt(int32_t slot) const { return valid(slot) ? static_cast<int32_t>(slots[slot]) : 0; }
    void setFloat(int32_t slot, float value) {
        if (valid(slot)) slots[slot] = std::bit_cast<uint32_t>(value);
    }
    void setInt(int32_t slot, int32_t value) {
        if (valid(slot)) slots[slot] = static_cast<uint32_t>(value);
    }

    float periodBase() const { return getFloat(kPeriodBase); }
    void setPeriodBase(float v) { setFloat(kPeriodBase, v); }
    int32_t repeatCount() const { return getInt(kRepeatCount); }
    void setRepeatCount(int32_t v) { setInt(kRepeatCount, v); }
    int32_t timerWord() const { return getInt(kTimerWord); }
    void setTimerWord(int32_t v) { setInt(kTimerWord, v); }
    plat::gfx::Vec3 labelColor() const { return vec(kLabelColor); }
    void setLabelColor(const plat::gfx::Vec3& c) { setVec(kLabelColor, c); }
    int32_t bone() const { return getInt(kBone); }
    void setBone(int32_t v) { setInt(kBone, v); }
    int32_t kind() const { return getInt(kKind); }
    void setKind(int32_t v) { setInt(kKind, v); }
    float speed() const { return getFloat(kSpeed); }
    void setSpeed(float v) { setFloat(kSpeed, v); }
    float length() const { return getFloat(kLength); }
    void setLength(float v) { setFloat(kLength, v); }
    float gravity() const { return getFloat(kGravity); }
    void setGravity(float v) { setFloat(kGravity, v); }
    plat::gfx::Vec3 position() const { return vec(kPosition); }
    void setPosition(const plat::gfx::Vec3& p) { setVec(kPosition, p); }
    float periodSpread() const { return getFloat(kPeriodSpread); }
    void setPeriodSpread(float v) { setFloat(kPeriodSpread, v); }
    float radius() const { return getFloat(kRadius); }
    void setRadius(float v) { setFloat(kRadius, v); }
    float interpolatorStart() const { return getFloat(kInterpolatorStart); }
    void setInterpolatorStart(float v) { setFloat(kInterpolatorStart, v); }

    bool operator==(const enEffectParameters&) const = default;

private:
    static bool valid(int32_t slot) { return slot >= 0 && slot < kSlotCount; }
    plat::gfx::Vec3 vec(int32_t first) const {
        return {getFloat(first), getFloat(first + 1), getFloat(first + 2)};
    }
    void setVec(int32_t first, const plat::gfx::Vec3& v) {
        setFloat(first, v.x);
        setFloat(first + 1, v.y);
        setFloat(first + 2, v.z);
    }
};
static_assert(sizeof(enEffectParameters) == 49 * 4);
