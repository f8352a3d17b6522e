#pragma once
// Files and folders over std::filesystem, with the name look-up the content expects: paths may use
// '\' or '/', and a name that is not found as written is looked up without regard to letter case
// in its folder, one component at a time.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// '\' becomes '/'; nothing else changes.
std::string NormalizeSeparators(const std::string& path);

// The path as it exists on disk: each component matched exactly, else case-insensitively in its
// folder. Components that do not exist are kept as written, so a path to be created resolves
// its existing folders and keeps the new name.
std::string ResolvePath(const std::string& path);

// fopen of the resolved path, for regular files only: whatever a user or a peer named, a FIFO,
// a device or a folder is refused at once (null, errno EINVAL) instead of blocking or reading
// without end.
FILE* OpenFile(const std::string& path, const char* mode);

bool FileExists(const std::string& path);       // a regular file
bool DirectoryExists(const std::string& path);  // a folder

// 0 on success (also when the folder exists already), else the errno value.
int MakeDirectory(const std::string& path);
// The same for a folder that only its owner may enter (a profile, which holds passwords): made
// with mode 0700, and an existing one is narrowed to it.
int MakePrivateDirectory(const std::string& path);
bool RemoveFile(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);
bool CopyFileOver(const std::string& from, const std::string& to);

struct DirEntry {
    std::string name;
    bool isDirectory = false;
};
// Entries of a folder (no "." or ".."), empty when it cannot be listed.
std::vector<DirEntry> ListDirectory(const std::string& path);

struct FileInfo {
    int64_t size = 0;
    int64_t creationTime = 0;  // seconds since 1970 (birth time where the file system tells, else change time)
};
std::optional<FileInfo> GetFileInfo(const std::string& path);

// Replaces a file's contents through a temporary file in the same folder ("<name>.tmp<process
// id>") renamed over it, so a crash never leaves a half-written file; the folder is synced after
// the rename, so that the new name survives a power loss as well. The new file gets the mode
// (0600 for a file that may hold a password, such as a settings file).
inline constexpr unsigned kPublicFileMode = 0644;
inline constexpr unsigned kPrivateFileMode = 0600;
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, unsigned mode = kPublicFileMode);

// Syncs the folder that holds path (after a rename into it). False when it cannot.
bool SyncFolderOf(const std::string& path);

// Why a file was not read.
enum class ReadRefusal { kNone, kMissing, kNotAFile, kTooLarge, kReadError };
// A short text for a log line: "missing", "not a regular file", "too large", "unreadable".
const char* ReadRefusalText(ReadRefusal refusal);

// Reads a file a user could have put anything in: only a regular file is read (a FIFO, a device,
// a folder or a link to one is refused without blocking), its size is checked before anything is
// read, and at most maxBytes are read even when the file grows meanwhile. Nothing, with the
// reason in *why when given, when it is refused.
std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, size_t maxBytes,
                                                    ReadRefusal* why = nullptr);

// True when path names a regular file this process may read; never blocks (a FIFO is no file).
bool IsReadableRegularFile(const std::string& path);

// The largest file ReadWholeFile reads: far above any file of the game.
inline constexpr size_t kMaxWholeFileBytes = size_t(512) << 20;
// ReadRegularFile with kMaxWholeFileBytes.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// Folder scans made so far by this layer (listings, and the case-insensitive searches of a name
// not found as written), so that a test can prove a path makes none.
uint64_t FolderScanCount();
// Grows with every change made through this layer (a file opened for writing, written, copied or
// removed, a folder made or removed): an index of what is on disk knows when to look again.
// Code that changes files by other means calls NoteFilesChanged.
uint64_t FilesChangedCount();
void NoteFilesChanged();

// Full path of the running executable, empty when unknown.
std::string ExecutablePath();

}  // namespace plat
