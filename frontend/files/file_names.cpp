#include "frontend/files/file_names.h"

#include <cstdint>
#include <cstdio>

#include "platform/sys/files.h"

bool IsAcceptableFileName(const std::wstring& name) {
    if (name.empty() || name.size() > kMaxBrowserFileName) return false;
    if (name == L"." || name == L"..") return false;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\') return false;
        if (c < 0x20 || c == 0x7F) return false;
        if (static_cast<uint32_t>(c) > 0xFF) return false;
    }
    return true;
}

std::string NarrowFileName(const std::wstring& name) {
    std::string out;
    out.reserve(name.size());
    for (wchar_t c : name) out.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
    return out;
}

bool IsFileWritable(const std::string& path) {
    if (!plat::FileExists(path)) return false;
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool IsFileReadable(const std::string& path) {
    if (!plat::FileExists(path)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}
