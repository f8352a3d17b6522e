#pragma once
// The file operations of the online caches. A file is never changed in place: every write goes to
// a new temporary file in the same folder, is flushed to the disk and renamed over the old one,
// so that a full disk, a crash or a killed program leaves either the old file or the new one,
// never a mix.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Owner-only files (the account record with its password) and ordinary ones.
inline constexpr uint32_t kOwnerOnlyMode = 0600;
inline constexpr uint32_t kOrdinaryMode = 0644;

// The whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
bool FileIsPresent(const std::string& path);

// Replaces the file (or creates it) with the bytes. False, the old file untouched, on any failure.
bool ReplaceFileBytes(const std::string& path, std::span<const uint8_t> bytes, uint32_t mode = kOrdinaryMode);
// Creates the file with the bytes only when no file of that name exists; the test and the
// creation are one step, so two writers cannot both succeed. False when it exists or on failure.
bool CreateFileBytes(const std::string& path, std::span<const uint8_t> bytes);
// The file with the bytes added at its end (created when missing). On failure the old file keeps
// its length and bytes.
bool AppendFileBytes(const std::string& path, std::span<const uint8_t> bytes);

enum class XDeleteResult { Deleted, Missing, Failed };
XDeleteResult DeleteFileAt(const std::string& path);

// Why the last write of this thread that failed did ("No space left on device"); empty when none
// failed yet.
std::string LastFileWriteFailure();

// A stand-in for the disk in tests and walks: asked before each temporary file is written, a
// non-zero errno value makes that write fail with it, as a full disk fails with ENOSPC. Null (the
// default) leaves the disk to answer.
using XFileWriteFault = int (*)(const std::string& path);
void SetFileWriteFault(XFileWriteFault fault);
