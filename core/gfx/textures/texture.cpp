/*
 * Makes device textures from picture files or empty ones from a size, with the usage type choosing
 * the table row that governs both. A load normally runs loadParameters first, because
 * createFromFileData takes its default only while the usage type is not set. Each successful
 * creation records the level count and description, which outlive the device texture and let
 * recreate build an empty one of the same shape. Default-pool textures are dropped and rebuilt
 * around a device reset, while the others stay. Atlas settings affect only the coordinates handed
 * to a material.
 */
#include "core/gfx/textures/texture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/gfx/device.h"
#include "core/gfx/textures/texture_ahead.h"
#include "core/files/ini_resource.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/gfx/video_mode.h"
#include "platform/gfx/images/texture_loader.h"

namespace gfx = plat::gfx;

enTexture::enTexture() {
    typeCode = kTypeCode;
}

enTexture::~enTexture() = default;

void enTexture::recordDescription() {
    levelCount = texture ? texture->levelCount() : 0;
    if (texture) texture->levelDesc(0, &desc);
}

// Builds an empty texture for the current usage type, which must be in range before it indexes the
// table. A cube row uses the width as its edge and ignores the height. A failure in the default
// pool is tried once more after the device has discarded managed resources; other pools fail at
// once.
int32_t enTexture::createWithRetry(uint32_t width, uint32_t height, uint32_t levels) {
    gfx::Device* d3d = gDevice ? gDevice->d3dDevice() : nullptr;
    if (!d3d || usageType < 0 || usageType >= kTextureUsageCount) return E_FAIL;
    const enTextureUsage& row = gTextureUsages[usageType];
    const gfx::Format format = ChosenTextureFormat(usageType);
    auto make = [&] {
        return row.cube ? d3d->createCubeTexture(width, levels, row.usage, format, row.pool, &texture)
                        : d3d->createTexture(width, height, levels, row.usage, format, row.pool, &texture);
    };
    int32_t result = make();
    if (result < 0 && row.pool == gfx::kPoolDefault) {
        LogError("Creation of default pool texture failed!!!");
        d3d->resourceManagerDiscardBytes(0);
        result = make();
    }
    if (result < 0) {
        texture.reset();
        return result;
    }
    recordDescription();
    return 0;
}

// createFromFileData drops the current texture before it knows whether the new one can be made, so
// a second reference keeps the old image alive meanwhile. The usage type is put back too, since a
// failed load may have changed it to the default or to not set.
int32_t enTexture::reloadFromMemory(const uint8_t* data, size_t size, int32_t textureClass) {
    std::shared_ptr<gfx::Texture> kept = texture;
    const uint32_t keptLevels = levelCount;
    const gfx::SurfaceDesc keptDesc = desc;
    const int32_t keptUsage = usageType;
    const int32_t result = createFromFileData(data, size, textureClass);
    if (result < 0) {
        texture = std::move(kept);
        levelCount = keptLevels;
        desc = keptDesc;
        usageType = keptUsage;
    }
    return result;
}

