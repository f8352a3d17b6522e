/*
 * Chooses the folder that holds the user's data, derives the path templates below it, and turns
 * player aliases into file names and back. SetupUserFolders settles gUserDataDir first and then
 * copies it into each template, so a later change of the folder does not reach gUserPaths. The
 * templates become real paths through FillUserPath, which also folds the doubled percent signs of
 * the folder back into single ones. Text it inserts is not scanned again, so an encoded alias with
 * its own percent signs passes through unchanged. Removing a folder tree works on open directory
 * descriptors instead of joined paths.
 */
#include "core/base/user_data/user_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/base/user_data/log.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"

std::string gUserDataDir;
std::string gOwnAlias;
XUserPaths gUserPaths;

namespace {

// printf templates are built from the folder, so a '%' in it must not start a conversion.
std::string EscapePercent(const std::string& s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// The root must arrive with its percent signs already doubled. With root "." and mode "net",
// gameDir becomes "./save/%s/net/%09d".
void BuildOnline(XUserPaths::Online& o, const std::string& root, const char* mode) {
    o.dir = root + "/save/%s/" + mode;
    o.gameDir = o.dir + "/%09d";
    o.camera = o.gameDir + "/camera.bin";
    o.clock = o.gameDir + "/clock.bin";
    o.cl = o.gameDir + "/cl.bin";
    o.info = o.gameDir + "/info.bin";
    o.packetIn = o.gameDir + "/packet.in";
    o.packetOut = o.gameDir + "/packet.out";
    o.mentorOut = o.gameDir + "/mentor.out";
    o.history = o.gameDir + "/history.bin";
}

// Templates without a placeholder need FillUserPath too: for the folder "/a%b", saveDir holds
// "/a%%b/save", which names the real folder only after the pair is folded.
void BuildPaths() {
    const std::string root = EscapePercent(gUserDataDir);
    XUserPaths& p = gUserPaths;
    p.saveDir = root + "/save";
    p.profileDir = root + "/save/%s";
    p.profileRecord = root + "/save/%s/profile2.bin";
    p.profilePattern = root + "/save/*";
    p.replaysDir = root + "/replays";
    p.tmpFile = root + "/tmp.tmp";
    p.screenshot = root + "/screen%04d.jpg";
    p.logFile = root + "/qrv2.log";
    p.logBackup = root + "/qrv2.log.bak";
    p.settingsFile = root + "/settings.ini";
    p.avatarDir = root + "/avatar/";
    p.completeFile = root + "/complete.bin";
    BuildOnline(p.net, root, "net");
    BuildOnline(p.cw, root, "cw");
}

// Bytes that could name another folder ('/', '\', '.'), break the name's own syntax ('%', the
// apostrophe) or are control characters.
bool NeedsEscape(unsigned char c) {
    // Escaping each dot means an alias of ".." becomes "%2E%2E" and cannot climb to the parent
    // folder.
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '.' || c == '%' || c == '\'';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower-case hex is never written, so it is refused to keep one name per alias
}

// The text is copied whole or not at all, and needs one byte more than its length for the
// terminator: 8 characters fail with a size of 8 and fit with 9.
bool CopyOut(const std::string& text, char* out, size_t size) {
    if (!out || size == 0) return false;
    if (text.size() >= size) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

// Removes depth first. Each level is opened relative to its parent's descriptor, and O_NOFOLLOW
// makes the open fail if the name is a symbolic link.
bool RemoveTreeAt(int parentFd, const char* name) {
    int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // On success the stream owns fd, so closedir closes it; only the failure branch closes it
    // directly.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // The names are collected before anything is deleted, because removing entries during readdir
    // leaves it open which ones are still returned.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    bool ok = true;
    for (const std::string& entry : names) {
        struct stat st;
        if (::fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            ok = RemoveTreeAt(fd, entry.c_str());
        } else if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
            ok = false;  // a read-only file is kept, as the removal of one would fail elsewhere
        } else {
            ok = ::unlinkat(fd, entry.c_str(), 0) == 0;  // files and symbolic links themselves
        }
        // The first failure ends the work at every level above as well; entries deleted until then
        // stay deleted.
        if (!ok) break;
    }
    ::closedir(dir);
    return ok && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

}  // namespace

int SetupUserFolders() {
    std::string profile = plat::UserProfileFolder();
    while (profile.size() > 1 && profile.back() == '/') profile.pop_back();
    bool noHome = profile.empty();
    if (noHome) {
        // Never "/Quorvath": without a home folder the data stays in the working folder.
        gUserDataDir = ".";
    } else {
        // A home of "/" counts as an empty prefix, which gives "/Quorvath" and not "//Quorvath".
        gUserDataDir = (profile == "/" ? std::string() : profile) + "/Quorvath";
        // A "save" folder in the working folder wins only while the home's data folder does not
        // exist yet.
        if (!plat::DirectoryExists(gUserDataDir) && plat::DirectoryExists("./save")) gUserDataDir = ".";
    }
    BuildPaths();
    if (noHome) {
        LogWarning(
            "SetupUserFolders: no home folder (XDG_DATA_HOME and HOME unset), using the working folder");
    } else if (gUserDataDir != ".") {
        // A fresh account may not have the profile folder yet ($HOME/.local/share).
        std::error_code ec;
        // Makes the missing parents, since MakeDirectory creates a single folder. The error is not
        // looked at here; the calls below then fail in turn.
        std::filesystem::create_directories(plat::ResolvePath(profile), ec);
    }
    int result = MakeDirectory(gUserDataDir);
    result = MakeDirectory(FillUserPath(gUserPaths.saveDir));
    result = MakeDirectory(FillUserPath(gUserPaths.replaysDir));
    return result;
}

// One pass from left to right: "./save/%s/net/%09d" with "bob'000" and 42 gives
// "./save/bob'000/net/000000042".
std::string FillUserPath(const std::string& pathTemplate, const std::string& text, int32_t number) {
    std::string out;
    for (size_t i = 0; i < pathTemplate.size(); ++i) {
        char c = pathTemplate[i];
        if (c != '%' || i + 1 >= pathTemplate.size()) {
            out += c;
            continue;
        }
        char next = pathTemplate[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next == 's') {
            out += text;
            ++i;
        } else {
            // "%d" or "%0Nd"
            size_t j = i + 1;
            int width = 0;
            while (j < pathTemplate.size() && pathTemplate[j] >= '0' && pathTemplate[j] <= '9' &&
                   width < 100) {
                width = width * 10 + (pathTemplate[j] - '0');
                ++j;
            }
            if (j < pathTemplate.size() && pathTemplate[j] == 'd') {
                // Digits are read until the width reaches 100, so it can be as large as 999;
                // snprintf then cuts the output to 127 characters.
                char buf[128];
                std::snprintf(buf, sizeof buf, "%0*d", width, static_cast<int>(number));
                out += buf;
                i = j;
            } else {
                // For an unknown conversion just the percent sign is copied here, and the loop
                // goes on to copy what follows as plain text.
                out += c;
            }
        }
    }
    return out;
}

// "Al.x" becomes "Al%2Ex'10%0": the dot takes three characters in the name but one in the mask.
std::string EncodeAliasFileName(const std::string& alias) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string name, mask;
    for (char ch : alias) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 15];
            mask += '%';
        } else {
            name += ch;
            mask += (c >= 'a' && c <= 'z') ? '0' : (c >= 'A' && c <= 'Z') ? '1' : ch;
        }
    }
    return name + "'" + mask;
}

