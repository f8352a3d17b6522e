#pragma once
// HRESULT-style results of the engine objects (file system, resources, sound, device): 0 is
// success, negative is failure. The values are the Windows ones, so that logged codes read the
// same as they always did.
#include <cstdint>

constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr int32_t E_NOTIMPL = static_cast<int32_t>(0x80004001u);
constexpr int32_t CO_E_NOTINITIALIZED = static_cast<int32_t>(0x800401F0u);

constexpr bool Succeeded(int32_t result) {
    return result >= 0;
}
constexpr bool Failed(int32_t result) {
    return result < 0;
}