int32_t enTexture::createFromFileData(const uint8_t* data, size_t size, int32_t defaultUsageType) {
    texture.reset();
    if (usageType == kUsageTypeNotSet) usageType = defaultUsageType;
    if (usageType < 0 || usageType >= kTextureUsageCount) {
        LogError("Texture [%s]: usage type %d unknown", name ? name.get() : "", static_cast<int>(usageType));
        // Put back to not set so that a later load can apply its own default instead of failing on
        // the same value.
        usageType = kUsageTypeNotSet;
        return E_INVALIDARG;
    }
    gfx::Device* d3d = gDevice ? gDevice->d3dDevice() : nullptr;
    if (!d3d) return CO_E_NOTINITIALIZED;
    const enTextureUsage& row = gTextureUsages[usageType];
    gfx::TextureLoadOptions options = TextureLoadOptionsFor(usageType);
    // Only two-dimensional textures whose row is marked scaled shrink, and a divisor of 1 leaves
    // those at full size too.
    const bool shrunk = gTextureSizeDivisor != 1 && row.scaled && !row.cube;
    std::string error;

    // A default-pool texture that cannot be made is tried once more after the device let go of
    // what it keeps of managed ones.
    auto retried = [&](auto&& make) {
        int32_t result = make();
        if (result < 0 && row.pool == gfx::kPoolDefault) {
            LogError("Creation of default pool texture failed!!!");
            d3d->resourceManagerDiscardBytes(0);
            result = make();
        }
        return result;
    };

    // Converted ahead on another thread: only the upload is left.
    gfx::PreparedTexture prepared;
    // Shrunk textures skip this, because the options used for converting ahead carry no divided
    // size.
    if (!shrunk && TakeTextureAhead(data, size, options, &prepared))
        return finishCreation(
            retried([&] { return gfx::CreateTextureFromPrepared(*d3d, prepared, &texture, &error); }), error);

    // Decoded once: the picture's own checks refuse a bad file before anything is created.
    gfx::Image image;
    if (!gfx::DecodeImage(data, size, &image, &error)) {
        LogError("Texture [%s] refused: %s", name ? name.get() : "", error.c_str());
        return gfx::kErrInvalidData;
    }
    int32_t result = retried([&] { return gfx::CreateTextureFromImage(*d3d, image, options, &texture, &error); });
    if (result >= 0 && shrunk) {
        // Shrunk to the divided size of the picture.
        texture.reset();
        // With a divisor of 2, a 256 by 128 picture gives 128 by 64. A side of 1 would divide to
        // 0, so it is held at 1.
        options.width = std::max<uint32_t>(1, image.width / static_cast<uint32_t>(gTextureSizeDivisor));
        options.height = std::max<uint32_t>(1, image.height / static_cast<uint32_t>(gTextureSizeDivisor));
        result = gfx::CreateTextureFromImage(*d3d, image, options, &texture, &error);
    }
    return finishCreation(result, error);
}

// Both ways through createFromFileData end here, so a failure leaves no texture behind and a
// success has its size and levels recorded for recreate.
int32_t enTexture::finishCreation(int32_t result, const std::string& error) {
    if (result < 0) {
        LogError("Texture [%s] not created: %s", name ? name.get() : "", error.c_str());
        texture.reset();
        return result;
    }
    recordDescription();
    return 0;
}

int32_t enTexture::createEmpty(int32_t usage, uint32_t width, uint32_t height) {
    texture.reset();
    usageType = usage;
    if (usage < 0 || usage >= kTextureUsageCount || width == 0 || height == 0) return E_INVALIDARG;
    // The level argument is 0 for a row with a mip chain and 1 otherwise; the count the device
    // really made is recorded afterwards.
    return createWithRetry(width, height, gTextureUsages[usage].mipChain ? 0 : 1);
}

// Needs an earlier successful creation for its size, and no texture in place. The picture is not
// read again, so the content has to be filled by someone else.
int32_t enTexture::recreate() {
    if (texture) return E_FAIL;
    if (desc.width == 0 || desc.height == 0) return E_FAIL;
    return createWithRetry(desc.width, desc.height, levelCount);
}

int32_t enTexture::deleteDeviceObjects() {
    texture.reset();
    return 0;
}

int32_t enTexture::createDeviceObjects() {
    if (texture) return E_FAIL;
    return recreate();
}

// Default-pool resources must be released before the device can be reset, while textures in other
// pools survive it. The recorded description stays for restoreDeviceObjects.
int32_t enTexture::invalidateDeviceObjects() {
    if (texture && usageType >= 0 && usageType < kTextureUsageCount &&
        gTextureUsages[usageType].pool == gfx::kPoolDefault)
        texture.reset();
    return 0;
}

// Undoes invalidateDeviceObjects, so it passes over the pools that one leaves alone. Unlike
// createDeviceObjects it answers 0 when the texture is still there.
int32_t enTexture::restoreDeviceObjects() {
    if (usageType < 0 || usageType >= kTextureUsageCount ||
        gTextureUsages[usageType].pool != gfx::kPoolDefault)
        return 0;
    if (texture) return 0;
    return recreate();
}

// A missing description, section or key leaves the default in place. The description is released
// on each path that obtained one.
int32_t TextureUsageTypeFor(enResourceManager& manager, const std::string& name, int32_t defaultUsageType) {
    enIniFileParser* description = manager.getParameters(name);
    int32_t usage = defaultUsageType;
    if (description) {
        // As loadParameters reads it.
        description->reset();
        int32_t value = 0;
        if (description->findSection(name, 0) >= 0 && description->getInt(value, "UsageType", 0, 0) == 0)
            usage = value;
        manager.releaseParameters(description);
    }
    return usage;
}

