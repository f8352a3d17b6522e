/*
 * Gives the engine file access on a case-sensitive system for paths written with backslashes or in
 * the wrong letter case. Paths from callers go through ResolvePath, which finds the real names on
 * disk, before they reach the system. Operations that may change files also report to
 * NoteFileChanged, which numbers each change and remembers the latest paths in a ring;
 * ChangedPathsSince reads them back for an index. Reading and opening accept regular files only,
 * tested on the open descriptor, and WriteFileAtomically replaces a file through a temporary one
 * beside it.
 */
#include "platform/sys/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/sys/file_changes.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 letters, must
// match exactly.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::atomic<uint64_t> gFolderScans{0};
std::atomic<uint64_t> gFilesChanged{0};

// The paths of the last changes, by change number modulo their count; an empty path is a change
// whose path is unknown.
constexpr size_t kRememberedChanges = 256;
// Guards the ring and keeps it in step with gFilesChanged; the counter is atomic so that
// FilesChangedCount can read it without the lock.
std::mutex gChangesLock;
std::string gChangedPaths[kRememberedChanges];

// lstat does not follow links, so a link whose target is gone still counts as an existing name.
bool Exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

std::string NormalizeSeparators(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// Walks the path part by part, keeping a part that exists as written and otherwise scanning its
// folder for a name that differs only in case. With /data/Maps/a.txt on disk, "\data\MAPS\A.TXT"
// gives "/data/Maps/a.txt". For a new file, "/data/MAPS/New.txt" gives "/data/Maps/New.txt": the
// known part is corrected and the rest stays as written, ready to be created.
std::string ResolvePath(const std::string& path) {
    std::string norm = NormalizeSeparators(path);
    // The common case of a path that is already right costs one lstat and no folder scan.
    if (norm.empty() || Exists(norm)) return norm;

    std::string result;
    size_t pos = 0;
    if (norm[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool missing = false;  // once a component is missing, the rest is kept as written
    while (pos <= norm.size()) {
        size_t next = norm.find('/', pos);
        if (next == std::string::npos) next = norm.size();
        std::string part = norm.substr(pos, next - pos);
        pos = next + 1;
        // Empty parts come from doubled or trailing slashes, so "a//b" becomes "a/b".
        if (part.empty()) {
            if (next == norm.size()) break;
            continue;
        }
        std::string folder = result.empty() ? "." : result;
        std::string candidate = (result.empty() || result.back() == '/') ? result + part : result + "/" + part;
        if (!missing && !Exists(candidate) && part != "." && part != "..") {
            std::error_code ec;
            bool found = false;
            gFolderScans.fetch_add(1, std::memory_order_relaxed);
            // A folder that cannot be read ends the loop through ec, and the part then counts as
            // missing.
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (EqualNoCase(name, part)) {
                    candidate = (result.empty() || result.back() == '/') ? result + name : result + "/" + name;
                    found = true;
                    break;
                }
            }
            if (!found) missing = true;
        }
        result = candidate;
        if (next == norm.size()) break;
    }
    // The walk drops a trailing slash; it is put back so that a folder path keeps its form.
    if (!norm.empty() && norm.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
    return result;
}

namespace {

// The open(2) flags of an fopen mode ("r", "w", "a", each with "+" and "b" in any order).
int OpenFlagsOf(const char* mode) {
    // "b" needs no flag, as POSIX does not tell text from binary. A mode starting with another
    // letter, or an empty one, gives -1.
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'r':
            return update ? O_RDWR : O_RDONLY;
        case 'w':
            return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        case 'a':
            return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        default:
            return -1;
    }
}

}  // namespace

FILE* OpenFile(const std::string& path, const char* mode) {
    const int flags = mode ? OpenFlagsOf(mode) : -1;
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    // Any mode that can write counts as a change, even if the open then fails. O_RDONLY is 0 on
    // Linux, so plain reading does not pass this test.
    if (flags & (O_WRONLY | O_RDWR)) NoteFileChanged(path);
    // Non-blocking, so that a FIFO or a device answers at once; only a regular file is kept.
    const int fd = ::open(ResolvePath(path).c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // Reads and writes of the regular file block as fopen's would.
    const int status = ::fcntl(fd, F_GETFL);
    // On success the stream owns the descriptor and fclose closes it; it is closed by hand only
    // when no stream was made.
    FILE* file = status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0 ? ::fdopen(fd, mode) : nullptr;
    if (!file) ::close(fd);
    return file;
}

uint64_t FolderScanCount() { return gFolderScans.load(std::memory_order_relaxed); }
uint64_t FilesChangedCount() { return gFilesChanged.load(std::memory_order_acquire); }
void NoteFilesChanged() { NoteFileChanged(std::string()); }

// The path is made absolute before the lock is taken, so slow disk access does not hold up other
// threads. Trailing slashes go, so that "/a/b/" and "/a/b" are noted alike. An empty or failed
// path still takes a number, which makes ChangedPathsSince answer false for a range that covers
// it.
void NoteFileChanged(const std::string& path) {
    std::string absolute;
    if (!path.empty()) {
        std::error_code ec;
        absolute = fs::absolute(ResolvePath(path), ec).lexically_normal().string();
        while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
        if (ec) absolute.clear();
    }
    std::lock_guard<std::mutex> guard(gChangesLock);
    const uint64_t number = gFilesChanged.load(std::memory_order_relaxed) + 1;
    // The slot is filled before the new number is published. Change 257 lands in slot 1, over
    // change 1.
    gChangedPaths[number % kRememberedChanges] = std::move(absolute);
    gFilesChanged.store(number, std::memory_order_release);
}

bool ChangedPathsSince(uint64_t since, std::vector<std::string>* paths, uint64_t* upTo) {
    std::lock_guard<std::mutex> guard(gChangesLock);
    const uint64_t now = gFilesChanged.load(std::memory_order_relaxed);
    *upTo = now;
    paths->clear();
    // The first test also keeps the unsigned subtraction from wrapping. With now at 300, since 44
    // is still answered (changes 45 to 300, 256 of them); since 43 is not, because change 300 has
    // taken the slot of change 44.
    if (since > now || now - since > kRememberedChanges) return false;
    for (uint64_t number = since + 1; number <= now; ++number) {
        const std::string& path = gChangedPaths[number % kRememberedChanges];
        // *upTo is already set, so a caller that now looks at everything can go on from that
        // number. *paths may hold part of the list and is not to be used.
        if (path.empty()) return false;
        paths->push_back(path);
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Returns 0 or an errno value. A folder that already exists is a success; only the last part is
// created, so a missing parent gives ENOENT.
int MakeDirectory(const std::string& path) {
    std::string p = ResolvePath(path);
    const bool made = ::mkdir(p.c_str(), 0755) == 0;
    // Saved at once, because NoteFileChanged makes system calls that can overwrite errno.
    const int err = made ? 0 : errno;
    NoteFileChanged(path);
    if (made) return 0;
    if (err == EEXIST && DirectoryExists(p)) return 0;
    return err;
}

int MakePrivateDirectory(const std::string& path) {
    const std::string p = ResolvePath(path);
    const bool made = ::mkdir(p.c_str(), 0700) == 0;
    const int err = made ? 0 : errno;
    NoteFileChanged(path);
    if (made) return 0;
    struct stat st;
    // lstat, unlike the test in MakeDirectory, does not follow a link: a link to a folder is
    // refused with EEXIST.
    if (err != EEXIST || ::lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return err;
    // Made open to others by an earlier version: only ours is narrowed.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(p.c_str(), 0700);
    return 0;
}

bool RemoveFile(const std::string& path) {
    // Resolved first: once gone, the name no longer finds its real letter case.
    const std::string resolved = ResolvePath(path);
    const bool removed = ::unlink(resolved.c_str()) == 0;
    NoteFileChanged(resolved);
    return removed;
}

bool RemoveEmptyDirectory(const std::string& path) {
    // Resolved first: once gone, the name no longer finds its real letter case.
    const std::string resolved = ResolvePath(path);
    const bool removed = ::rmdir(resolved.c_str()) == 0;
    NoteFileChanged(resolved);
    return removed;
}

bool CopyFileOver(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(ResolvePath(from), ResolvePath(to), fs::copy_options::overwrite_existing, ec);
    // Noted on failure too, since a copy that breaks off may already have changed the target.
    NoteFileChanged(to);
    return !ec;
}

// A missing or unreadable folder gives an empty list, not an error. The order is whatever the file
// system returns, and "." and ".." are left out.
std::vector<DirEntry> ListDirectory(const std::string& path) {
    std::vector<DirEntry> out;
    std::error_code ec;
    const std::string resolved = ResolvePath(path);
    gFolderScans.fetch_add(1, std::memory_order_relaxed);
    for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        out.push_back({it->path().filename().string(), it->is_directory(ec2)});
    }
    return out;
}

std::optional<FileInfo> GetFileInfo(const std::string& path) {
    std::string p = ResolvePath(path);
    FileInfo info;
#ifdef STATX_BTIME
    struct statx sx;
    if (::statx(AT_FDCWD, p.c_str(), 0, STATX_SIZE | STATX_BTIME | STATX_CTIME, &sx) == 0) {
        info.size = static_cast<int64_t>(sx.stx_size);
        // Not every file system records a creation time; the mask tells whether this one did, and
        // the time of the last status change stands in otherwise.
        info.creationTime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
        return info;
    }
#endif
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    info.size = st.st_size;
    info.creationTime = st.st_ctime;
    return info;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, unsigned mode) {
    // Told after the rename, when the file is there to be found.
    struct Noted {
        const std::string& path;
        ~Noted() { NoteFileChanged(path); }
    } noted{path};
    std::string target = ResolvePath(path);
    // In the target's own folder, because rename replaces a file in one step only within one file
    // system. A reader sees the old content or the new, never a half-written file.
    std::string tmp = target + ".tmp" + std::to_string(::getpid());
    // Only a new file is written, made with its final mode: a name planted beforehand (a link
    // to another file, or a temporary file a killed run of the same process id left) is never
    // opened. Such a name is removed (unlink takes the link, never what it points to) and the
    // creation tried once more.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), kFlags, static_cast<mode_t>(mode));
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0) {
        fd = ::open(tmp.c_str(), kFlags, static_cast<mode_t>(mode));
    }
    if (fd < 0) return false;
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // fwrite returns 0 for a size of 0, so empty content has to be let through separately.
    bool ok = size == 0 || std::fwrite(data, size, 1, f) == 1;
    // The call stands left of "&& ok" so that it runs even after a failure; fclose must in any
    // case release the stream. The order matters: fflush hands the data to the kernel and fsync to
    // the disk before the rename makes it visible.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Makes the rename itself last through a power cut. The result is ignored, as the new file is
    // already in place.
    SyncFolderOf(target);
    return true;
}

bool SyncFolderOf(const std::string& path) {
    const size_t cut = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x". The path is used as it
    // stands, without ResolvePath.
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

const char* ReadRefusalText(ReadRefusal refusal) {
    switch (refusal) {
        case ReadRefusal::kNone: return "read";
        case ReadRefusal::kMissing: return "missing";
        case ReadRefusal::kNotAFile: return "not a regular file";
        case ReadRefusal::kTooLarge: return "too large";
        case ReadRefusal::kReadError: return "unreadable";
    }
    return "unreadable";
}

// Gives the whole content or nothing; an empty file gives an empty vector, not nullopt. The cause
// goes to *why when given, which is reset to kNone first.
std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, size_t maxBytes, ReadRefusal* why) {
    ReadRefusal ignored = ReadRefusal::kNone;
    ReadRefusal& refusal = why ? *why : ignored;
    refusal = ReadRefusal::kNone;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        refusal = errno == ENOENT || errno == ENOTDIR ? ReadRefusal::kMissing : ReadRefusal::kReadError;
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // Asked of the descriptor, not the path, so the file tested is the one read even if the name
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        refusal = ReadRefusal::kReadError;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        refusal = ReadRefusal::kNotAFile;
        return std::nullopt;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        refusal = ReadRefusal::kTooLarge;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    // Reads to the end instead of trusting st_size, since files under /proc report 0 and others
    // may change size meanwhile.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            refusal = ReadRefusal::kReadError;
            return std::nullopt;
        }
        // A file that grew past the limit after its size was taken.
        if (static_cast<size_t>(n) > maxBytes - bytes.size()) {
            refusal = ReadRefusal::kTooLarge;
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    return bytes;
}

// Really opens the file, so access rights are tested too, which FileExists does not do.
bool IsReadableRegularFile(const std::string& path) {
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    return ReadRegularFile(path, kMaxWholeFileBytes);
}

// Relies on Linux's /proc; the result is empty when the link cannot be read.
std::string ExecutablePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

}  // namespace plat
