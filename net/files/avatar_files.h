#pragma once
// The avatar pictures the server sends, as files of the avatar folder named after the alias.
// Aliases come from the server: one that may not name a file is refused.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

std::string AvatarFilePath(const std::string& alias);
// Creates the avatar folder when needed and replaces the alias's picture.
bool WriteAvatarFile(std::span<const uint8_t> bytes, const std::string& alias);
bool DeleteAvatarFile(const std::string& alias);
// The aliases of the pictures in the avatar folder.
std::vector<std::string> ListAvatarAliases();
