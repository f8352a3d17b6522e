#pragma once
// enTexture: one drawing-device texture (2D or cube) made from a picture file or created empty
// as a render target or depth buffer. Its usage type picks the row of the usage table: memory
// pool, usage, mip chain, shrinking by the texture size divisor, colour key and the formats to
// try. A texture atlas plays its frames from its description's frame settings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/ref_counted.h"
#include "core/gfx/textures/texture_usage.h"
#include "platform/gfx/gfx_device.h"

class enIniFileParser;
class enResourceManager;
class enTexture;

// The usage type a load of the named picture through the manager gives its texture: the
// "UsageType" of its description when that says one, else the loader's default. Whoever converts
// a picture ahead of its load converts it as the load will, or the load cannot take it.
int32_t TextureUsageTypeFor(enResourceManager& manager, const std::string& name, int32_t defaultUsageType);

// The texture slots of a scene material and the per-stage texture coordinate offset and scale
// that an animated atlas sets.
struct enSceneMaterial {
    enTexture* textures[4] = {nullptr, nullptr, nullptr, nullptr};
    float offset[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    float scale[4][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
};

class enTexture : public enResource {
public:
    static constexpr int32_t kTypeCode = 10;

    enTexture();
    ~enTexture() override;

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override;
    int32_t createDeviceObjects() override;
    int32_t invalidateDeviceObjects() override;
    int32_t restoreDeviceObjects() override;
    int32_t loadParameters() override { return loadParameters(nullptr); }
    // Reads "FrameRate", "FramesCount", "HorizontalFramesCount", "VerticalFramesCount" and
    // "UsageType" from the texture's section of the description; the usage type becomes "not set"
    // first.
    int32_t loadParameters(enIniFileParser* description);

    // Texture coordinates of the current atlas frame as four corners (u, v): top left, top right,
    // bottom right, bottom left.
    virtual void getFrameRect(float out[8], float time) const;
    // Puts the texture into the material's slot and sets the slot's offset and scale for the
    // current atlas frame.
    virtual void bindToMaterial(enSceneMaterial& material, int stage, float time);

    // From a picture file in memory; usage type "not set" takes the default. A file whose sizes,
    // levels or counts do not match its data is refused with a log line.
    int32_t createFromFileData(const uint8_t* data, size_t size, int32_t defaultUsageType);
    int32_t createEmpty(int32_t usageType, uint32_t width, uint32_t height);
    // Replaces the image from a picture file in memory, keeping this texture object (and its
    // usage type once set; textureClass is the default for one not set). A picture that cannot be
    // made leaves the old image in place and answers the error.
    int32_t reloadFromMemory(const uint8_t* data, size_t size, int32_t textureClass);
    // Rebuilds a missing device texture (empty) from the recorded size, levels and usage type.
    int32_t recreate();

    // The size at the current texture size divisor.
    uint32_t getWidth() const;
    uint32_t getHeight() const;
    uint32_t getClearColour() const;
    std::shared_ptr<plat::gfx::Surface> topSurface() const;

    int32_t usageType = kUsageTypeNotSet;
    std::shared_ptr<plat::gfx::Texture> texture;
    uint32_t levelCount = 0;
    plat::gfx::SurfaceDesc desc;
    // Atlas animation: frame count (0 = not animated), seconds per frame, frames across and down.
    int32_t frameCount = 0;
    float secondsPerFrame = 0.0f;
    int32_t framesAcross = 1;
    int32_t framesDown = 1;

private:
    int32_t createWithRetry(uint32_t width, uint32_t height, uint32_t levels);
    // A made texture's description, or the failure's log line; answers the result.
    int32_t finishCreation(int32_t result, const std::string& error);
    void recordDescription();
};