// With no description only the usage type is reset and the call succeeds; a description without
// this texture's section fails. Missing keys keep the earlier atlas values. The usage type is
// stored unchecked, as createFromFileData checks its range before using it.
int32_t enTexture::loadParameters(enIniFileParser* description) {
    usageType = kUsageTypeNotSet;
    if (!description) return 0;
    description->reset();
    if (description->findSection(name ? name.get() : "", 0) < 0) return E_FAIL;
    const char* text = nullptr;
    if (description->getString(text, "FrameRate", 0, 0) == 0 && text) {
        const double rate = std::strtod(text, nullptr);
        // A rate of 20 gives 0.05 seconds a frame. Zero, negative and non-finite rates are
        // ignored, which keeps the division valid.
        if (rate > 0.0 && std::isfinite(rate)) secondsPerFrame = static_cast<float>(1.0 / rate);
    }
    int32_t value = 0;
    if (description->getInt(value, "FramesCount", 0, 0) == 0) frameCount = value > 0 ? value : 0;
    if (description->getInt(value, "HorizontalFramesCount", 0, 0) == 0) framesAcross = value > 0 ? value : 1;
    if (description->getInt(value, "VerticalFramesCount", 0, 0) == 0) framesDown = value > 0 ? value : 1;
    if (description->getInt(value, "UsageType", 0, 0) == 0) usageType = value;
    return 0;
}

void enTexture::getFrameRect(float out[8], float time) const {
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    // Frames run left to right, then down. With 8 frames of 0.1 seconds, 4 across and 2 down, time
    // 0.55 is frame 5: column 1, row 1, so u runs from 0.25 to 0.5 and v from 0.5 to 1. Without
    // complete settings the whole texture is used.
    if (frameCount > 0 && secondsPerFrame > 0.0f && framesAcross > 0 && framesDown > 0) {
        const double steps = std::floor(static_cast<double>(time) / secondsPerFrame);
        const int64_t frame =
            static_cast<int64_t>(std::fmod(steps < 0 ? 0 : steps, static_cast<double>(frameCount)));
        const int64_t column = frame % framesAcross;
        const int64_t row = frame / framesAcross;
        const float du = 1.0f / static_cast<float>(framesAcross);
        const float dv = 1.0f / static_cast<float>(framesDown);
        left = static_cast<float>(column) * du;
        top = static_cast<float>(row) * dv;
        right = left + du;
        bottom = top + dv;
    }
    const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
    for (int i = 0; i < 8; ++i) out[i] = corners[i];
}

void enTexture::bindToMaterial(enSceneMaterial& material, int stage, float time) {
    if (stage < 0 || stage >= 4) return;
    // The material gets a plain pointer and no reference, so this texture must outlive its use
    // there.
    material.textures[stage] = this;
    // A texture that is not animated leaves the slot's offset and scale as they were.
    if (frameCount == 0) return;
    float rect[8];
    getFrameRect(rect, time);
    material.offset[stage][0] = rect[0];
    material.offset[stage][1] = rect[1];
    // The scale is one cell of the grid, 0.25 for 4 across. If no frame rate was given the offset
    // stays 0, which shows the first frame.
    material.scale[stage][0] = 1.0f / static_cast<float>(framesAcross > 0 ? framesAcross : 1);
    material.scale[stage][1] = 1.0f / static_cast<float>(framesDown > 0 ? framesDown : 1);
}

// Scaled rows answer the recorded width, which for a shrunk texture is already divided. For other
// rows the division happens here: 256 at a divisor of 2 answers 128.
uint32_t enTexture::getWidth() const {
    if (usageType >= 0 && usageType < kTextureUsageCount && gTextureUsages[usageType].scaled)
        return desc.width;
    return desc.width / static_cast<uint32_t>(gTextureSizeDivisor > 0 ? gTextureSizeDivisor : 1);
}

uint32_t enTexture::getHeight() const {
    if (usageType >= 0 && usageType < kTextureUsageCount && gTextureUsages[usageType].scaled)
        return desc.height;
    return desc.height / static_cast<uint32_t>(gTextureSizeDivisor > 0 ? gTextureSizeDivisor : 1);
}

uint32_t enTexture::getClearColour() const {
    if (usageType < 0 || usageType >= kTextureUsageCount) return 0;
    return g32BitTextures ? gTextureUsages[usageType].clearColor32 : gTextureUsages[usageType].clearColor16;
}

std::shared_ptr<gfx::Surface> enTexture::topSurface() const {
    return texture ? texture->surfaceLevel(0, 0) : nullptr;
}
