#pragma once
// Where the tests find files of the source tree (sample content, shader texts). The build hands
// the root to every test through QRV_SOURCE_DIR rather than compiling it in, so that an object
// compiled in one clone is reused from the compiler cache by a clone in another folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qrvtest {

inline std::filesystem::path SourcePath(const std::string& relative) {
    const char* root = std::getenv("QRV_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / relative;
}

}  // namespace qrvtest
