/*
 * Turns XDAT directories into lists of entries and appends files to archives on disk. The reader
 * works on header bytes already in memory and keeps the entries whose data fits inside the file.
 * The writer goes through the same reader when it opens an archive, then keeps its own directory
 * in step with the one on disk. Call create or open first, then addFile, then close. A failed
 * write sets failed_, after which addFile refuses and close returns false until create or open
 * starts again.
 */
#include "core/files/xdat_archive.h"

#include <algorithm>
#include <cstring>

#include "core/base/user_data/log.h"
#include "platform/sys/files.h"

namespace {

// Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more moved up
// 24 places would overflow a signed int. The bytes FF FF FF FF give -1, the free tag.
int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void WriteInt32(uint8_t* p, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Has no terminator, so sizeof gives 4, which is also the offset where the directory starts.
const uint8_t kMagic[4] = {'X', 'D', 'A', 'T'};

}  // namespace

// The bytes do not hold the entry's position, so index stays 0 and the caller sets it.
XDatEntry DecodeXDatEntry(const uint8_t* bytes) {
    XDatEntry entry;
    entry.tag = ReadInt32(bytes);
    entry.offset = ReadInt32(bytes + 4);
    entry.size = ReadInt32(bytes + 8);
    const char* name = reinterpret_cast<const char*>(bytes + 12);
    // The field may be full without a terminator: never read past its 48 bytes.
    entry.name.assign(name, strnlen(name, kXDatNameSize));
    return entry;
}

void EncodeXDatEntry(const XDatEntry& entry, uint8_t* bytes) {
    WriteInt32(bytes, entry.tag);
    WriteInt32(bytes + 4, entry.offset);
    WriteInt32(bytes + 8, entry.size);
    // Clearing the field first ends a short name with a zero and keeps leftovers of the caller's
    // buffer out of the file. A name of 48 bytes fills the field without a terminator, and a
    // longer one is cut.
    std::memset(bytes + 12, 0, kXDatNameSize);
    std::memcpy(bytes + 12, entry.name.data(), std::min<size_t>(entry.name.size(), kXDatNameSize));
}

bool HasXDatMagic(const uint8_t* data, size_t size) {
    return size >= sizeof(kMagic) && std::memcmp(data, kMagic, sizeof(kMagic)) == 0;
}

XDatDirectoryResult ReadXDatDirectory(const uint8_t* header, size_t headerSize, int64_t fileSize,
                                      const std::string& archiveName, std::vector<XDatEntry>& used) {
    used.clear();
    if (!HasXDatMagic(header, headerSize)) {
        LogWarning("Archive %s is not an XDAT archive, ignored", archiveName.c_str());
        return XDatDirectoryResult::kNotXDat;
    }
    if (static_cast<int64_t>(headerSize) < kXDatHeaderSize || fileSize < kXDatHeaderSize) {
        LogError("Archive %s is truncated: its directory needs %lld bytes, the file has %lld",
                 archiveName.c_str(), static_cast<long long>(kXDatHeaderSize),
                 static_cast<long long>(fileSize));
        return XDatDirectoryResult::kTruncated;
    }
    int skipped = 0;
    int firstSkipped = -1;
    for (int32_t i = 0; i < kXDatEntryCount; ++i) {
        const uint8_t* bytes = header + kXDatDirectoryOffset + int64_t{i} * kXDatEntrySize;
        if (ReadInt32(bytes) == kXDatFreeTag) continue;
        XDatEntry entry = DecodeXDatEntry(bytes);
        entry.index = i;
        // The sum is taken in 64 bits, as two large int32 values would overflow. Data ending
        // exactly at the end of the file is accepted: offset 245764 with size 100 needs a file of
        // at least 245864 bytes.
        if (entry.offset < 0 || entry.size < 0 || int64_t{entry.offset} + entry.size > fileSize) {
            if (skipped++ == 0) firstSkipped = i;
            continue;
        }
        used.push_back(std::move(entry));
    }
    if (skipped > 0) {
        LogError("Archive %s: %d entries lie beyond the end of the file and were skipped (first at index %d)",
                 archiveName.c_str(), skipped, firstSkipped);
    }
    return XDatDirectoryResult::kOk;
}

// The result of close is lost here, so a caller that must know whether the archive was written
// calls close itself.
XDatArchiveWriter::~XDatArchiveWriter() {
    close();
}

bool XDatArchiveWriter::create(const std::string& path) {
    close();
    path_ = path;
    failed_ = false;
    file_ = plat::OpenFile(path, "w+b");
    if (!file_) {
        LogError("XDAT writer: cannot create %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> header(static_cast<size_t>(kXDatHeaderSize), 0);
    std::memcpy(header.data(), kMagic, sizeof(kMagic));
    directory_.assign(kXDatEntryCount, XDatEntry{});
    // Every slot has to be written with the free tag -1. Left as zeros, the header would read back
    // as 4096 used entries, since tag 0 counts as used.
    for (int32_t i = 0; i < kXDatEntryCount; ++i) {
        directory_[i].index = i;
        EncodeXDatEntry(directory_[i], header.data() + kXDatDirectoryOffset + int64_t{i} * kXDatEntrySize);
    }
    if (std::fwrite(header.data(), header.size(), 1, file_) != 1) {
        LogError("XDAT writer: cannot write the directory of %s", path.c_str());
        // The file stays open, but failed_ makes addFile refuse and the next close return false.
        failed_ = true;
        return false;
    }
    end_ = kXDatHeaderSize;
    return true;
}

bool XDatArchiveWriter::open(const std::string& path) {
    close();
    path_ = path;
    failed_ = false;
    file_ = plat::OpenFile(path, "r+b");
    if (!file_) {
        LogError("XDAT writer: cannot open %s", path.c_str());
        return false;
    }
    if (!loadDirectory()) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

bool XDatArchiveWriter::loadDirectory() {
    if (fseeko(file_, 0, SEEK_END) != 0) return false;
    // New data goes after the last byte of the file, whatever the entries say, so existing data is
    // not overwritten.
    end_ = ftello(file_);
    std::vector<uint8_t> header(static_cast<size_t>(kXDatHeaderSize), 0);
    if (fseeko(file_, 0, SEEK_SET) != 0) return false;
    const size_t got = std::fread(header.data(), 1, header.size(), file_);
    std::vector<XDatEntry> used;
    if (ReadXDatDirectory(header.data(), got, end_, path_, used) != XDatDirectoryResult::kOk) return false;
    // Every slot that is not a valid used entry is free to take: entries pointing outside the
    // file are as good as lost.
    directory_.assign(kXDatEntryCount, XDatEntry{});
    for (int32_t i = 0; i < kXDatEntryCount; ++i) {
        directory_[i] = DecodeXDatEntry(header.data() + kXDatDirectoryOffset + int64_t{i} * kXDatEntrySize);
        directory_[i].index = i;
        // Marks the slot free in memory until the loop below puts the accepted entries back with
        // their own tags. A rejected entry keeps its old bytes on disk until addFile takes its
        // slot.
        directory_[i].tag = kXDatFreeTag;
    }
    for (const XDatEntry& entry : used) directory_[entry.index] = entry;
    return true;
}

// Counts the directory in memory, so the result is 0 before the first create or open.
int32_t XDatArchiveWriter::freeEntries() const {
    int32_t n = 0;
    for (const XDatEntry& entry : directory_) n += entry.tag == kXDatFreeTag ? 1 : 0;
    return n;
}

// The name, size and slot checks come before any write and leave failed_ alone, so after such a
// refusal another file can still be added. Names are not compared with those already present:
// adding a name twice makes two entries.
bool XDatArchiveWriter::addFile(const std::string& name, const uint8_t* data, size_t size) {
    if (!file_ || failed_) return false;
    if (name.empty() || name.size() >= static_cast<size_t>(kXDatNameSize) ||
        name.find('\0') != std::string::npos) {
        LogError("XDAT writer: the name \"%s\" must be 1 to %d bytes", name.c_str(), kXDatNameSize - 1);
        return false;
    }
    // Keeps the offset and size within int32, which the casts below rely on.
    if (end_ + static_cast<int64_t>(size) > INT32_MAX) {
        LogError("XDAT writer: %s would pass 2 GB with %s", path_.c_str(), name.c_str());
        return false;
    }
    XDatEntry* slot = nullptr;
    for (XDatEntry& entry : directory_) {
        if (entry.tag == kXDatFreeTag) {
            slot = &entry;
            break;
        }
    }
    if (!slot) {
        LogError("XDAT writer: no free entry left in %s for %s", path_.c_str(), name.c_str());
        return false;
    }
    // The data goes out before its entry, so a failure here leaves no entry pointing at missing
    // bytes. The seek is also needed because C requires repositioning between a read, such as the
    // one in loadDirectory, and a write on the same stream. An empty file skips fwrite, which
    // would return 0 and look like a failure.
    if (fseeko(file_, end_, SEEK_SET) != 0 || (size > 0 && std::fwrite(data, size, 1, file_) != 1)) {
        LogError("XDAT writer: cannot write the data of %s into %s", name.c_str(), path_.c_str());
        failed_ = true;
        return false;
    }
    XDatEntry entry;
    entry.tag = 0;
    entry.offset = static_cast<int32_t>(end_);
    entry.size = static_cast<int32_t>(size);
    entry.name = name;
    entry.index = slot->index;
    uint8_t bytes[kXDatEntrySize];
    EncodeXDatEntry(entry, bytes);
    // Entry n lies at 4 + n * 60, so entry 2 is rewritten at byte 124 and its neighbours are not
    // touched.
    if (fseeko(file_, kXDatDirectoryOffset + int64_t{entry.index} * kXDatEntrySize, SEEK_SET) != 0 ||
        std::fwrite(bytes, sizeof(bytes), 1, file_) != 1) {
        LogError("XDAT writer: cannot write the entry of %s into %s", name.c_str(), path_.c_str());
        failed_ = true;
        return false;
    }
    *slot = entry;
    // Reached after both writes succeeded. In a new archive a first file of 100 bytes gets offset
    // 245764 and the next one starts at 245864.
    end_ += static_cast<int64_t>(size);
    return true;
}

bool XDatArchiveWriter::close() {
    if (!file_) return !failed_;
    bool ok = std::fflush(file_) == 0 && !failed_;
    // fclose stands before ok so that the file is closed even when the flush or an earlier write
    // failed.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}
