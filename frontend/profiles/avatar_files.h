#pragma once
// The avatar pictures of players, one file per alias in the avatar folder, named by the alias's
// encoded file name, so that an alias a peer chose never names a file outside that folder.
#include <cstddef>
#include <cstdint>
#include <string>

// The avatar picture's path of the alias.
std::string AvatarPath(const std::string& alias);
// Removes the alias's avatar picture: 0 on success.
int32_t DeleteProfileFile(const std::string& alias);
// Creates the avatar folder when missing and writes the bytes as the alias's avatar, replacing
// any old one: non-zero when written, 0 when it could not be.
int32_t WriteProfileFile(const uint8_t* data, const std::string& alias, size_t length);
// Reads the whole source file and stores it with WriteProfileFile; 0 when the source cannot be
// read.
int32_t CopyFileToProfile(const std::string& alias, const std::string& sourcePath);
