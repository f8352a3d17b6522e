#pragma once
// enFrameAnimatedTexture: a list of textures played as frames at 20 frames a second (".fat"
// files: one texture name a line).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/gfx/textures/texture.h"

class enResourceManager;

class enFrameAnimatedTexture : public enTexture {
public:
    static constexpr int32_t kTypeCode = 20;
    // Most frames a list may name; longer lists are refused.
    static constexpr size_t kMaxFrames = 1024;

    enFrameAnimatedTexture();
    ~enFrameAnimatedTexture() override;

    // Splits the list at carriage returns and line feeds and loads each name with the load
    // flags; the first failure stops the list and is returned (the frames loaded so far stay).
    int32_t loadList(enResourceManager& manager, const char* list, size_t size, int32_t loadFlags);
    void bindToMaterial(enSceneMaterial& material, int stage, float time) override;

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    // The frame shown at a time (0 when there are none).
    size_t frameAt(float time) const;

    float frameSeconds = 0.05f;
    std::vector<enTexture*> frames;
};
