#pragma once
// A running hash of what a frame asked of the drawing device: every state set, draw and upload
// with its values and bytes. Two frames with the same signature drew the same picture, which
// lets the main loop slow down while nothing on the screen moves. Not a cryptographic hash: a
// collision only costs one frame drawn late.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace plat::gfx {

class FrameSignature {
public:
    void mix(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            step(word);
        }
        uint64_t tail = size;
        for (; i < size; ++i) tail = (tail << 8) | bytes[i];
        step(tail);
    }
    // Large uploads (textures and buffers at load) are sampled instead of read whole: a change
    // the samples miss only keeps the loop at its slow rate until something else changes.
    void mixSampled(const void* data, size_t size) {
        constexpr size_t kWhole = 64 * 1024;
        if (size <= kWhole) return mix(data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        const size_t step = size / (kWhole / 8);
        for (size_t i = 0; i + 8 <= size; i += step) mix(bytes + i, 8);
        mixValue(size);
    }
    // A record without padding (matrices, viewports, materials, lights: all four-byte fields).
    template <class T>
    void mixValue(const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
        mix(&value, sizeof(T));
    }
    // Scalars, enumerations and pointers, each taken as one word.
    template <class... T>
    void mixValues(const T&... values) {
        (step(AsWord(values)), ...);
    }
    uint64_t value() const { return hash_; }
    void restart() { hash_ = kSeed; }

private:
    template <class T>
    static uint64_t AsWord(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            uint64_t word = 0;
            std::memcpy(&word, &value, sizeof(T));
            return word;
        } else {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
            return static_cast<uint64_t>(value);
        }
    }
    static constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;
    void step(uint64_t word) {
        hash_ ^= word;
        hash_ *= 0x100000001B3ull;
        hash_ ^= hash_ >> 29;
    }
    uint64_t hash_ = kSeed;
};

// The signature of the frame the OpenGL device presented last (the program has one device): equal
// for two frames that drew the same picture; 0 before the first and with any other device, which
// the main loop takes as a changed picture.
uint64_t LastPresentedFrameSignature();

}  // namespace plat::gfx
