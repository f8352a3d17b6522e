/*
 * Keeps texture names and loaded textures apart: a description fills the names, and textures are
 * fetched when first asked for and then held until the skin is destroyed. A description should be
 * read before a slot's first request, because a filled slot is returned without looking at its
 * name again.
 */
#include "core/mesh/texture_skin.h"

#include "core/files/ini_resource.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/gfx/textures/texture.h"

namespace {

const char* const kDamageNames[kSkinDamageLevels] = {
    "not_damaged.dds", "low_damaged.dds", "medium_damaged.dds", "high_damaged.dds", "destroyed.dds"};

}  // namespace

const char* SkinDamageTextureName(int32_t level) {
    return level >= 0 && level < kSkinDamageLevels ? kDamageNames[level] : nullptr;
}

enTextureSkin2::enTextureSkin2(enResourceManager& resources) : resources_(resources) {
    for (int32_t i = 0; i < kSkinDamageLevels; ++i) damageNames_[i] = kDamageNames[i];
}

enTextureSkin2::~enTextureSkin2() {
    for (enTexture*& t : sides_) {
        if (t) t->Release();
        t = nullptr;
    }
    for (enTexture*& t : damages_) {
        if (t) t->Release();
        t = nullptr;
    }
}

int32_t enTextureSkin2::read(const uint8_t* data, size_t size) {
    enIniFileParser* description = new enIniFileParser(data, size);  // owned by its count
    const int32_t result = readDescription(*description);
    description->Release();
    return result;
}

int32_t enTextureSkin2::readDescription(enIniFileParser& description) {
    struct Side {
        const char* section;
        int32_t slot;
    };
    // The section order differs from the slot order: the neutral side is slot 0 and nation N is
    // slot N + 1.
    static const Side kSides[] = {{"Nation0", 1}, {"Nation1", 2}, {"Neutral", 0}};
    for (const Side& side : kSides) {
        // Each side searches from the start, so the position left by the previous side does not
        // matter. A missing section or key leaves that side's name as it was.
        description.reset();
        if (description.findSection("skin", 0) < 0) continue;
        if (description.findSection(side.section, 1) < 0) continue;
        const char* name = nullptr;
        if (description.getString(name, "NotDamaged", 0, 0) == 0 && name) sideNames_[side.slot] = name;
    }
    description.reset();
    for (int32_t i = 0; i < kSkinDamageLevels; ++i) damageNames_[i] = kDamageNames[i];
    return 0;
}

// The slot is filled only on success, so a failed load is tried again at the next request. The
// reference gained here belongs to the slot and is released by the destructor.
int32_t enTextureSkin2::load(const std::string& name, enTexture** slot) {
    if (*slot) return 0;
    if (name.empty()) return E_FAIL;
    enResource* loaded = nullptr;
    const int32_t result = resources_.getResource(name, &loaded, 0, true);
    if (result < 0) return result;
    // The name may lead to a resource of another kind; its reference must be given back, as no
    // slot will hold it.
    auto* texture = dynamic_cast<enTexture*>(loaded);
    if (!texture) {
        LogError("Skin texture [%s] is no texture", name.c_str());
        if (loaded) loaded->Release();
        return E_FAIL;
    }
    *slot = texture;
    return 0;
}

// The textures are handed out without an added reference, so they are the skin's to release. If
// the damage texture fails, side has already been written although an error is returned.
int32_t enTextureSkin2::getTexture(enTexture** side, enTexture** damage, int32_t slot, int32_t level) {
    if (!side || slot < 0 || slot >= kSkinSideSlots) return E_INVALIDARG;
    if (damage && (level < 0 || level >= kSkinDamageLevels)) return E_INVALIDARG;
    int32_t result = load(sideNames_[slot], &sides_[slot]);
    if (result < 0) return result;
    *side = sides_[slot];
    if (damage) {
        result = load(damageNames_[level], &damages_[level]);
        if (result < 0) return result;
        *damage = damages_[level];
    }
    return 0;
}
