#pragma once
// The avatar icons of the lobby and the game screen: a player's cached picture, or a built-in
// opponent's own, shown 64 x 64 with a tooltip naming the player; the placeholder picture in its
// place when asked.
#include <functional>
#include <span>
#include <string>

class XIcon;
class enComplexSprite;

// Accepted picture size, and the largest placeholder.
inline constexpr int32_t kAvatarIconSize = 64;

// The tooltip of a player's avatar: none for the own one, the opponent's text for a built-in
// opponent, else the player's with "her_txt" or "his_txt".
std::wstring AvatarTooltip(const std::string& alias);
// Where the alias's picture is read: "./data/avatar/<alias>.tga" for a built-in opponent, else the
// encoded alias in the avatar folder; empty for an alias that may not name a file.
std::string AvatarPicturePath(const std::string& alias);

// A sprite showing the picture file's bytes, with one reference for the caller; null when the
// bytes make no texture. Tests replace the maker to do without a device.
using XPictureSpriteMaker = std::function<enComplexSprite*(std::span<const uint8_t> bytes)>;
void SetPictureSpriteMaker(XPictureSpriteMaker maker);
enComplexSprite* MakePictureSprite(std::span<const uint8_t> bytes);

// The player's cached picture as an icon (half transparent when dimmed), or when there is none
// that fits, the placeholder when fallback is set, else null.
XIcon* GetAvatarIcon(const std::string& alias, bool dimmed, bool fallback);
// The placeholder picture with the player's tooltip; null when the picture is larger than an avatar.
XIcon* MakeAvatarIcon(const std::string& alias);
