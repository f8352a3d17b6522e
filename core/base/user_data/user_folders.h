#pragma once
// The user data folder, the paths of everything written under it, and the file names made from
// player aliases.
#include <cstddef>
#include <cstdint>
#include <string>

// The user data folder, without a trailing separator.
extern std::string gUserDataDir;
// The current player's alias; set by the front end.
extern std::string gOwnAlias;

// Every path under the user data folder as a printf template with gUserDataDir in front ("%s" is
// a profile's folder name, "%09d" a game number, "%04d" a screenshot number). A '%' in the user
// data folder itself is written "%%" so that the templates stay well-formed. Build concrete
// paths with FillUserPath (no printf of a run-time format needed).
struct XUserPaths {
    std::string saveDir;         // "/save"
    std::string profileDir;      // "/save/%s"
    std::string profileRecord;   // "/save/%s/profile2.bin"
    std::string profilePattern;  // "/save/*"
    std::string replaysDir;      // "/replays"
    std::string tmpFile;         // "/tmp.tmp"
    std::string screenshot;      // "/screen%04d.jpg"
    std::string logFile;         // "/qrv2.log"
    std::string logBackup;       // "/qrv2.log.bak"
    std::string settingsFile;    // "/settings.ini"
    std::string avatarDir;       // "/avatar/"
    std::string completeFile;    // "/complete.bin"

    // The online games of a profile: "net" and the second online mode "cw", same layout.
    struct Online {
        std::string dir;        // "/save/%s/net"
        std::string gameDir;    // "/save/%s/net/%09d"
        std::string camera;     // "/save/%s/net/%09d/camera.bin"
        std::string clock;      // ".../clock.bin"
        std::string cl;         // ".../cl.bin"
        std::string info;       // ".../info.bin"
        std::string packetIn;   // ".../packet.in"
        std::string packetOut;  // ".../packet.out"
        std::string mentorOut;  // ".../mentor.out"
        std::string history;    // ".../history.bin"
    };
    Online net;
    Online cw;
};
extern XUserPaths gUserPaths;

// Finds the user data folder, builds every path and creates the user data folder with its "save"
// and "replays" folders. Returns the result of the last folder creation (0 on success). Running it
// again gives the same paths.
int SetupUserFolders();

// A template of gUserPaths filled in: "%s" by text, "%0Nd" by number with N digits, "%%" by '%'.
std::string FillUserPath(const std::string& pathTemplate, const std::string& text = std::string(),
                         int32_t number = 0);

// The file or folder name of an alias: the alias, an apostrophe, then one mask character per
// alias character ('0' lower-case letter, '1' upper-case letter, the character itself otherwise),
// so that aliases differing in case get different names. Bytes that could leave the folder or
// make the name ambiguous ('/', '\', '.', '%', the apostrophe, control bytes) are written "%XX"
// in the name part with '%' as their mask character.
std::string EncodeAliasFileName(const std::string& alias);
// The buffer form; false (and an empty text) when the name does not fit in size - 1 characters.
bool EncodeAliasFileName(const char* alias, char* out, size_t size);
// The alias of an encoded name; empty when the name has no apostrophe, starts with one, or holds
// an escape the encoder does not write.
std::string DecodeAliasFileName(const std::string& name);
bool DecodeAliasFileName(const char* name, char* out, size_t size);
// The encoded alias followed by ".jpg" (placed under gUserPaths.avatarDir by the callers).
std::string AvatarFileName(const std::string& alias);
bool AvatarFileName(const char* alias, char* out, size_t size);

// True when the name is gOwnAlias, byte for byte.
bool IsOwnAlias(const std::string& name);

// Creates one folder: 0 on success (also when it exists), else the errno value.
int MakeDirectory(const std::string& path);
// Deletes a folder with everything in it; a symbolic link is removed itself, never followed.
// A read-only file (no owner write permission) is not deleted and stops the removal. True only
// when the folder itself is gone at the end.
bool RemoveDirectoryTree(const std::string& path);
