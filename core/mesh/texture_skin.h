#pragma once
// enTextureSkin2: the look of a unit model by side and by damage. One texture per side (slot 0
// neutral, 1 nation 0, 2 nation 1; slot 3 is never filled) named by a ".txs" description or the
// "skin" section of a mesh's description, and one texture per damage level with fixed names.
// Textures load on first request through the resource manager's shared cache.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/ref_counted.h"

class enIniFileParser;
class enResourceManager;
class enTexture;

constexpr int32_t kSkinSideSlots = 4;
constexpr int32_t kSkinDamageLevels = 5;

// The damage texture of a level 0..4 ("not_damaged.dds" ... "destroyed.dds"); null outside.
const char* SkinDamageTextureName(int32_t level);

class enTextureSkin2 : public enResource {
public:
    explicit enTextureSkin2(enResourceManager& resources);
    ~enTextureSkin2() override;

    // The ".txs" reader: a description over the text; always 0 (missing sides stay unnamed).
    int32_t read(const uint8_t* data, size_t size);
    // The same from a description already read (a mesh's).
    int32_t readDescription(enIniFileParser& description);

    // The side texture of a slot and, when damage is given, the texture of a damage level, each
    // loaded on first use. E_FAIL for a slot without a name, E_INVALIDARG for a slot or level out
    // of range, or the loader's error. The side output is written once its texture is there.
    int32_t getTexture(enTexture** side, enTexture** damage, int32_t slot, int32_t level);

    const std::string& sideName(int32_t slot) const { return sideNames_[slot]; }
    const std::string& damageName(int32_t level) const { return damageNames_[level]; }

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }
    int32_t loadParameters() override { return 0; }

private:
    int32_t load(const std::string& name, enTexture** slot);

    enResourceManager& resources_;
    std::string sideNames_[kSkinSideSlots];
    std::string damageNames_[kSkinDamageLevels];
    enTexture* sides_[kSkinSideSlots] = {};
    enTexture* damages_[kSkinDamageLevels] = {};
};
