// The XDAT directory reader over hostile archive headers. The input is taken twice: as a whole
// archive file (mostly refused as too short), and as the first entries of a full directory whose
// other entries are free, in an archive file as long as the directory plus the input, so that
// small inputs reach the entry checks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/base/texts/name_compare.h"
#include "core/files/xdat_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<XDatEntry> used;
    ReadXDatDirectory(data, size, static_cast<int64_t>(size), "fuzz.dat", used);

    // A directory of free entries, of which the last input's bytes are put back each time.
    static std::vector<uint8_t> header = [] {
        std::vector<uint8_t> h(static_cast<size_t>(kXDatHeaderSize));
        std::memcpy(h.data(), "XDAT", 4);
        const XDatEntry freeEntry;
        for (int32_t i = 0; i < kXDatEntryCount; ++i) {
            EncodeXDatEntry(freeEntry, h.data() + kXDatDirectoryOffset + int64_t{i} * kXDatEntrySize);
        }
        return h;
    }();
    static const std::vector<uint8_t> pristine = header;
    static size_t dirty = 0;
    std::memcpy(header.data() + kXDatDirectoryOffset, pristine.data() + kXDatDirectoryOffset, dirty);
    const size_t directoryBytes = static_cast<size_t>(kXDatHeaderSize - kXDatDirectoryOffset);
    dirty = size < directoryBytes ? size : directoryBytes;
    std::memcpy(header.data() + kXDatDirectoryOffset, data, dirty);
    const int64_t fileSize = kXDatHeaderSize + static_cast<int64_t>(size);
    if (ReadXDatDirectory(header.data(), header.size(), fileSize, "fuzz.dat", used) !=
        XDatDirectoryResult::kOk) {
        std::abort();
    }
    std::map<std::string, XDatEntry, FileNameLess> index;
    for (XDatEntry& entry : used) {
        if (entry.tag == kXDatFreeTag || entry.offset < 0 || entry.size < 0 ||
            int64_t{entry.offset} + entry.size > fileSize ||
            entry.name.size() > static_cast<size_t>(kXDatNameSize)) {
            std::abort();
        }
        // Encoding what was read gives back the same entry.
        uint8_t bytes[kXDatEntrySize];
        EncodeXDatEntry(entry, bytes);
        const XDatEntry back = DecodeXDatEntry(bytes);
        if (back.name != entry.name || back.offset != entry.offset || back.size != entry.size) std::abort();
        index.insert_or_assign(entry.name, entry);
    }
    for (const XDatEntry& entry : used) {
        if (index.find(entry.name) == index.end()) std::abort();
    }
    return 0;
}
