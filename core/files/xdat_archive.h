#pragma once
// The "XDAT" archive format: the magic "XDAT", a directory of 4096 entries of 60 bytes, then the
// files' data at the offsets the entries give, in any order. Entry: int32 tag (-1 free, any other
// value used), int32 offset from the start of the archive, int32 size, 48-byte 8-bit name
// (zero-terminated when shorter; it may hold a folder part). All integers little-endian.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int32_t kXDatEntryCount = 4096;
constexpr int32_t kXDatEntrySize = 60;
constexpr int32_t kXDatNameSize = 48;
constexpr int32_t kXDatFreeTag = -1;
constexpr int64_t kXDatDirectoryOffset = 4;
constexpr int64_t kXDatHeaderSize = kXDatDirectoryOffset + int64_t{kXDatEntryCount} * kXDatEntrySize;

struct XDatEntry {
    int32_t tag = kXDatFreeTag;
    int32_t offset = 0;
    int32_t size = 0;
    // At most 48 bytes: a full name field need not hold a terminator.
    std::string name;
    // Position in the directory.
    int32_t index = 0;
};

// One 60-byte directory entry.
XDatEntry DecodeXDatEntry(const uint8_t* bytes);
void EncodeXDatEntry(const XDatEntry& entry, uint8_t* bytes);

bool HasXDatMagic(const uint8_t* data, size_t size);

enum class XDatDirectoryResult { kOk, kNotXDat, kTruncated };

// Reads the directory from the archive's first bytes (at least kXDatHeaderSize for a whole one).
// `used` gets the used entries in directory order; an entry whose data would lie outside the
// file of `fileSize` bytes (or that has a negative offset or size) is left out, and one log line
// names the archive and how many were left out. A header too short for the directory or with
// another magic is refused with one log line, leaving `used` empty.
XDatDirectoryResult ReadXDatDirectory(const uint8_t* header, size_t headerSize, int64_t fileSize,
                                      const std::string& archiveName, std::vector<XDatEntry>& used);

// Writes archives by the format's own rule: a file's bytes are appended at the end of the
// archive and the first free entry in directory order is filled and written back in place.
class XDatArchiveWriter {
public:
    XDatArchiveWriter() = default;
    ~XDatArchiveWriter();
    XDatArchiveWriter(const XDatArchiveWriter&) = delete;
    XDatArchiveWriter& operator=(const XDatArchiveWriter&) = delete;

    // A new archive with an empty directory, replacing whatever was at the path.
    bool create(const std::string& path);
    // An existing archive, to add files to it.
    bool open(const std::string& path);
    // The name must be 1 to 47 bytes (so readers always find a terminator). False, with a log
    // line, when no entry is free, the name does not fit, the archive would pass 2 GB or the
    // write fails.
    bool addFile(const std::string& name, const uint8_t* data, size_t size);
    // Flushes and closes; false when a write failed.
    bool close();

    int32_t freeEntries() const;

private:
    bool loadDirectory();

    FILE* file_ = nullptr;
    std::string path_;
    std::vector<XDatEntry> directory_;
    int64_t end_ = 0;
    bool failed_ = false;
};
