#pragma once
// Shared by the tests of the file system, the archives and the resource manager: a temporary
// folder per test, files written into it, and a capture of the log's lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "core/files/xdat_archive.h"
#include "core/tests/support/log_capture.h"

namespace restest {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end. Its name is kept short (unlike
// qrvtest::TempDir, named after the test) because archive tests store absolute paths in entry
// names of at most 48 bytes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "qrv_res_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// An archive holding the files in order, written with the engine's own writer.
inline void WriteArchive(const std::string& path,
                         const std::vector<std::pair<std::string, std::string>>& files) {
    fs::create_directories(fs::path(path).parent_path());
    XDatArchiveWriter writer;
    ASSERT_TRUE(writer.create(path));
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(writer.addFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << name;
    }
    ASSERT_TRUE(writer.close());
}

// The bytes of an archive built entry by entry, for directories no writer would make.
inline std::string RawArchive(const std::vector<XDatEntry>& entries, const std::string& data) {
    std::string bytes(static_cast<size_t>(kXDatHeaderSize), '\0');
    bytes.replace(0, 4, "XDAT");
    for (int32_t i = 0; i < kXDatEntryCount; ++i) {
        XDatEntry free;
        EncodeXDatEntry(free,
                        reinterpret_cast<uint8_t*>(bytes.data()) + kXDatDirectoryOffset + i * kXDatEntrySize);
    }
    for (const XDatEntry& entry : entries) {
        EncodeXDatEntry(entry, reinterpret_cast<uint8_t*>(bytes.data()) + kXDatDirectoryOffset +
                                   entry.index * kXDatEntrySize);
    }
    return bytes + data;
}

using qrvtest::LogCapture;

}  // namespace restest
