/*
 * Turns an alias into an avatar icon by finding its picture file, reading the bytes, making a
 * sprite from them and wrapping that in an icon with a tooltip. A failure at any of these steps
 * leads to the same end, the placeholder or null, so callers see no difference between a missing,
 * unreadable or wrongly sized picture. The step from bytes to sprite goes through a replaceable
 * maker shared by the whole program.
 */
#include "lobby/window/avatar_icon.h"

#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"
#include "model/player.h"
#include "net/files/file_io.h"
#include "net/files/net_folders.h"
#include "net/store/net_data_store.h"
#include "ui/controls/pictures/icon.h"
#include "ui/looks/load_sprite.h"

namespace {

// Textures of pictures from memory: unscaled, no mip chain.
constexpr int32_t kPictureTextureFlags = 6;
constexpr float kDimmedAlpha = 0.7f;
constexpr const char* kPlaceholderPicture = "no_avatar.dds";
constexpr const char* kAIPictureFolder = "./data/avatar/";

// Held in a function so that the maker exists at its first use, whatever the order of static
// initialisation. While it is empty, MakePictureSprite uses the engine's resources.
XPictureSpriteMaker& Maker() {
    static XPictureSpriteMaker maker;
    return maker;
}

enComplexSprite* SpriteFromResources(std::span<const uint8_t> bytes) {
    if (!gEngine || !gEngine->resourceManager) return nullptr;
    enTexture* texture = nullptr;
    if (CreateTextureFromDataResource(*gEngine->resourceManager, &texture, kPictureTextureFlags, bytes.data(),
                                      bytes.size()) < 0 ||
        !texture) {
        return nullptr;
    }
    auto* sprite = new enComplexSprite();
    sprite->setTexture(texture);
    texture->Release();  // the sprite holds it
    return sprite;
}

void DestroyIcon(XIcon* icon) {
    icon->Destroy();
}

}  // namespace

std::wstring AvatarTooltip(const std::string& alias) {
    if (IsOwnAlias(alias)) return std::wstring();
    const std::wstring wide = NarrowToWString(alias);
    if (IsAIOpponentName(alias)) return FormatText(GetText("game_mentor_icon_txt"), wide);
    XNetPlayerRecord player;
    XNetDataStore* store = GetNetDataStore();
    // Only a stored record with the female gender selects her_txt; without a store or a record for
    // the alias the text uses his_txt.
    const bool female = store && store->GetPlayer(alias, player) && player.gender == kGenderFemale;
    return FormatText(GetText("opp_avatar_tt"), wide, GetText(female ? "her_txt" : "his_txt"));
}

std::string AvatarPicturePath(const std::string& alias) {
    if (IsAIOpponentName(alias)) return kAIPictureFolder + alias + ".tga";
    // Tested before the alias becomes part of a path. The empty result makes GetAvatarIcon skip
    // the file and go on to the placeholder.
    if (!IsPathSafeAlias(alias)) return std::string();
    return FillUserPath(gUserPaths.avatarDir) + AvatarFileName(alias);
}

void SetPictureSpriteMaker(XPictureSpriteMaker maker) {
    Maker() = std::move(maker);
}

enComplexSprite* MakePictureSprite(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    return Maker() ? Maker()(bytes) : SpriteFromResources(bytes);
}

XIcon* GetAvatarIcon(const std::string& alias, bool dimmed, bool fallback) {
    const std::string path = AvatarPicturePath(alias);
    const std::wstring tooltip = AvatarTooltip(alias);
    std::vector<uint8_t> bytes;
    enComplexSprite* sprite = nullptr;
    if (!path.empty() && ReadFileBytes(path, bytes)) sprite = MakePictureSprite(bytes);
    if (sprite) {
        sprite->setMaterial(kTintedSpriteMaterial);
        sprite->setColor(1.0f, 1.0f, 1.0f, dimmed ? kDimmedAlpha : 1.0f);
        auto* icon = new XIcon(sprite, tooltip.c_str());
        // A cached picture must be exactly 64 x 64: one of 64 x 63 is destroyed here and treated
        // like a missing file.
        if (icon->GetWidth() == kAvatarIconSize && icon->GetHeight() == kAvatarIconSize) return icon;
        DestroyIcon(icon);
    }
    return fallback ? MakeAvatarIcon(alias) : nullptr;
}

XIcon* MakeAvatarIcon(const std::string& alias) {
    const std::wstring tooltip = AvatarTooltip(alias);
    auto* icon = new XIcon(kPlaceholderPicture, tooltip.c_str());
    // The placeholder need only fit: 48 x 48 is kept, 65 x 64 is destroyed. GetAvatarIcon can
    // therefore return null even with fallback set.
    if (icon->GetWidth() > kAvatarIconSize || icon->GetHeight() > kAvatarIconSize) {
        DestroyIcon(icon);
        return nullptr;
    }
    return icon;
}
