#pragma once
// Where a benchmark finds the source tree's sample content: under QRV_SOURCE_DIR (the test suite
// sets it), else the nearest folder above the working folder that holds content/ (a benchmark
// run by hand from the build folder).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline std::filesystem::path BenchSourcePath(const std::string& relative) {
    if (const char* root = std::getenv("QRV_SOURCE_DIR")) return std::filesystem::path(root) / relative;
    std::error_code ec;
    for (auto p = std::filesystem::current_path(ec); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::is_directory(p / "content", ec)) return p / relative;
        if (p == p.parent_path()) break;
    }
    return std::filesystem::path(relative);
}
