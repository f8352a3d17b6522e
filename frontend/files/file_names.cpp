#include "frontend/files/file_names.h"

#include <cstdint>
#include <cstdio>

#include "core/base/streams/scrambled_file.h"
#include "platform/sys/files.h"
#include "platform/window/main_window.h"

namespace {

bool IsSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Whether the bytes are well-formed UTF-8 (what Utf8ToUtf16 decodes without replacing).
bool IsUtf8(const std::string& text) {
    return plat::Utf16ToUtf8(plat::Utf8ToUtf16(text)) == text;
}

// The name is looked up once, as the program opens files: the open never blocks (a FIFO) and
// keeps only a regular file, so the check and the open cannot disagree on which file they found.
bool OpensAsRegularFile(const std::string& path, const char* mode) {
    FILE* file = plat::OpenFile(path, mode);
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

bool IsAcceptableFileName(const std::wstring& name) {
    if (name.empty()) return false;
    if (name == L"." || name == L"..") return false;
    for (wchar_t c : name) {
        const auto code = static_cast<uint32_t>(c);
        if (c == L'/' || c == L'\\') return false;
        if (code < 0x20 || code == 0x7F) return false;
        if (IsSurrogate(code) || code > 0xFFFF) return false;
    }
    return NarrowFileName(name).size() <= kMaxBrowserFileName;
}

std::string NarrowFileName(const std::wstring& name) {
    return plat::Utf16ToUtf8(name);
}

std::wstring WidenFileName(const std::string& name) {
    if (IsUtf8(name)) return plat::Utf8ToUtf16(name);
    std::wstring out;
    out.reserve(name.size());
    for (char c : name) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

bool IsFileWritable(const std::string& path) {
    return OpensAsRegularFile(path, "r+b");
}

bool IsFileReadable(const std::string& path) {
    return OpensAsRegularFile(path, "rb");
}

bool IsLoadableGameFile(const std::string& path) {
    if (!plat::IsReadableRegularFile(path)) return false;
    const std::optional<plat::FileInfo> info = plat::GetFileInfo(path);
    return info && info->size >= 0 && static_cast<uint64_t>(info->size) <= kMaxLoadedFileBytes;
}
