#pragma once
// The resource of every file whose extension names no other resource class: it holds the file's
// bytes, so any file (a shader text, a script, a height field) can be read through the resource
// manager and its cache.
#include <cstdint>

#include "core/base/ref_counted.h"

class enResourceFileContainer : public enResource {
public:
    enResourceFileContainer() = default;

    // Keeps a copy of size bytes from the cursor, replacing any earlier block, and advances the
    // cursor. The block carries one zero byte after the data (not counted), so text readers may
    // treat it as a string.
    void fill(const uint8_t*& cursor, int32_t size);

    int32_t size() const { return byteCount; }
    const uint8_t* bytes() const { return data.get(); }

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }
    int32_t loadParameters() override { return 0; }

    int32_t byteCount = 0;
};