bool EncodeAliasFileName(const char* alias, char* out, size_t size) {
    return CopyOut(EncodeAliasFileName(std::string(alias ? alias : "")), out, size);
}

// The last apostrophe is the separator, because the encoder escapes those of the alias and puts
// '%' for them in the mask.
std::string DecodeAliasFileName(const std::string& name) {
    size_t apostrophe = name.rfind('\'');
    if (apostrophe == std::string::npos || apostrophe == 0) return std::string();
    std::string alias;
    for (size_t i = 0; i < apostrophe; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '%') {
            if (i + 2 >= apostrophe) return std::string();
            int hi = HexValue(name[i + 1]), lo = HexValue(name[i + 2]);
            // An escape such as "%41" for a plain 'A' is refused, as the encoder would have
            // written the letter itself.
            if (hi < 0 || lo < 0 || !NeedsEscape(static_cast<unsigned char>(hi * 16 + lo)))
                return std::string();
            alias += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (NeedsEscape(c)) {
            return std::string();  // the encoder never leaves these bytes bare
        } else {
            alias += static_cast<char>(c);
        }
    }
    // The mask is indexed by decoded character, not by position in the name. It restores letter
    // case, so "al%2Ex'10%0" still gives "Al.x"; characters beyond a short mask stay as they are.
    const size_t maskStart = apostrophe + 1;
    for (size_t k = 0; k < alias.size() && maskStart + k < name.size(); ++k) {
        char m = name[maskStart + k];
        char& a = alias[k];
        if (m == '0' && a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (m == '1' && a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    }
    return alias;
}

// A refused name still returns true with an empty text, since an empty result fits any non-empty
// buffer.
bool DecodeAliasFileName(const char* name, char* out, size_t size) {
    return CopyOut(DecodeAliasFileName(std::string(name ? name : "")), out, size);
}

// The suffix follows the mask, where decoding reads no further than the alias's length, so
// "Al'10.jpg" still decodes to "Al".
std::string AvatarFileName(const std::string& alias) {
    return EncodeAliasFileName(alias) + ".jpg";
}

bool AvatarFileName(const char* alias, char* out, size_t size) {
    return CopyOut(AvatarFileName(std::string(alias ? alias : "")), out, size);
}

bool IsOwnAlias(const std::string& name) {
    return name == gOwnAlias;
}

int MakeDirectory(const std::string& path) {
    return plat::MakeDirectory(path);
}

// Uses lstat so that a link is seen as a link. A missing path or a plain file gives false and is
// left alone.
bool RemoveDirectoryTree(const std::string& path) {
    std::string resolved = plat::ResolvePath(path);
    struct stat st;
    if (resolved.empty() || ::lstat(resolved.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) return ::unlink(resolved.c_str()) == 0;  // the link, not its target
    if (!S_ISDIR(st.st_mode)) return false;
    return RemoveTreeAt(AT_FDCWD, resolved.c_str());
}
